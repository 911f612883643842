// The figure card and its wrapping row.
#include "pos_app/screens/back_office/kit/figure_card.h"

#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_text.h"

#include <QVBoxLayout>

namespace pos::app {

// Stacks a label over its value in a card, with an optional note added below later. The value is
// kept as a string beside the text shown, so valueText returns just what was passed in, while
// labelText reads the label widget.
FigureCard::FigureCard(const QString& label, const QString& value, QWidget* parent)
    : QFrame(parent), m_value(value)
{
    setProperty("variant", QStringLiteral("flat-card"));
    setMinimumWidth(leastWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    m_label =
        new ThemedText(label, TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant));
    column->addWidget(m_label);
    column->addWidget(numberText(value, TextRole::titleMedium));
}

void FigureCard::setNote(const QString& note)
{
    // The note's line is made on the first call, so a card without one takes no extra room; later
    // calls only change its text.
    if (!m_note) {
        m_note =
            new ThemedText({}, TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant));
        m_note->setObjectName(QStringLiteral("figure-note"));
        layout()->addWidget(m_note);
    }
    m_note->setText(note);
}

QString FigureCard::labelText() const
{
    return m_label->text();
}

// The caller adds the cards to the returned layout.
QLayout* figureFlow(QWidget* parent)
{
    return new FlowLayout(8, 8, false, parent);
}

} // namespace pos::app
