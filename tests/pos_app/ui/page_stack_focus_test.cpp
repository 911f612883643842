// Where the focus goes when a page stack shows another page: never to a back arrow that nobody
// moved it to, which the style would draw as a box around the arrow.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_stack.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pos::app {
namespace {

// A page of a title row and, when asked, a button to press.
QWidget* page(const QString& title, QPushButton** button = nullptr)
{
    auto* shown = new QWidget;
    auto* column = new QVBoxLayout(shown);
    column->addWidget(titleRow(new QLabel(title)));
    if (button) {
        *button = new QPushButton(title + QStringLiteral(" action"));
        column->addWidget(*button);
    }
    column->addStretch();
    return shown;
}

bool backArrowFocused()
{
    return qobject_cast<PageBackButton*>(QApplication::focusWidget()) != nullptr;
}

TEST(PageStackFocus, APushedOrUncoveredPageTakesTheFocusItselfRatherThanAtItsBackArrow)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QPushButton* open = nullptr;
    QWidget* root = page(QStringLiteral("Home"), &open);
    PageStack stack(root);
    applyTheme(AppTheme::light(brandingProvider()), stack);
    stack.resize(600, 400);
    stack.show();
    QApplication::setActiveWindow(&stack);
    open->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(open->hasFocus());

    QWidget* list = page(QStringLiteral("List"));
    stack.push(list);
    QCoreApplication::processEvents();
    EXPECT_FALSE(backArrowFocused()) << "the press that opened it moved no focus to the arrow";
    EXPECT_TRUE(list->hasFocus());

    QPushButton* save = nullptr;
    stack.push(page(QStringLiteral("Form"), &save));
    QCoreApplication::processEvents();
    save->setFocus(Qt::MouseFocusReason);
    stack.pop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(backArrowFocused()) << "the list below shows without its arrow focused";
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(backArrowFocused()) << "the arrow is still a tab stop";
}

// A page that goes gives the focus back to the control that opened it, as a person going back
// expects: to the same control, to the one of its name when the page below was built anew
// meanwhile, and when neither is there to the page's first control, never to the page itself.
TEST(PageStackFocus, APageThatGoesGivesTheFocusBackToTheControlThatOpenedIt)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    enum class Meanwhile { nothing, rebuilt, gone };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        const char* focused; // the name of the home's control that has the focus afterwards
    } cases[] = {
        {"the row is still there", Meanwhile::nothing, "row-2"},
        {"the home built its rows anew", Meanwhile::rebuilt, "row-2"},
        {"the row went", Meanwhile::gone, "row-1"},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        auto* home = new QWidget;
        auto* column = new QVBoxLayout(home);
        const auto addRows = [column] {
            auto* rows = new QWidget;
            (new QVBoxLayout(rows))->setContentsMargins(0, 0, 0, 0);
            for (const char* name : {"row-1", "row-2"}) {
                auto* row = new QPushButton(QString::fromLatin1(name), rows);
                row->setObjectName(QString::fromLatin1(name));
                rows->layout()->addWidget(row);
            }
            column->addWidget(rows);
            return rows;
        };
        QWidget* rows = addRows();
        PageStack stack(home);
        stack.resize(600, 400);
        stack.show();
        QApplication::setActiveWindow(&stack);
        home->findChild<QPushButton*>(QStringLiteral("row-2"))->setFocus(Qt::TabFocusReason);

        QPushButton* save = nullptr;
        stack.push(page(QStringLiteral("Module"), &save));
        save->setFocus(Qt::TabFocusReason);
        if (step.meanwhile == Meanwhile::rebuilt) {
            delete rows;
            addRows();
        } else if (step.meanwhile == Meanwhile::gone) {
            delete home->findChild<QPushButton*>(QStringLiteral("row-2"));
        }
        stack.pop();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(step.focused));
    }
}

} // namespace
} // namespace pos::app
