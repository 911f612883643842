// The screen window finds what a person sees: a page swapped out for a rebuilt one stays a
// hidden child until its deferred deletion, and must not answer for the page shown.
#include "pos_app/ui/swap_page.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QLineEdit>
#include <QStackedLayout>

namespace pos::test {
namespace {

QWidget* pageWithField()
{
    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    field->setObjectName(QStringLiteral("sign-in-email"));
    return page;
}

TEST(ScreenWindow, APageRebuiltButNotYetDeletedIsNotTheOneFound)
{
    ScreenWindow window;
    auto* screen = window.hold(new QWidget);
    auto* stack = new QStackedLayout(screen);
    app::swapPage(*stack, pageWithField());
    ASSERT_TRUE(window.shown(QStringLiteral("sign-in-email")));

    app::swapPage(*stack, pageWithField()); // the first page is hidden, deleted later
    ASSERT_EQ(screen->findChildren<QLineEdit*>(QStringLiteral("sign-in-email")).size(), 2);
    EXPECT_TRUE(window.shown(QStringLiteral("sign-in-email")));
    EXPECT_EQ(window.find(QStringLiteral("sign-in-email"))->parentWidget(), stack->currentWidget());
}

} // namespace
} // namespace pos::test
