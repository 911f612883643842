// Where a dialog stands: centred on its window and inside what the screen shows of it,
// again after its content grows or the window changes, with its actions always in sight.
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/common/dialog_placement.h"
#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/page_stack.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gmock/gmock.h>

#include <optional>

namespace pos::test {
namespace {

TEST(DialogPlacement, CentredOnTheWindowAndMovedInsideTheRoom)
{
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect window;
        QSize dialog;
        Qt::LayoutDirection direction;
        QRect room;
        QRect placed;
    } cases[] = {
        {"inside",
         {100, 50, 1280, 720},
         {400, 300},
         Qt::LeftToRight,
         {100, 50, 1280, 720},
         {539, 259, 400, 300}},
        {"the window partly off the screen: the part that shows",
         {-200, -100, 800, 600},
         {300, 200},
         Qt::LeftToRight,
         {0, 0, 600, 500},
         {49, 99, 300, 200}},
        {"taller than the room: from its top",
         {0, 0, 1280, 720},
         {400, 900},
         Qt::LeftToRight,
         {0, 0, 1280, 720},
         {439, 0, 400, 900}},
        {"wider than the room, right to left: from its right",
         {0, 0, 400, 800},
         {500, 300},
         Qt::RightToLeft,
         {0, 0, 400, 800},
         {-100, 249, 500, 300}},
        {"the window off every screen: the screen",
         {3000, 0, 800, 600},
         {300, 200},
         Qt::LeftToRight,
         {0, 0, 1920, 1080},
         {1620, 199, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect room = app::dialogRoom(c.window, screen);
        EXPECT_EQ(room, c.room);
        EXPECT_EQ(app::placedDialog(c.dialog, c.window, room, c.direction), c.placed);
    }
}

// A dialog whose content is set after it opened, as a receipt that is read first.
class GrowingDialog : public app::ScreenDialog {
public:
    explicit GrowingDialog(QWidget* owner) : ScreenDialog(owner, QStringLiteral("Receipt"), 360)
    {
        m_content = new QWidget;
        m_content->setFixedHeight(40);
        content()->addWidget(m_content);
        addAction(QStringLiteral("New sale"), "grown-done", true, [this] { accept(); });
    }
    void grow(int height) { m_content->setFixedHeight(height); }
    void open() { (void)shownUntilClosed(); }

private:
    QWidget* m_content;
};

class ScreenDialogTest : public testing::Test {
protected:
    ScreenDialogTest()
    {
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), window);
        // Inside the offscreen screen, so only the window holds the dialog.
        window.setGeometry(20, 30, 700, 520);
        window.show();
        QCoreApplication::processEvents();
    }
    ~ScreenDialogTest() override
    {
        if (dialog)
            delete dialog.data();
    }

