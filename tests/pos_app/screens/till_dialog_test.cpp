// Where a till dialog stands: centred on its window and inside what the screen shows of it,
// again after its content grows or the window changes, with its actions always in sight.
#include "pos_app/screens/till/dialog_placement.h"
#include "pos_app/screens/till/till_dialog.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <gmock/gmock.h>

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
class GrowingDialog : public app::TillDialog {
public:
    explicit GrowingDialog(QWidget* owner) : TillDialog(owner, QStringLiteral("Receipt"), 360)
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

class TillDialogTest : public testing::Test {
protected:
    TillDialogTest()
    {
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), window);
        // Inside the offscreen screen, so only the window holds the dialog.
        window.setGeometry(20, 30, 700, 520);
        window.show();
        QCoreApplication::processEvents();
    }
    ~TillDialogTest() override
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

TEST_F(TillDialogTest, ContentThatArrivesLaterLeavesTheDialogCentredOnItsWindow)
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

TEST_F(TillDialogTest, ContentTallerThanTheWindowScrollsAndTheActionsStayInSight)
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

// Without a window manager nothing gives the window its activation back: its focused field (a
// scanner's) would get no keys after a dialog.
TEST_F(TillDialogTest, ClosingGivesTheKeysBackToTheWindowItsFieldHad)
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

} // namespace
} // namespace pos::test
