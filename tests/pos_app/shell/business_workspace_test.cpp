// The module workspace: its breadcrumb, and the module's own page stack with its back requests.
#include "pos_app/shell/business_workspace.h"
#include "pos_app/state/providers.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/shell/shell_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace pos::test {
namespace {

using namespace pos::app;

// Opens the receive module in a workspace and checks the breadcrumb above it and the page stack
// beneath. The module's screen is replaced by a plain text field, which has key handling of its
// own and so shows whether back requests get past a focused input. Tests push further pages onto
// the stack and send requests to them; the workspace's callback only raises a counter. Pages close
// and the callback runs after the event, so tests call settle() before they look at the result.
class BusinessWorkspaceTest : public ShellTest {
protected:
    // The receive module with a page of its own that holds a field, as a real screen would.
    BusinessWorkspace& open(Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        BusinessModule module = moduleById(modulesFor("owner"), QStringLiteral("receive"));
        module.screen = [](Providers&, QWidget* parent) {
            auto* page = new QLineEdit(parent);
            page->setObjectName(QStringLiteral("receive-page"));
            return page;
        };
        m_workspace = new BusinessWorkspace(
            m_providers, module, [this] { ++m_backs; }, QStringLiteral("Business"));
        show(m_workspace, {900, 600}, direction);
        return *m_workspace;
    }
    // The page starts without a parent and is handed to the stack. The stack deletes it once it is
    // popped, so a caller that looks at it later needs a guarded pointer.
    QWidget* pushPage()
    {
        auto* page = new QLineEdit;
        m_workspace->pages()->push(page);
        return page;
    }
    QString text(const char* key)
    {
        return m_workspace->findChild<ThemedText*>(QString::fromLatin1(key))->text();
    }

    Providers m_providers;
    BusinessWorkspace* m_workspace = nullptr;
    // Counts the calls of the workspace's back callback, not the pages popped inside it.
    int m_backs = 0;
};

TEST_F(BusinessWorkspaceTest, TheBreadcrumbNamesRootGroupAndModule)
{
    open();
    auto* breadcrumb = m_workspace->findChild<QWidget*>("breadcrumb");
    ASSERT_TRUE(breadcrumb);
    EXPECT_EQ(breadcrumb->accessibleName(), english().navBreadcrumb());
    EXPECT_EQ(text("breadcrumb-group"), english().grpPurchasing());
    EXPECT_EQ(text("breadcrumb-title"), english().receiveTitle());
    EXPECT_EQ(m_workspace->findChild<QWidget*>("breadcrumb-root")->accessibleName(),
              QStringLiteral("Business"));
    // The module's screen is the stack's first page, under the breadcrumb.
    EXPECT_EQ(m_workspace->pages()->depth(), 1);
    EXPECT_EQ(m_workspace->pages()->top()->objectName(), QStringLiteral("receive-page"));
    // The stack's top edge is mapped into the workspace's coordinates, as the two positions could
    // not be compared otherwise.
    EXPECT_GT(m_workspace->pages()->mapTo(m_workspace, QPoint(0, 0)).y(),
              breadcrumb->geometry().bottom());

    QTest::mouseClick(m_workspace->findChild<QWidget*>("breadcrumb-root"), Qt::LeftButton);
    EXPECT_EQ(m_backs, 1);
}

TEST_F(BusinessWorkspaceTest, ChevronsPointTowardTheEndOfTheLine)
{
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        open(direction);
        const auto chevrons = m_workspace->findChildren<DirectionalChevron*>();
        // Three parts, root, group and title, have two gaps, hence two chevrons.
        ASSERT_EQ(chevrons.size(), 2);
        for (const DirectionalChevron* chevron : chevrons)
            EXPECT_EQ(chevron->pointsLeft(), direction == Qt::RightToLeft);
    }
}

TEST_F(BusinessWorkspaceTest, BackRequestsPopPushedPagesButNeverTheModulesOwn)
{
    open();
    struct Request {
        const char* name;
        std::function<void(QWidget*)> send;
    };
    // The requests go to the page itself, so they must be caught although a text field is the
    // target. For the mouse the press alone is enough.
    const Request requests[] = {
        {"Alt+Left", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier); }},
        {"Back key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Back); }},
        {"mouse back", [](QWidget* w) { QTest::mousePress(w, Qt::BackButton); }},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.name);
        // Turns null when the page is deleted, which proves that the page is gone and not just
        // hidden.
        QPointer<QWidget> pushed = pushPage();
        EXPECT_EQ(m_workspace->pages()->depth(), 2);
        request.send(pushed);
        settle();
        EXPECT_TRUE(pushed.isNull());
        EXPECT_EQ(m_workspace->pages()->depth(), 1);

        // At depth 1 the same request must change nothing.
        request.send(m_workspace->pages()->top()); // the module's own page stays
        settle();
        EXPECT_EQ(m_workspace->pages()->depth(), 1);
    }
    // Left alone, Alt is a cursor move inside the field, not a back request.
    QTest::keyClick(m_workspace->pages()->top(), Qt::Key_Left);
    // Covers the whole test: neither popping a pushed page nor asking on the last one calls the
    // callback.
    EXPECT_EQ(m_backs, 0);
}

TEST_F(BusinessWorkspaceTest, WhenTheModulesPageClosesItselfOnBackRunsAfterTheEvent)
{
    open();
    QWidget* page = m_workspace->pages()->top();
    ASSERT_EQ(PageStack::of(page), m_workspace->pages());
    // The module's page may pop itself even though a back request may not. That empties the stack,
    // which is what calls the callback.
    PageStack::of(page)->pop();
    EXPECT_EQ(m_backs, 0); // not from inside the page's own call
    // The callback waits for the event loop, so a page is not torn down while its own code is
    // still running.
    settle();
    EXPECT_EQ(m_backs, 1);
    EXPECT_EQ(m_workspace->pages()->depth(), 0);
}

} // namespace
} // namespace pos::test
