// The customer list against the fake server: the query of every way it loads, its pages, its
// rows, the groups screen's result and the new-customer form.
#include "pos_app/screens/back_office/customers/customers_screen.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/list_place.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/pos_app/screens/scrolled_to_end.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace pos::test {
namespace {

// Drives the customer list, and the groups screen it opens, by typing, clicking and answering
// dialogs, then checks both what the widgets show and which requests the fake server recorded. The
// constructor seeds groups and customers before a screen exists, so a test that wants other rows
// on the first load replaces them before it calls openList(). Answers come in through the event
// loop, so the tests wait on a condition after an act, and where they look for a reload they
// compare with a count taken before it. Widgets are looked up by object name, which is built from
// the customer's name or the group's id.
class CustomersScreenTest : public ModuleTest {
protected:
    CustomersScreenTest()
    {
        // One id holds a slash. As a query value it is compared as grp/2, but in a path it has to
        // be sent as grp%2F2 to stay one segment, and the delete tests count requests under that
        // form.
        customers.groups = {{{"id", "grp-1"}, {"name", "Regulars"}},
                            {{"id", "grp/2"}, {"name", "Care homes"}}};
        // All three belong to grp/2, which the groups test expects to read "3 customers". Balances
        // are whole hundredths: 1000 * n stands for 10.00, 20.00 and 30.00.
        for (int n = 1; n <= 3; ++n)
            customers.customers.push_back({{"id", "c" + std::to_string(n)},
                                           {"name", "Customer " + std::to_string(n)},
                                           {"phone", "555-0" + std::to_string(n)},
                                           {"email", nullptr},
                                           {"customer_group_id", "grp/2"},
                                           {"balance", 1000 * n}});
    }
    // Waits for exactly one request, so it has to be the first load of a test. A fatal ASSERT
    // cannot be used in a function that returns a value, so the result of the wait is dropped and
    // a list that fails to load shows up in the caller's own checks.
    app::CustomersScreen* openList()
    {
        auto* screen = open(new app::CustomersScreen(providers));
        waitFor([&] { return listLoads() == 1 && shown(QStringLiteral("customers")); });
        return screen;
    }
    // Counts requests of every method on this path, so a POST of a new customer adds one just as a
    // load does.
    qsizetype listLoads() { return requests(QStringLiteral("customers")).size(); }
    // Needs at least one recorded request, since back() on an empty list is undefined. After a
    // write, the last request may still be the POST until the reload has been sent.
    Query lastListQuery() { return queryOf(requests(QStringLiteral("customers")).back()); }
    void search(const QString& text)
    {
        // The text is put in whole, spaces included, and Return sends the search. The ASSERT
        // leaves only this helper, so the calling test goes on after a failure here.
        auto* field = shownOne<QLineEdit>(QStringLiteral("customer-search"));
        ASSERT_TRUE(field);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // 230 customers "Name 0" to "Name 229", read in two pages.
    void twoPagesOfCustomers()
    {
        // With 200 rows to a page this gives a full first page, Name 0 to Name 199, and a second
        // of 30. Call it before openList(), or the first load has already read the seeded three.
        customers.customers.clear();
        for (int n = 0; n < 230; ++n)
            customers.customers.push_back(
                {{"id", "c" + std::to_string(n)}, {"name", "Name " + std::to_string(n)}});
    }
    // Looked up afresh on each call, so no test keeps a list pointer across a reload. The callers
    // use the result without a null check, so the list must be on screen.
    app::RowList* rows() { return shownOne<app::RowList>(QStringLiteral("customers")); }
    // Tests compare the whole pair, so the same row standing at another position counts as a moved
    // view too.
    std::pair<QString, int> topRowInSight() { return rowAtTopOfView(*rows()); }
    // "Show more" pressed once, and every row of both pages made.
    void showMoreRead()
    {
        click(QStringLiteral("load-more"));
        // The row count alone is not enough: it can be reached while the list is still filling,
        // and then a row looked up by name might not exist yet.
        ASSERT_TRUE(waitFor([&] { return rows()->rowCount() == 230 && !rows()->filling(); }));
    }
    void scrollToRow(const QString& name)
    {
        // The widget is looked up again on each try, so it need not exist when the scrolling
        // starts. Any named widget in the list's page will do; one test passes the "load-more"
        // button.
        ASSERT_TRUE(scrolledInSight(*rows(), [&] { return shownOne(name); })) << name.toStdString();
    }
    void openGroups()
    {
        click(QStringLiteral("customer-groups"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("group-all")); }));
    }
};

