// Pages opened from a back-office screen on the page stack around it: pushed with a word when
// they close, pushed for a result, replaced, and another module's screen made by its id.
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/state/business_access.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Drives the page helpers on a real PageStack held in a window and checks the stack's depth and
// top page after each step. The fixture builds a root page with the stack around it, page() makes
// bare widgets to put on top of it, and settle() runs pending events and deletions before the
// outcome is checked. Module screens are tested through a Providers override instead of the stack.
// The last test needs no fixture and checks what access each session role gives.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest()
    {
        root = new QWidget;
        root->setObjectName(QStringLiteral("list"));
        stack = window.hold(new app::PageStack(root));
    }
    QWidget* page(const char* name)
    {
        auto* made = new QWidget;
        made->setObjectName(QString::fromLatin1(name));
        return made;
    }
    // Deferred deletes are not carried out by a plain processEvents(), so they are sent by hand.
    // The pass before lets queued work ask for deletions, the pass after handles what the
    // deletions posted.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    ScreenWindow window;
    QWidget* root = nullptr;
    app::PageStack* stack = nullptr;
};

TEST_F(NavigationTest, APushedPageSaysWhenItHasGone)
{
    int closed = 0;
    QWidget* detail = page("detail");
    ASSERT_TRUE(app::push(root, detail, [&] { ++closed; }));
    EXPECT_EQ(stack->top(), detail);
    app::closePage(root); // not the top page: nothing happens
    EXPECT_EQ(stack->depth(), 2);
    app::closePage(detail);
    settle();
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(closed, 1);

    // Without a stack the page is dropped.
    QPointer<QWidget> lost = page("lost");
    QWidget loose;
    // No stack stands around loose, so push() refuses and deletes the page at once: the QPointer
    // is null without a settle().
    EXPECT_FALSE(app::push(&loose, lost));
    EXPECT_TRUE(lost.isNull());
}

TEST_F(NavigationTest, APageForAResultAnswersWhatItClosedWith)
{
    // The outer optional tells whether the coroutine has finished, the inner one what the page
    // answered: unset while waiting, 42 for a result, set but empty for a plain pop.
    std::optional<std::optional<int>> answer;
    // A coroutine keeps its parameters in its own frame but not the captures of its lambda, so
    // everything is passed in. The answer goes through a reference and must outlive the task.
    auto asking = [](QWidget* from, QWidget* form,
                     std::optional<std::optional<int>>& got) -> QCoro::Task<> {
        got = co_await app::pushForResult<int>(from, form);
    };
    QWidget* form = page("form");
    // The task runs at once up to its first wait, so form is on the stack before anything is
    // awaited.
    auto running = asking(root, form, answer);
    EXPECT_EQ(stack->top(), form);
    app::closeWithResult(form, 42);
    awaitTask(std::move(running));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 42);
    EXPECT_EQ(stack->depth(), 1);

    // Its back arrow (a plain pop) answers none.
    answer.reset();
    QWidget* other = page("other");
    running = asking(root, other, answer);
    stack->back();
    awaitTask(std::move(running));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(NavigationTest, AReplacedPageLeavesThePagesBelow)
{
    QWidget* first = page("first");
    app::push(root, first);
    QWidget* second = page("second");
    // By now first covers root, so root cannot be replaced and the stack stays as it is.
    EXPECT_FALSE(app::replace(root, page("not on top")));
    EXPECT_TRUE(app::replace(first, second));
    settle();
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top(), second);
    stack->pop();
    EXPECT_EQ(stack->top(), root);

    // The first page too, without the stack counting as closed.
    bool rootPopped = false;
    QObject::connect(stack, &app::PageStack::rootPopped, [&] { rootPopped = true; });
    EXPECT_TRUE(app::replace(root, page("new root")));
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("new root"));
    EXPECT_FALSE(rootPopped);
}

TEST_F(NavigationTest, AModuleScreenComesFromTheShellsScreenTable)
{
    app::Providers providers;
    providers.overrideWith(app::screenTableProvider, app::Provider<app::ScreenTable>([](app::Ref) {
                               app::ScreenTable table;
                               // Registered under the key moduleScreenKey() makes from the id,
                               // while makeModuleScreen() below is given the bare id.
                               table.factories[app::moduleScreenKey(QStringLiteral("stock"))] =
                                   [](app::Providers&, QWidget* parent) {
                                       auto* made = new QWidget(parent);
                                       made->setObjectName(QStringLiteral("stock-screen"));
                                       return made;
                                   };
                               return table;
                           }));
    app::installScreenParts(providers);
    std::unique_ptr<QWidget> stock(app::makeModuleScreen(providers, QStringLiteral("stock")));
    EXPECT_EQ(stock->objectName(), QStringLiteral("stock-screen"));
    // An id without a factory still gives a widget, named "module-" and the id, not null.
    std::unique_ptr<QWidget> none(app::makeModuleScreen(providers, QStringLiteral("nothing")));
    EXPECT_EQ(none->objectName(), QStringLiteral("module-nothing"));
}

TEST(BusinessAccessTest, TheRoleOfTheSessionDecidesWhatIsOffered)
{
    EXPECT_EQ(app::businessRole(std::nullopt), std::nullopt);
    struct Case {
        std::vector<std::string> roles;
        bool owner, manages, stock;
    };
    // The flags read owner, manages, stock, and each role includes the ones after it: a manager
    // also has stock, a stock clerk has stock alone.
    const Case cases[] = {
        {{"owner", "cashier"}, true, true, true},
        {{"manager"}, false, true, true},
        {{"stock_clerk"}, false, false, true},
        {{"cashier", "owner"}, false, false, false}, // the first role counts
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        // front() of an empty vector is undefined, so the case without roles gets a label of its
        // own.
        SCOPED_TRACE(c.roles.empty() ? "no role" : c.roles.front());
        app::ManagerSession session;
        session.user.roles = c.roles;
        const app::BusinessAccess access = app::businessAccess(session);
        EXPECT_EQ(access.owner(), c.owner);
        EXPECT_EQ(access.manages(), c.manages);
        EXPECT_EQ(access.stock(), c.stock);
    }
}

} // namespace
} // namespace pos::test
