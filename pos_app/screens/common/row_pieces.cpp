// Makes the label-and-amount rows (totals, shift, Z report and settings figures) and the texts
// they are built of: numbers, values in their own direction, captions.
#include "pos_app/screens/common/row_pieces.h"

#include "pos_app/screens/common/text_formats.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

ThemedText* numberText(const QString& text, TextRole role)
{
    return new ThemedText(ltrIsolated(text), role);
}

ThemedText* valueText(const QString& text, TextLook look, ColorRef color)
{
    auto* shown = new ThemedText(text, look, color);
    shown->setOwnDirection(true);
    return shown;
}

QWidget* emptyListRoom(QWidget* message)
{
    auto* room = new QWidget;
    room->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(room);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(message);
    column->addStretch(1);
    return room;
}

QWidget* captioned(const QString& caption, QWidget* field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* text = new ThemedText(caption, TextRole::labelMedium,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    text->setMaxLines(0); // a long caption wraps above its field rather than being cut
    column->addWidget(text);
    column->addWidget(field);
    return box;
}

TotalRow::TotalRow(const QString& label, std::int64_t amount, bool bold, QWidget* parent)
    : QWidget(parent), m_amountText(formattedAmount(amount))
{
    const TextRole role = bold ? TextRole::titleLarge : TextRole::bodyMedium;
    m_label = new ThemedText(label, role);
    m_amount = numberText(m_amountText, role);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(m_label, 1);
    row->addWidget(m_amount, 0, Qt::AlignTrailing);
}

QString TotalRow::labelText() const
{
    return m_label->text();
}

QString TotalRow::amountText() const
{
    return m_amountText;
}

void TotalRow::setAmount(std::int64_t amount)
{
    m_amountText = formattedAmount(amount);
    m_amount->setText(ltrIsolated(m_amountText));
}

void TotalRow::showNoAmount()
{
    m_amountText = QStringLiteral("\u2014");
    m_amount->setText(m_amountText);
}

QFrame* tillDivider(bool vertical)
{
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    if (vertical) {
        line->setFixedWidth(1);
        // The theme's divider is a 1-pixel high rule; standing, it runs the whole height.
        line->setStyleSheet(QStringLiteral("min-height: 0; max-height: 16777215px;"));
    }
    return line;
}

void makeSquare(QPushButton* button, int side)
{
    // The style sheet's sizes are those of the content, inside the outline's pixel.
    const int content = side - 2;
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral(" QPushButton { padding: 0; margin: 0; min-width: %1px;"
                                         " max-width: %1px; min-height: %1px; max-height: %1px; }")
                              .arg(content));
}

QPushButton* segmentButton(const QString& text, const QString& key)
{
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setProperty("variant", QStringLiteral("segment"));
    // Never narrower than its label: a row of segments short of room overflows visibly instead.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setCheckable(true);
    button->setAutoDefault(false);
    return button;
}

Figure::Figure(const QString& label, const QString& value, bool emphasis, int labelShare,
               QWidget* parent)
    : QWidget(parent), m_valueText(value), m_emphasis(emphasis)
{
    m_label = new ThemedText(label, TextRole::bodyMedium);
    m_label->setMaxLines(0); // a narrow row wraps its label, the figure stays whole
    m_value = numberText(value, TextRole::titleMedium);
    if (emphasis)
        m_value->setColor(ColorRef::role(&ColorScheme::error));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(m_label, labelShare);
    row->addWidget(m_value, 2, Qt::AlignTrailing | Qt::AlignVCenter);
}

QString Figure::labelText() const
{
    return m_label->text();
}

QString Figure::valueText() const
{
    return m_valueText;
}

void Figure::setLabelRole(TextRole role)
{
    m_label->setLook(role);
}

void Figure::setWordsValue()
{
    m_value->setText(m_valueText);
}

} // namespace pos::app
