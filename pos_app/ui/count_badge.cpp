// Builds the count badge.
#include "pos_app/ui/count_badge.h"

#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>

namespace pos::app {
namespace {

// Dark enough on the tertiary fill in both themes.
constexpr std::uint32_t badgeTextColor = 0xFF182B3A;

} // namespace

// The badge is returned without a parent, so the caller must place it in a layout or give it one.
QWidget* makeCountBadge(const QString& count, int height)
{
    auto* badge = new RoundedBox(ColorRef::role(&ColorScheme::tertiary), -1);
    badge->setObjectName(QStringLiteral("count-badge"));
    auto* inBadge = new QHBoxLayout(badge);
    // The side margins grow with the height: 20 gives 6 pixels, 16 gives 5.
    inBadge->setContentsMargins(height / 4 + 1, 0, height / 4 + 1, 0);
    auto* text = new ThemedText(count, TextLook(TextRole::labelSmall).withWeight(700),
                                ColorRef::fixed(badgeTextColor));
    text->setAlignment(Qt::AlignHCenter);
    inBadge->addWidget(text);
    // A short count cannot make the badge narrower than it is high, while a longer one may widen
    // it.
    badge->setMinimumWidth(height);
    badge->setFixedHeight(height);
    return badge;
}

} // namespace pos::app