TEST_F(CustomersScreenTest, AShortListKeepsItsRowsOwnHeight)
{
    openList();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto* row = shownOne<QWidget>(QStringLiteral("customer-Customer %1").arg(n));
        ASSERT_TRUE(row);
        // Three rows leave height to spare, and a layout that shared it out would make them taller
        // than this. The expected height comes from the row itself, so no pixel count is fixed
        // here; max() also covers a heightForWidth() of -1, which Qt gives when height does not
        // depend on width.
        EXPECT_EQ(row->height(), std::max(row->minimumHeight(), row->heightForWidth(row->width())));
    }
}

TEST_F(CustomersScreenTest, PushedOverAnotherPageTheSearchHasTheFocus)
{
    auto* below = new QPushButton(QStringLiteral("below"));
    auto* stack = open(new app::PageStack(below));
    // The lower page holds the focus before the push, so the last check fails if the push leaves
    // it there.
    below->setFocus();
    stack->push(new app::CustomersScreen(providers));
    QCoreApplication::processEvents();
    auto* field = shownOne<QLineEdit>(QStringLiteral("customer-search"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(CustomersScreenTest, EveryWayTheListLoadsAsksWithTheSearchAndTheGroupAsTheyStand)
{
    openList();
    // Queries are compared whole, so a stray empty "search" or a "page" on the first load would
    // fail.
    const Query first = {{QStringLiteral("per_page"), QStringLiteral("200")}};
    EXPECT_EQ(lastListQuery(), first);

    struct Step {
        const char* what;
        std::function<void()> act;
        Query expected;
    };
    const Query searched = {{QStringLiteral("per_page"), QStringLiteral("200")},
                            {QStringLiteral("search"), QStringLiteral("Customer 2")}};
    Query grouped = searched;
    grouped[QStringLiteral("customer_group_id")] = QStringLiteral("grp/2");
    Query otherGroup = searched;
    otherGroup[QStringLiteral("customer_group_id")] = QStringLiteral("grp-1");
    // The steps run in this order on one screen, and each starts from what the one before left.
    // The search "Customer 2" set in the second step is still expected in the last, while the
    // group goes from none to grp/2, none, grp-1 and none.
    const Step steps[] = {
        {"a blank search sends none", [&] { search(QStringLiteral("   ")); }, first},
        {"a search is trimmed", [&] { search(QStringLiteral("  Customer 2 ")); }, searched},
        {"a group picked keeps the search",
         [&] {
             openGroups();
             click(QStringLiteral("group-grp/2"));
         },
         grouped},
        {"back from the groups clears the group",
         [&] {
             // Leaving the groups without a pick is a result of its own: it drops grp/2 and does
             // not keep the earlier choice.
             openGroups();
             stack->back();
         },
         searched},
        {"another group takes the place of none",
         [&] {
             openGroups();
             click(QStringLiteral("group-grp-1"));
         },
         otherGroup},
        {"all customers clears it too",
         [&] {
             openGroups();
             click(QStringLiteral("group-all"));
         },
         searched},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype before = listLoads();
        step.act();
        // A depth of 1 means the groups screen has gone again, so the next step finds the list's
        // own controls. The count was read before the act, so a quick load is not missed.
        ASSERT_TRUE(waitFor([&] { return listLoads() > before && stack->depth() == 1; }));
        EXPECT_EQ(lastListQuery(), step.expected);
    }
    EXPECT_EQ(shownOne<QLineEdit>(QStringLiteral("customer-search"))->text(),
              QStringLiteral("  Customer 2 "))
        << "the field keeps what was typed";
}

TEST_F(CustomersScreenTest, TwoHundredRowsComeFirstAndShowMoreReadsTheNextPageOfTheSameQuery)
{
    // "Other" does not match the search and comes first, so the unsearched first page ends at Name
    // 198. Once the search is answered "Other" drops out and Name 199 becomes the 200th row;
    // waiting for both keeps the checks from reading the old list.
    customers.customers = {{{"id", "other"}, {"name", "Other"}}};
    for (int n = 0; n < 230; ++n)
        customers.customers.push_back(
            {{"id", "c" + std::to_string(n)}, {"name", "Name " + std::to_string(n)}});
    openList();
    search(QStringLiteral("Name"));
    ASSERT_TRUE(waitFor([&] {
        return !shown(QStringLiteral("customer-Other")) &&
            shown(QStringLiteral("customer-Name 199"));
    }));
    EXPECT_FALSE(window.find(QStringLiteral("customer-Name 200")));
    ASSERT_TRUE(shown(QStringLiteral("load-more")));

    click(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] {
        // The scroll is part of the condition, so it is repeated while the new rows are being
        // added and the end of the page moves down.
        scrollShownPagesToTheirEnd(window.window());
        return shown(QStringLiteral("customer-Name 229"));
    }));
    EXPECT_EQ(lastListQuery(),
              (Query{{QStringLiteral("per_page"), QStringLiteral("200")},
                     {QStringLiteral("search"), QStringLiteral("Name")},
                     {QStringLiteral("page"), QStringLiteral("2")}}));
    EXPECT_FALSE(shown(QStringLiteral("load-more")));
}

// Mended: "Show more" drew every row again, which put the view back at the first row and took
// the focus from the row the person was on.
TEST_F(CustomersScreenTest, ShowMoreAddsThePageUnderTheRowsAndKeepsTheViewAndTheFocusedRow)
{
    twoPagesOfCustomers();
    openList();
    ASSERT_TRUE(waitFor([&] { return rows()->rowCount() == 200 && !rows()->filling(); }));
    scrollToRow(QStringLiteral("customer-Name 199"));
    const auto [topName, top] = topRowInSight();
    // If the view were still at the top, a jump back to the first row would go unnoticed below.
    ASSERT_NE(topName, QStringLiteral("customer-Name 0")) << "scrolled down the first page";
    // A QPointer turns null when its widget is deleted, which is how the checks below tell a row
    // that was kept from a new one with the same name.
    const QPointer<QWidget> focused = shownOne(QStringLiteral("customer-Name 197"));
    focused->setFocus();
    const QPointer<QWidget> topRow = shownOne(topName);

    showMoreRead();
    QCoreApplication::processEvents();
    EXPECT_EQ(topRowInSight(), std::make_pair(topName, top)) << "the view stays where it was";
    EXPECT_TRUE(topRow) << "the rows shown are kept, not drawn again";
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->hasFocus());
    scrollToRow(QStringLiteral("customer-Name 229"));
    EXPECT_EQ(rows()->items().back()->objectName(), QStringLiteral("customer-Name 229"))
        << "the next page stands under the first";
}

