// Menus open inside the window they belong to, their start corner where asked in either reading
// direction, however near the window's edge they open from.
#include "pos_app/ui/menu_placement.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::menuPlace;

TEST(MenuPlace, TheStartCornerGoesWhereAskedThenInsideTheRoom)
{
    const QRect room(100, 50, 600, 400); // x 100..699, y 50..449
    const QSize size(200, 150);
    struct Case {
        const char* what;
        QPoint corner;
        Qt::LayoutDirection direction;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"left to right, room to spare", {300, 100}, Qt::LeftToRight, {300, 100}},
        {"right to left, its top-right at the corner", {499, 100}, Qt::RightToLeft, {300, 100}},
        {"past the right edge", {650, 100}, Qt::LeftToRight, {500, 100}},
        {"right to left past the left edge", {150, 100}, Qt::RightToLeft, {100, 100}},
        {"past the bottom", {300, 400}, Qt::LeftToRight, {300, 300}},
        {"above the top", {300, 10}, Qt::LeftToRight, {300, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(menuPlace(size, c.corner, c.direction, room), QRect(c.topLeft, size));
    }
    // Larger than the room: its top and start stay in sight.
    EXPECT_EQ(menuPlace({900, 500}, {300, 100}, Qt::LeftToRight, room).topLeft(), QPoint(100, 50));
    EXPECT_EQ(menuPlace({900, 500}, {300, 100}, Qt::RightToLeft, room).topRight(), QPoint(699, 50));
}

// A row's "…" at the window's lower end corner, in a window smaller than the screen: Qt alone
// would open its menu below the window, where the screen still has room.
TEST(KeepMenuInWindow, AButtonsMenuOpensInsideItsWindow)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QWidget window;
        window.setLayoutDirection(direction);
        const QRect screen = window.screen()->availableGeometry();
        window.setGeometry(screen.x() + 40, screen.y() + 40, 320, 240);
        auto* column = new QVBoxLayout(&window);
        column->addStretch(1);
        auto* button = new QToolButton;
        button->setText(QStringLiteral("…"));
        column->addWidget(button, 0, Qt::AlignTrailing);
        auto* menu = new QMenu(button);
        for (const char* entry : {"Change the role of this member", "Suspend", "Reset the PIN"})
            menu->addAction(QString::fromLatin1(entry));
        app::keepMenuInWindow(menu, button);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        window.show();
        QCoreApplication::processEvents();
        QRect opened;
        QTimer::singleShot(0, menu, [menu, &opened] {
            opened = menu->geometry();
            menu->close();
        });
        button->showMenu();
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_TRUE(QRect(window.mapToGlobal(QPoint()), window.size()).contains(opened))
            << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height();
    }
}

} // namespace
} // namespace pos::test
