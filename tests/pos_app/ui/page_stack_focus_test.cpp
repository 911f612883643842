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

} // namespace
} // namespace pos::app