// Mended: "Show more" pressed with the pointer holds the focus, and as it went with the last
// page Qt moved the focus on to the next control, which the page scrolled up into sight.
TEST_F(CustomersScreenTest, TheFocusOfAShowMoreThatGoesWithTheLastPageStaysInSight)
{
    twoPagesOfCustomers();
    openList();
    ASSERT_TRUE(waitFor([&] { return rows()->rowCount() == 200 && !rows()->filling(); }));
    scrollToRow(QStringLiteral("load-more"));
    const auto place = topRowInSight();
    // The focus is given with the reason a pointer press has, and showMoreRead() then clicks the
    // button. The 30 rows it reads are the last, so the button goes away while it holds the focus.
    shownOne(QStringLiteral("load-more"))->setFocus(Qt::MouseFocusReason);

    showMoreRead();
    QCoreApplication::processEvents();
    EXPECT_EQ(topRowInSight(), place) << "the view stays where it was";
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName().toStdString(), "customer-Name 199")
        << "the row the button stood under";
}

// Mended: a list built again after a write read its first page alone, so a person who had
// read on found the view and the focus back at the top.
TEST_F(CustomersScreenTest, AWriteLoadsAgainAsManyPagesAndKeepsTheViewAndTheFocusedRow)
{
    twoPagesOfCustomers();
    openList();
    showMoreRead();
    // Name 215 is on the second page, so a reload of the first page alone could not bring it back.
    scrollToRow(QStringLiteral("customer-Name 215"));
    shownOne(QStringLiteral("customer-Name 215"))->setFocus();
    const auto place = topRowInSight();

    const qsizetype loads = listLoads();
    click(QStringLiteral("customer-add"));
    ASSERT_TRUE(inDialog(QStringLiteral("customer-name")));
    typeInto(QStringLiteral("customer-name"), QStringLiteral("Dana Reyes"));
    press(QStringLiteral("customer-save"));
    ASSERT_TRUE(waitFor([&] {
        const auto* list = shownOne<app::PagedList>(QStringLiteral("customers-pages"));
        // The count stands at 2 here, one for each page read, and has to reach 5. The focused row
        // is matched by name and not by pointer, since the reload may have made its widget anew.
        return listLoads() == loads + 3 && list && list->pagesShown() == 2 && !rows()->filling() &&
            QApplication::focusWidget() &&
            QApplication::focusWidget()->objectName() == QStringLiteral("customer-Name 215");
    })) << "the POST, then both pages";
    EXPECT_EQ(lastListQuery().at(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(topRowInSight(), place);
    EXPECT_EQ(rows()->rowCount(), 231u);
}

TEST_F(CustomersScreenTest, RowsShowTheContactAndOnlyABalanceThatIsThere)
{
    // "Bare" has a null phone and neither an email nor a balance key, so null and absent values
    // are both covered: neither may leave an empty label behind.
    customers.customers = {
        {{"id", "a"},
         {"name", "With all"},
         {"phone", "555"},
         {"email", "a@b.test"},
         {"balance", 12345}},
        {{"id", "b"}, {"name", "Bare"}, {"phone", nullptr}},
    };
    openList();
    // Phone and email are isolated left to right one by one, so each keeps its own order in a
    // right-to-left language.
    EXPECT_EQ(textOf(QStringLiteral("customer-With all-subtitle")),
              app::ltrIsolated(QStringLiteral("555")) + u' ' +
                  app::ltrIsolated(QStringLiteral("a@b.test")));
    EXPECT_TRUE(textOf(QStringLiteral("customer-With all-trailing")).contains(u"123.45"));
    EXPECT_FALSE(window.find(QStringLiteral("customer-Bare-subtitle")));
    EXPECT_FALSE(window.find(QStringLiteral("customer-Bare-trailing")));

    // Clearing the fake changes nothing on screen by itself; the search makes the list ask again
    // and get no rows.
    customers.customers.clear();
    search(QStringLiteral("nobody"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("customers-empty")); }));
    EXPECT_EQ(textOf(QStringLiteral("customers-empty")), l.accNoCustomers());
}

