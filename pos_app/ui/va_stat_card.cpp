// Builds the figure card.
#include "pos_app/ui/va_stat_card.h"

#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/tone_pill.h"
#include "pos_app/ui/va_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds a card as one column: label and icon on top, the value beneath, then a line that holds
// the change pill and the caption. The constructor reads Params once and the class has no setters,
// so new figures need a new card. The pill's text, tone and arrow all come from the same change
// number, but higherIsBetter reaches the tone alone, so the arrow does not depend on whether a
// rise is welcome.
TonePill* makeChangePill(double change, bool higherIsBetter)
{
    return new TonePill(changeText(change), changeTone(change, higherIsBetter),
                        appIcon(changeArrowUp(change) ? Icon::arrowUp : Icon::arrowDown),
                        PillLook{.iconSize = 12,
                                 .iconGap = 2,
                                 .text = TextLook(TextRole::labelSmall).withWeight(700),
                                 .insetHorizontal = 6,
                                 .insetVertical = 2});
}

} // namespace

VaStatCard::VaStatCard(const Params& params, QWidget* parent) : QFrame(parent)
{
    setProperty("variant", QStringLiteral("flat-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // Four cards in a row leave a longer label (Arabic's "average sale") a second line.
    auto* label = new ThemedText(params.label, TextLook(TextRole::labelMedium).withWeight(600),
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    label->setMaxLines(0);
    top->addWidget(label, 1);
    top->addWidget(new ThemedIcon(params.icon, 18, ColorRef::role(&ColorScheme::primary)));
    column->addLayout(top);
    column->addSpacing(8);

    auto* value = new ThemedText(
        params.value, TextLook(TextRole::headlineSmall).withWeight(700).withLetterSpacing(-0.3));
    value->setShrinkToFit(true);
    column->addWidget(value);

    // With neither a change nor a caption, the line and the gap above it are left out. The test is
    // whether a change was given, not its value, so a change of 0.0 still gets a pill.
    if (params.change || params.caption) {
        column->addSpacing(6);
        auto* line = new QWidget;
        auto* flow = new FlowLayout(8, 4, false, line);
        if (params.change) {
            m_changePill = makeChangePill(*params.change, params.higherIsBetter);
            flow->addWidget(m_changePill);
        }
        if (params.caption) {
            auto* caption = new ThemedText(*params.caption, TextRole::bodySmall,
                                           ColorRef::role(&ColorScheme::onSurfaceVariant));
            caption->setMaxLines(0);
            flow->addWidget(caption);
        }
        column->addWidget(line);
    }
    // Spare height collects below the content, so the label and value stay at the top when the
    // card is made taller than it needs.
    column->addStretch(1);
}

} // namespace pos::app
