// A labelled text field limited to a number of characters, with the count of those typed under
// it.
#include "pos_app/screens/common/counted_field.h"

#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/themed_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pos::app {

CountedField::CountedField(const QString& label, int limit, const char* key, QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit)
{
    auto* caption = new ThemedText(label, TextRole::labelMedium,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    setObjectName(QString::fromLatin1(key) + QStringLiteral("-field"));
    m_field->setObjectName(QString::fromLatin1(key));
    m_field->setAccessibleName(label);
    // The limit holds while typing and pasting: a character beyond it is not taken.
    m_field->setMaxLength(limit);
    m_counter = numberText({}, TextRole::bodySmall);
    m_counter->setObjectName(QString::fromLatin1(key) + QStringLiteral("-counter"));
    m_counter->setColor(ColorRef::role(&ColorScheme::onSurfaceVariant));
    const auto count = [this, limit] {
        m_counter->setText(QStringLiteral("%1/%2").arg(m_field->text().size()).arg(limit));
    };
    connect(m_field, &QLineEdit::textChanged, this, count);
    count();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption);
    column->addWidget(m_field);
    column->addWidget(m_counter, 0, Qt::AlignTrailing);
}

QString CountedField::counterText() const
{
    return m_counter->text();
}

} // namespace pos::app