TEST_F(CustomersScreenTest, NoButtonStandsOverABalance)
{
    // Together with the seeded three this makes 40 rows, each with a balance.
    for (int n = 4; n <= 40; ++n)
        customers.customers.push_back({{"id", "c" + std::to_string(n)},
                                       {"name", "Customer " + std::to_string(n)},
                                       {"balance", 21250}});
    openList();
    QWidget* top = &window.window();
    // geometry() is relative to the button's parent, so it is moved by the parent's origin in the
    // window. The balances below are mapped to the same window, and only then can the rectangles
    // be compared.
    const QRect add =
        shownOne(QStringLiteral("customer-add"))
            ->geometry()
            .translated(
                shownOne(QStringLiteral("customer-add"))->parentWidget()->mapTo(top, QPoint()));
    int balances = 0;
    for (auto* balance : top->findChildren<app::ThemedText*>()) {
        if (!balance->objectName().endsWith(QStringLiteral("-trailing")) ||
            !balance->isVisibleTo(top))
            continue;
        ++balances;
        const QRect at(balance->mapTo(top, QPoint()), balance->size());
        EXPECT_FALSE(at.intersects(add)) << balance->objectName().toStdString();
    }
    // Without this the test would pass when the loop met no balance at all, for instance after a
    // change of object names.
    EXPECT_GT(balances, 10);
}

TEST_F(CustomersScreenTest, ANewCustomerIsSentTrimmedWithNullsAndTheListLoadsAgain)
{
    openList();
    click(QStringLiteral("customer-add"));
    ASSERT_TRUE(inDialog(QStringLiteral("customer-name")));
    EXPECT_FALSE(enabled(QStringLiteral("customer-add"))) << "held while its form is open";
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("customer-terms"))->text(), QStringLiteral("0"));

    typeInto(QStringLiteral("customer-name"), QStringLiteral("  Dana Reyes "));
    typeInto(QStringLiteral("customer-email"), QStringLiteral(" dana@mail.test "));
    // Terms that are not a number are stopped in the form: the error stands at the field and
    // nothing is posted.
    typeInto(QStringLiteral("customer-terms"), QStringLiteral("abc"));
    press(QStringLiteral("customer-save"));
    EXPECT_EQ(fieldError(QStringLiteral("customer-terms")), l.accTermsInvalid());
    EXPECT_EQ(count("POST", QStringLiteral("customers")), 0) << "terms that do not read stay";

    typeInto(QStringLiteral("customer-terms"), QStringLiteral(" 30 "));
    press(QStringLiteral("customer-save"));
    // Two is the first load and the POST itself. The reload is waited for further down, through
    // the new row.
    ASSERT_TRUE(waitFor([&] { return listLoads() == 2; }));
    // The lambda runs at once and gives the body of the first POST. With no POST it gives a null
    // Json, so the comparison fails with a readable message.
    const auto posts = [&] {
        for (const RecordedRequest& r : requests(QStringLiteral("customers")))
            if (r.method == "POST")
                return r.jsonBody();
        return Json();
    }();
    // The blank phone goes out as null and not as an empty string, and " 30 " as the number 30.
    EXPECT_EQ(posts,
              Json({{"name", "Dana Reyes"},
                    {"phone", nullptr},
                    {"email", "dana@mail.test"},
                    {"payment_terms_days", 30}}));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("customer-Dana Reyes")); }));
    EXPECT_TRUE(enabled(QStringLiteral("customer-add")));
}

