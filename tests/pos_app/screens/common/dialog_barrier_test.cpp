// The veil over a dialog's window stays over every control of the window while the dialog is
// open, whatever is raised, added or placed again under it meanwhile.
#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/snack_bar.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace pos::test {
namespace {

// Opens a dialog over a page, disturbs the window beneath it and asks the window which control is
// topmost at the disturbed spot. Each case supplies a function that makes one change and returns
// the control it touched. The event loop is run after showing, opening and changing, so that
// layout and any reaction to the change are done before the check. The dialog's content plays no
// part, so this type only makes opening possible from the test.
class OpenDialog : public app::ScreenDialog {
public:
    explicit OpenDialog(QWidget* owner) : ScreenDialog(owner, QStringLiteral("Add employee"), 320)
    {
    }
    // The result is dropped, so the call returns with the dialog still open and the test can go on
    // changing the window.
    void open() { (void)shownUntilClosed(); }
};

// Handling one event can post others, such as a layout request after a resize, so a single turn
// may not be enough.
void settle()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

TEST(DialogBarrier, WhatIsRaisedAddedOrPlacedAgainUnderAnOpenDialogStaysUnderItsVeil)
{
    // Each answers the control that should lie under the veil, after doing to it what the
    // window's own code does while the dialog is open.
    using Raise = std::function<QWidget*(QWidget & window, QWidget & page)>;
    const struct {
        const char* name;
        Raise raise;
    } cases[] = {
        {"a snack bar that shows a message",
         [](QWidget& window, QWidget&) -> QWidget* {
             app::SnackBar::of(&window)->showMessage(QStringLiteral("Saved."));
             return app::SnackBar::of(&window);
         }},
        {"a control of the window raised",
         [](QWidget& window, QWidget&) -> QWidget* {
             auto* button = window.findChild<QPushButton*>(QStringLiteral("window-button"));
             button->raise();
             return button;
         }},
        {"a control added to the window and raised",
         [](QWidget& window, QWidget&) -> QWidget* {
             auto* added = new QPushButton(QStringLiteral("Later"), &window);
             // The control's middle must lie inside the window for the check to mean something;
             // here it is near (80, 40).
             added->setGeometry(20, 20, 120, 40);
             added->show();
             added->raise();
             return added;
         }},
        {"a floating control raised again as its page is resized",
         [](QWidget& window, QWidget& page) -> QWidget* {
             auto* floating = page.findChild<QPushButton*>(QStringLiteral("floating"));
             window.resize(680, 500);
             // The page gets its new size from the window's layout, so that has to run before the
             // position is worked out. At 680 x 500 the 160 x 48 button moves to (504, 436), 16
             // pixels from both edges.
             settle();
             floating->move(page.width() - floating->width() - 16,
                            page.height() - floating->height() - 16);
             floating->raise();
             return floating;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), window);
        window.setGeometry(20, 30, 700, 520);
        auto* column = new QVBoxLayout(&window);
        // Without margins the page fills the whole window, so page and window coordinates agree.
        column->setContentsMargins(0, 0, 0, 0);
        auto* page = new QWidget;
        column->addWidget(page);
        auto* floating = new QPushButton(QStringLiteral("Add employee"), page);
        floating->setObjectName(QStringLiteral("floating"));
        floating->setGeometry(500, 440, 160, 48);
        // Kept out of the layout and created after the page, it stands above the page as its
        // sibling.
        auto* windowButton = new QPushButton(QStringLiteral("Sync"), &window);
        windowButton->setObjectName(QStringLiteral("window-button"));
        windowButton->setGeometry(560, 10, 120, 40);
        window.show();
        settle();

        // The owner is the page, yet the veil is looked up in the window and must also cover
        // controls outside the page.
        QPointer<OpenDialog> dialog = new OpenDialog(page);
        dialog->open();
        settle();
        QWidget* control = c.raise(window, *page);
        settle();

        auto* veil = window.findChild<QWidget*>(QStringLiteral("dialog-barrier"));
        ASSERT_TRUE(veil);
        // A hidden control would let the check below pass without proving anything, since childAt
        // passes over hidden widgets.
        ASSERT_TRUE(control->isVisible());
        // The floating button's coordinates are relative to the page, so the point is mapped to
        // the window that is asked.
        const QPoint middle = control->mapTo(&window, control->rect().center());
        EXPECT_EQ(window.childAt(middle), veil) << "the veil is the topmost control there";
        delete dialog.data();
    }
}

} // namespace
} // namespace pos::test
