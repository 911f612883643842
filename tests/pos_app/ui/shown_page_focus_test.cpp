// Where the focus goes when the control holding it goes as its page is built again: to the shown
// page's first control, never to the window's first (the till's sync chip), while a person's own
// move stays where they put it.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/held_focus.h"
#include "pos_app/ui/page_stack.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace pos::app {
namespace {

// Mended: after a void the sale's void button went with the rebuilt actions, and the focus it
// held landed on the top bar's sync chip.
TEST(ShownPageFocus, AControlThatGoesWithTheFocusLeavesItToItsPagesFirstControl)
{
    struct Case {
        const char* name;
        std::function<void(QPushButton* last, QWidget& window)> meanwhile;
        const char* focused;
    };
    const Case cases[] = {
        {"deleted", [](QPushButton* last, QWidget&) { delete last; }, "first"},
        {"hidden, the last of the chain", [](QPushButton* last, QWidget&) { last->hide(); },
         "first"},
        {"a person's Tab on to the chip",
         [](QPushButton* last, QWidget&) { QTest::keyClick(last, Qt::Key_Tab); }, "sync"},
        {"a person's press on the chip",
         [](QPushButton*, QWidget& window) {
             window.findChild<QPushButton*>(QStringLiteral("sync"))->setFocus(Qt::MouseFocusReason);
         },
         "sync"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        applyTheme(AppTheme::light(brandingProvider()), window);
        auto* column = new QVBoxLayout(&window);
        auto* sync = new QPushButton(QStringLiteral("Synced"));
        sync->setObjectName(QStringLiteral("sync"));
        column->addWidget(sync);
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        auto* first = new QPushButton(QStringLiteral("Print"));
        first->setObjectName(QStringLiteral("first"));
        auto* last = new QPushButton(QStringLiteral("Void"));
        rows->addWidget(first);
        rows->addWidget(last);
        column->addWidget(new PageStack(page));
        keepFocusOnShownPage(&window);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        last->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), last);

        c.meanwhile(last, window);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.focusWidget());
        EXPECT_EQ(window.focusWidget()->objectName(), QLatin1String(c.focused));
    }
}

} // namespace
} // namespace pos::app