TEST_F(CustomersScreenTest, GroupsAreAddedAndDeletedBehindAQuestionWithTheirIdsInOneSegment)
{
    // With one group to a page, loading the two groups takes several requests, so the wait after
    // the delete asks for more than before and not for an exact number.
    customers.pageSize = 1; // every page of groups is read
    openList();
    openGroups();
    EXPECT_EQ(textOf(QStringLiteral("group-grp/2-subtitle")), QStringLiteral("3 customers"));

    shownOne<QAbstractButton>(QStringLiteral("group-delete-grp/2"))->click();
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("confirm-cancel"));
    EXPECT_EQ(count("DELETE", QStringLiteral("customer-groups/grp%2F2")), 0);

    const qsizetype groupLoads = requests(QStringLiteral("customer-groups")).size();
    // The held answer keeps the delete running until releaseHeld(), which gives time to see the
    // button disabled.
    server.fault(FakeAnswer::json(200, {{"data", nullptr}}).held(),
                 QStringLiteral("customer-groups/grp%2F2"), 1);
    shownOne<QAbstractButton>(QStringLiteral("group-delete-grp/2"))->click();
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(
        waitFor([&] { return count("DELETE", QStringLiteral("customer-groups/grp%2F2")) == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("group-delete-grp/2"))) << "held while it runs";
    server.releaseHeld();
    ASSERT_TRUE(
        waitFor([&] { return requests(QStringLiteral("customer-groups")).size() > groupLoads; }));

    // The groups are held until they have loaded again.
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("group-add")); }));
    shownOne<QAbstractButton>(QStringLiteral("group-add"))->click();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-name")) != nullptr; }));
    // Saved with the name left blank: the form sends it as it is, and the refusal shown in the
    // snack is the server's.
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("The name field is required."); }));
    // The reload after the delete may still be reading its pages: the add is the one POST.
    const QList<RecordedRequest> sent = requests(QStringLiteral("customer-groups"));
    const auto add = std::find_if(sent.rbegin(), sent.rend(),
                                  [](const RecordedRequest& r) { return r.method == "POST"; });
    ASSERT_NE(add, sent.rend());
    EXPECT_EQ(add->jsonBody(), Json({{"name", ""}}));
}

// Mended: a delete pressed while another ran asked its question, and the reload after the first
// deleted the row whose button the second still held when it was answered (a use after free).
TEST_F(CustomersScreenTest, ADeletePressedWhileAnotherRunsAsksNothingAndDeletesNothing)
{
    openList();
    openGroups();
    server.fault(FakeAnswer::json(200, {{"data", nullptr}}).held(),
                 QStringLiteral("customer-groups/grp-1"), 1);
    shownOne<QAbstractButton>(QStringLiteral("group-delete-grp-1"))->click();
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    // Makes sure the first delete has reached the server and is still unanswered before the second
    // is pressed.
    ASSERT_TRUE(waitFor([&] { return server.http().heldCount() == 1; }));

    const qsizetype groupLoads = requests(QStringLiteral("customer-groups")).size();
    // click() does nothing on a disabled button, so a question can open only if this row was not
    // held.
    shownOne<QAbstractButton>(QStringLiteral("group-delete-grp/2"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(topDialog()) << "the other rows are held while a delete runs";
    server.releaseHeld();
    ASSERT_TRUE(
        waitFor([&] { return requests(QStringLiteral("customer-groups")).size() > groupLoads; }));
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("group-delete-grp/2")); }));
    // No dialog is expected here. If one did open, answering yes would let its DELETE go out, and
    // the count below would catch it.
    if (topDialog())
        press(QStringLiteral("confirm-yes"));
    QCoreApplication::processEvents();
    EXPECT_EQ(count("DELETE", QStringLiteral("customer-groups/grp%2F2")), 0);
}

} // namespace
} // namespace pos::test
