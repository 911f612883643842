// Builds the empty state.
#include "pos_app/ui/va_empty_state.h"

#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

// Stacks a 56-pixel circle holding the icon above a message that wraps without a line limit. The
// content is at most 420 wide and sits between two equal stretches, which keep it centred.
VaEmptyState::VaEmptyState(const QIcon& icon, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    auto* circle = new RoundedBox(ColorRef::role(&ColorScheme::primaryContainer), -1);
    circle->setFixedSize(56, 56);
    // Margins of 14 on both sides of the 28-pixel icon fill the circle exactly: 14 + 28 + 14 = 56.
    auto* inCircle = new QHBoxLayout(circle);
    inCircle->setContentsMargins(14, 14, 14, 14);
    inCircle->addWidget(new ThemedIcon(icon, 28, ColorRef::role(&ColorScheme::primary)));

    auto* text = new ThemedText(message, TextRole::titleMedium);
    text->setMaxLines(0);
    text->setAlignment(Qt::AlignHCenter);

    auto* content = new QWidget;
    content->setMaximumWidth(420);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addWidget(text);

    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    // Stretch 100 against 1 and 1 lets the content grow first.
    centre->addWidget(content, 100);
    centre->addStretch(1);
}

} // namespace pos::app
