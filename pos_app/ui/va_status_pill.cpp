// The status pill's size and the tone colour look-up.
#include "pos_app/ui/va_status_pill.h"

namespace pos::app {

// Gives status pills their one fixed look and leaves the rest to TonePill, while the static colors
// offers the same tone look-up to code that has no pill at hand.
VaStatusPill::VaStatusPill(const QString& label, VaTone tone, const QIcon& icon, QWidget* parent)
    : TonePill(label, tone, icon,
               PillLook{.iconSize = 14,
                        .iconGap = 4,
                        .text = TextLook(TextRole::labelMedium).withWeight(700),
                        .insetHorizontal = 10,
                        .insetVertical = 4},
               parent)
{
}

std::pair<QColor, QColor> VaStatusPill::colors(const QWidget* context, VaTone tone)
{
    return resolveToneColors(context, tone);
}

} // namespace pos::app
