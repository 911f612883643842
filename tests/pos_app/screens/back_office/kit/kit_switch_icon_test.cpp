// The on/off switch of the lists' rows: its knob sits at the end of the line when on and at the
// start when off, so in a right-to-left language the picture turns round.
#include "pos_app/screens/back_office/kit/switch_icon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Whether the knob's ring is drawn at the top of its circle on the left (x 7) or right (x 16)
// of the 24 x 24 picture; the track's own edges stay clear of both points.
bool knobAt(const QImage& picture, int x)
{
    return picture.pixelColor(x, 9).alpha() > 200;
}

TEST(KitSwitchIcon, TheKnobIsAtTheEndWhenOnAndAtTheStartWhenOff)
{
    const struct {
        bool on;
        Qt::LayoutDirection direction;
        bool knobOnTheRight;
    } cases[] = {
        {true, Qt::LeftToRight, true},
        {false, Qt::LeftToRight, false},
        {true, Qt::RightToLeft, false},
        {false, Qt::RightToLeft, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "on " << c.on << ", right to left " << (c.direction == Qt::RightToLeft));
        const QImage picture = app::switchIcon(c.on, c.direction).pixmap(24, 24).toImage();
        EXPECT_EQ(knobAt(picture, 16), c.knobOnTheRight);
        EXPECT_EQ(knobAt(picture, 7), !c.knobOnTheRight);
    }
}

} // namespace
} // namespace pos::test