    QRect windowRect() const { return {window.mapToGlobal(QPoint(0, 0)), window.size()}; }
    static QRect onScreen(const QWidget* widget)
    {
        return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
    }
    void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    QWidget window;
    QPointer<GrowingDialog> dialog = new GrowingDialog(&window);
};

TEST_F(ScreenDialogTest, ContentThatArrivesLaterLeavesTheDialogCentredOnItsWindow)
{
    dialog->open();
    settle();
    dialog->grow(300);
    settle();
    const QRect frame = dialog->frameGeometry();
    EXPECT_TRUE(windowRect().contains(frame)) << frame.y() << " " << frame.height();
    EXPECT_NEAR(frame.center().x(), windowRect().center().x(), 1);
    EXPECT_NEAR(frame.center().y(), windowRect().center().y(), 1);
}

TEST_F(ScreenDialogTest, ContentTallerThanTheWindowScrollsAndTheActionsStayInSight)
{
    dialog->open();
    dialog->grow(1400);
    settle();
    EXPECT_TRUE(windowRect().contains(dialog->frameGeometry()));
    const auto* done = dialog->findChild<QPushButton*>(QStringLiteral("grown-done"));
    ASSERT_TRUE(done && done->isVisible());
    EXPECT_TRUE(windowRect().contains(onScreen(done)));

    // A window made smaller takes its dialog along; a narrow one narrows the content.
    window.setGeometry(20, 30, 380, 420);
    settle();
    EXPECT_TRUE(windowRect().contains(dialog->frameGeometry()))
        << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
        << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height();
    EXPECT_TRUE(windowRect().contains(onScreen(done)));
}

// A manager's PIN asked over a small dialog (a void's reason) is laid out in the page's window,
// not squeezed into the dialog under it.
TEST_F(ScreenDialogTest, ADialogOpenedFromADialogHasTheRoomOfThePagesWindow)
{
    dialog->open();
    settle();
    QPointer<GrowingDialog> over = new GrowingDialog(dialog);
    over->open();
    over->grow(300);
    settle();
    const auto* scroll = over->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(scroll->widget()->height(), scroll->viewport()->height());
    const QRect frame = over->frameGeometry();
    EXPECT_TRUE(windowRect().contains(frame));
    EXPECT_GT(frame.height(), dialog->frameGeometry().height());
    EXPECT_NEAR(frame.center().y(), windowRect().center().y(), 1);
    delete over.data();
}

// Without a window manager nothing gives the window its activation back: its focused field (a
// scanner's) would get no keys after a dialog.
TEST_F(ScreenDialogTest, ClosingGivesTheKeysBackToTheWindowItsFieldHad)
{
    auto* field = new QLineEdit(&window);
    field->show();
    window.activateWindow();
    field->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    dialog->open();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), dialog.data());
    dialog->findChild<QPushButton*>(QStringLiteral("grown-done"))->click();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the barrier goes
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// A press on the veil that cancels nothing (the ignored second click of a double click) makes the
// window system activate the veiled window where no window manager runs: the dialog takes the
// keys back, so what the cashier types goes to its field.
TEST_F(ScreenDialogTest, TheVeiledWindowActivatedWhileTheDialogIsOpenGivesTheKeysBack)
{
    dialog->open();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), dialog.data());
    window.activateWindow();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), dialog.data());
}

// After a dialog the focus goes back to the control that opened it, else to the first control of
// the page it stood on: never to the window's first control, which on the till is the top bar's
// sync chip.
TEST(ScreenDialogFocus, ClosingGivesTheFocusToItsOpenerElseToThePagesFirstControl)
{
    enum class Meanwhile { nothing, openerGoes, openerRunsTheAnswer, openerRanFirst };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        const char* focused;
    } cases[] = {
        {"nothing", Meanwhile::nothing, "opener"},
        {"the opener went with a rebuilt list", Meanwhile::openerGoes, "first"},
        {"the opener runs what the dialog answered", Meanwhile::openerRunsTheAnswer, "opener"},
        {"the opener's write asked the dialog", Meanwhile::openerRanFirst, "opener"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QPushButton(QStringLiteral("Sync")));
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        auto* first = new QPushButton(QStringLiteral("First"));
        first->setObjectName(QStringLiteral("first"));
        QPointer opener = new QPushButton(QStringLiteral("Edit"));
        opener->setObjectName(QStringLiteral("opener"));
        rows->addWidget(first);
        rows->addWidget(opener);
        column->addWidget(new app::PageStack(page));
        window.setGeometry(20, 30, 700, 520);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        opener->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), opener.data());

        std::optional<app::DisabledWhileRunning> write;
        if (c.meanwhile == Meanwhile::openerRanFirst)
            write.emplace(opener);
        auto* dialog = new GrowingDialog(&window);
        dialog->open();
        QCoreApplication::processEvents();
        if (c.meanwhile == Meanwhile::openerGoes)
            delete opener.data();
        dialog->findChild<QPushButton*>(QStringLiteral("grown-done"))->click();
        if (c.meanwhile == Meanwhile::openerRunsTheAnswer)
            write.emplace(opener);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the barrier goes
        QCoreApplication::processEvents();
        write.reset();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focused));
    }
}

} // namespace
} // namespace pos::test
