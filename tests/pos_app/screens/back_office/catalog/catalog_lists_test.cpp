// The four lists in their tabs against the fake server: the forms and what they send, the rows'
// subtitles, a delete that reloads every tab, a fault that stays in its own tab, a refused write
// and an id that is no plain path segment.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/catalog/catalog_lists_screen.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/catalog/catalog_fixture.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace pos::test {
namespace {

// Exercises the four tabs of the lists screen, from the form a user fills to the request sent and
// the rows shown afterwards. The constructor seeds the fake server's lists, open shows the screen
// and waits for every tab to settle, and showTab brings a tab forward before its buttons are
// clicked. Most checks then compare recorded requests with the rows on screen. Since a tab counts
// as settled even before a reload has begun, tests wait for the second read first and only then
// for loaded.
class CatalogListsTest : public CatalogTest {
protected:
    CatalogListsTest()
    {
        catalogue.categories = {{{"id", "cat-1"}, {"name", "Pain relief"}}};
        lists.brands = {{{"id", "brand-1"}, {"name", "Corner Care"}}};
        // One unit with a short name and one with null, to cover a row with a subtitle and a row
        // without.
        lists.units = {{{"id", "unit-1"}, {"name", "Each"}, {"short_name", "ea"}},
                       {{"id", "unit-2"}, {"name", "Bottle"}, {"short_name", nullptr}}};
        catalogue.taxes = {{{"id", "tax-1"}, {"name", "VAT"}, {"rate", "16"}}};
    }
    app::CatalogListsScreen* open()
    {
        screen = show(new app::CatalogListsScreen(providers));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use gtest's
        // fatal assertions.
        EXPECT_TRUE(loaded());
        return screen;
    }
    // Needs open to have run, since screen is null until then.
    void showTab(const char* list)
    {
        screen->tabs()->setCurrentWidget(window.find(QStringLiteral("tab-") + QLatin1String(list)));
        QCoreApplication::processEvents();
    }
    // Every tab has its outcome: its list, or its problem panel.
    bool loaded()
    {
        return waitFor([&] {
            const auto loaders = screen->findChildren<app::ManagerLoaderBase*>();
            // The count matters: none_of holds for an empty list, so without it a screen that had
            // not built its loaders yet would pass as loaded.
            return loaders.size() == 4 && std::ranges::none_of(loaders, [](auto* loader) {
                       return loader->shown() == app::ManagerLoaderBase::Shown::loading;
                   });
        });
    }
    // Counts requests to the list's own path: 1 after opening and 2 after one reload. A change to
    // a single row goes to a path such as units/unit-1 and is not counted, but a POST to the list
    // would be.
    qsizetype reads(const char* list) const
    {
        return server.requestsTo(QLatin1String(list)).size();
    }
    // Gives no value when the widget is absent, which tells a row without a subtitle from one
    // whose subtitle is empty.
    std::optional<QString> text(const QString& key) const
    {
        auto* shown = window.find<app::ThemedText>(key);
        return shown ? std::optional(shown->text()) : std::nullopt;
    }

    app::CatalogListsScreen* screen = nullptr;
};

TEST_F(CatalogListsTest, TheTaxesFormPostsTheRateAsTypedText)
{
    open();
    showTab("taxes");
    EXPECT_EQ(text(QStringLiteral("add-taxes-title")), QStringLiteral("Add to Taxes"));
    window.click(QStringLiteral("add-taxes"));
    QDialog* form = topDialog();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Taxes"));
    ASSERT_TRUE(inDialog(QStringLiteral("form-name")));
    ASSERT_TRUE(inDialog(QStringLiteral("form-rate")));
    typeInto(QStringLiteral("form-name"), QStringLiteral(" Reduced "));
    typeInto(QStringLiteral("form-rate"), QStringLiteral(" 16 "));
    press(QStringLiteral("form-save"));
    // The new row appears only after the write and the reload that follows it, so the requests
    // below are complete.
    ASSERT_TRUE(
        waitFor([&] { return text(QStringLiteral("taxes-row-taxes-new-1-title")).has_value(); }));
    const auto writes = server.requestsTo(QStringLiteral("taxes"));
    // The same path also records the reads of the list, so the write is picked out by its method.
    const auto post = std::ranges::find(writes, QByteArray("POST"), &RecordedRequest::method);
    ASSERT_NE(post, writes.end());
    // Both values lose their outer blanks, and the rate stays the string "16" and does not become
    // a number.
    EXPECT_EQ(post->jsonBody(), Json({{"name", "Reduced"}, {"rate", "16"}}));
    EXPECT_EQ(text(QStringLiteral("taxes-row-taxes-new-1-subtitle")),
              app::ltrIsolated(QStringLiteral("16%")));
}

TEST_F(CatalogListsTest, InFrenchARateShowsAndIsTypedWithTheDecimalCommaAndGoesWithAPoint)
{
    core::MoneyFormat::useLocale("fr");
    // The locale is shared by the whole process. The guard puts English back even when an
    // assertion ends the test early, so later tests are not left in French.
    const auto english = qScopeGuard([] { core::MoneyFormat::useLocale("en"); });
    // Three decimals from the server, to show that trailing zeros are dropped: 5.500 reads as 5,5
    // in the row and in the form.
    catalogue.taxes[0]["rate"] = "5.500";
    open();
    EXPECT_EQ(text(QStringLiteral("taxes-row-tax-1-subtitle")),
              app::ltrIsolated(QStringLiteral("5,5%")));
    showTab("taxes");
    window.click(QStringLiteral("taxes-edit-tax-1"));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-rate"))->text(), QStringLiteral("5,5"));

    // What does not read as a rate is refused under its field and never sent.
    typeInto(QStringLiteral("form-rate"), QStringLiteral("lots"));
    press(QStringLiteral("form-save"));
    // Gives a request sent by mistake the chance to go out before the checks below.
    QCoreApplication::processEvents();
    ASSERT_TRUE(topDialog()) << "the form stays";
    EXPECT_TRUE(server.requestsTo(QStringLiteral("taxes/tax-1")).isEmpty());

    typeInto(QStringLiteral("form-rate"), QStringLiteral(" 7,25 "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(
        waitFor([&] { return !server.requestsTo(QStringLiteral("taxes/tax-1")).isEmpty(); }));
    // The blanks are trimmed and the comma becomes a point, so " 7,25 " is sent as "7.25" whatever
    // the display language.
    EXPECT_EQ(server.requestsTo(QStringLiteral("taxes/tax-1")).last().jsonBody(),
              Json({{"name", "VAT"}, {"rate", "7.25"}}));
}

TEST_F(CatalogListsTest, RowsShowTheirShortNameOrRateAndAUnitsEmptyShortNameIsSentAsNull)
{
    open();
    EXPECT_EQ(text(QStringLiteral("taxes-row-tax-1-subtitle")),
              app::ltrIsolated(QStringLiteral("16%")));
    EXPECT_EQ(text(QStringLiteral("units-row-unit-1-subtitle")), QStringLiteral("ea"));
    EXPECT_FALSE(text(QStringLiteral("units-row-unit-2-subtitle"))) << "a null short name";
    EXPECT_FALSE(text(QStringLiteral("brands-row-brand-1-subtitle")));

    showTab("units");
    window.click(QStringLiteral("units-edit-unit-1"));
    ASSERT_TRUE(inDialog(QStringLiteral("form-short_name")));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(), QStringLiteral("Each"));
    // Two blanks stand for an emptied short name, which must be sent as null and not as an empty
    // string.
    typeInto(QStringLiteral("form-short_name"), QStringLiteral("  "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(
        waitFor([&] { return !server.requestsTo(QStringLiteral("units/unit-1")).isEmpty(); }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("units/unit-1")).last().method, "PATCH");
    EXPECT_EQ(server.requestsTo(QStringLiteral("units/unit-1")).last().jsonBody(),
              Json({{"name", "Each"}, {"short_name", nullptr}}));
    // loaded would already be true from the first load, so the second read has to be seen before
    // it says anything about the reload.
    ASSERT_TRUE(waitFor([&] { return reads("units") == 2; })) << "the write's reload";
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(waitFor([&] { return !text(QStringLiteral("units-row-unit-1-subtitle")); }));
}

TEST_F(CatalogListsTest, AConfirmedDeleteReloadsEveryTab)
{
    open();
    showTab("brands");
    window.click(QStringLiteral("brands-delete-brand-1"));
    ASSERT_TRUE(topDialog());
    const auto texts = topDialog()->findChildren<app::ThemedText*>();
    EXPECT_TRUE(std::ranges::any_of(texts, [this](auto* shown) {
        // The question must name the brand, isolated so that its writing direction cannot disturb
        // the sentence around it.
        return shown->text() == l.catDeleteNamed(app::nameIsolated(QStringLiteral("Corner Care")));
    }));
    press(QStringLiteral("confirm-yes"));
    // Waits on the categories although a brand was deleted, because the reload has to reach the
    // other tabs too.
    ASSERT_TRUE(waitFor([&] { return reads("categories") == 2; }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("brands/brand-1")).last().method, "DELETE");
    ASSERT_TRUE(loaded());
    for (const char* list : {"categories", "brands", "units", "taxes"}) {
        SCOPED_TRACE(list);
        // Exactly two reads for each list: the first load and one reload.
        EXPECT_TRUE(waitFor([&] { return reads(list) == 2; }));
    }
    EXPECT_TRUE(waitFor([&] { return !window.find(QStringLiteral("brands-row-brand-1")); }));
    EXPECT_TRUE(lists.brands.empty());
}

TEST_F(CatalogListsTest, AnEditLeavesTheTabWhereItWasWithTheFocusBackOnTheEditButton)
{
    // Makes the list 40 rows long, so that it overflows its tab and row 35 can only be seen by
    // scrolling.
    for (int n = 2; n <= 40; ++n)
        catalogue.categories.push_back(
            {{"id", "cat-" + std::to_string(n)}, {"name", "Category " + std::to_string(n)}});
    open();
    window.window().activateWindow();
    // focusWidget reports a widget only while its window is the active one, so the focus check at
    // the end depends on this.
    QApplication::setActiveWindow(&window.window());
    const auto shownBody = [this] {
        QWidget* tab = window.find(QStringLiteral("tab-categories"));
        // Goes through the tab's scroll areas named page-body and takes the first that is not
        // hidden within the tab.
        for (auto* area : tab->findChildren<QScrollArea*>(QStringLiteral("page-body")))
            if (area->isVisibleTo(tab))
                return area;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QScrollArea*>(nullptr);
    };
    QScrollArea* area = shownBody();
    auto* edit = window.find(QStringLiteral("categories-edit-cat-35"));
    ASSERT_TRUE(area && edit);
    area->ensureWidgetVisible(edit);
    const int scrolled = area->verticalScrollBar()->value();
    // At position 0 an unchanged value would prove nothing, as a list thrown back to its top would
    // pass as well.
    ASSERT_GT(scrolled, 0);
    edit->setFocus();

    window.click(QStringLiteral("categories-edit-cat-35"));
    ASSERT_TRUE(topDialog());
    typeInto(QStringLiteral("form-name"), QStringLiteral("Renamed"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return reads("categories") == 2; }));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(waitFor([&] {
        return text(QStringLiteral("categories-row-cat-35-title")) == QStringLiteral("Renamed");
    }));
    ASSERT_TRUE(shownBody());
    // The area is looked up again because the reload may have replaced the one found earlier; the
    // position must match the one noted before the edit.
    EXPECT_EQ(shownBody()->verticalScrollBar()->value(), scrolled);
    ASSERT_TRUE(QApplication::focusWidget());
    // Compared by object name and not by pointer, since the reloaded row may hold a new button.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("categories-edit-cat-35"));
}

TEST_F(CatalogListsTest, AFailedLoadShowsItsPanelInItsOwnTabOnly)
{
    // Set before open, as the lists load there. It covers one request only, so the retry below
    // gets the real list.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("brands"), 1);
    open();
    const auto panels = window.window().findChildren<QWidget*>(QStringLiteral("manager-problem"));
    ASSERT_EQ(panels.size(), 1);
    // A single panel is not enough; it must also sit inside the tab whose load failed.
    EXPECT_TRUE(window.find(QStringLiteral("tab-brands"))->isAncestorOf(panels.front()));
    for (const char* list : {"categories", "units", "taxes"})
        EXPECT_TRUE(window.find(QLatin1String(list) + QStringLiteral("-rows"))) << list;

    showTab("brands");
    window.click(QStringLiteral("manager-problem-retry"));
    EXPECT_TRUE(waitFor([&] { return window.find(QStringLiteral("brands-rows")) != nullptr; }));
}

TEST_F(CatalogListsTest, ARefusedWriteShowsTheServersFirstMessageAndReloadsNothing)
{
    open();
    showTab("taxes");
    window.click(QStringLiteral("taxes-edit-tax-1"));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-rate"))->text(), QStringLiteral("16"));
    // Both fields are wrong on purpose, so the server has more than one error to report and the
    // form must choose the first.
    typeInto(QStringLiteral("form-name"), QStringLiteral(" "));
    typeInto(QStringLiteral("form-rate"), QStringLiteral("101"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("The name is required."); }))
        << "the first of the ordered field errors";
    QCoreApplication::processEvents();
    // Still the one read from opening: a refused write changes nothing, so no tab has a reason to
    // reload.
    for (const char* list : {"categories", "brands", "units", "taxes"})
        EXPECT_EQ(reads(list), 1) << list;
    EXPECT_EQ(catalogue.taxes[0]["name"], "VAT");
}

// Mended: an edit kept a raw pointer to its button while its form was open, and a delete
// confirmed from another tab meanwhile reloaded every tab and deleted it (a use after free
// under the sanitizers). Now the form holds every tab: the delete asks nothing and sends nothing.
TEST_F(CatalogListsTest, ADeletePressedWhileAFormIsOpenAsksAndSendsNothing)
{
    open();
    window.click(QStringLiteral("categories-edit-cat-1"));
    QDialog* form = topDialog();
    ASSERT_TRUE(form);
    // A button in another tab than the open form's, to show that the form holds the whole screen
    // and not just its own list.
    auto* other = window.find<QAbstractButton>(QStringLiteral("brands-delete-brand-1"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isEnabled());
    // click does nothing on a disabled button, so no question may open over the form.
    other->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), form) << "no question over the form";
    typeInto(QStringLiteral("form-name"), QStringLiteral("Pain"));
    press(QStringLiteral("form-save"));
    // The form itself must still work after the ignored press: its save goes out once and reloads
    // the lists.
    ASSERT_TRUE(waitFor([&] { return reads("categories") == 2; }));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(server.requestsTo(QStringLiteral("categories/cat-1")).size(), 1);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("brands/brand-1")).isEmpty());
    EXPECT_EQ(lists.brands.size(), 1u);
}

TEST_F(CatalogListsTest, AnIdWithASlashTravelsAsOneSegment)
{
    lists.brands = {{{"id", "a/b"}, {"name", "Odd"}}};
    open();
    showTab("brands");
    // Widget names carry the id as it is; only the request path encodes it.
    window.click(QStringLiteral("brands-delete-a/b"));
    press(QStringLiteral("confirm-yes"));
    // Unencoded, the path would read brands/a/b and have one segment too many, so the slash must
    // travel as %2F.
    ASSERT_TRUE(
        waitFor([&] { return !server.requestsTo(QStringLiteral("brands/a%2Fb")).isEmpty(); }));
    // The brand disappears only if the server turns the segment back into a/b and finds it.
    EXPECT_TRUE(waitFor([&] { return lists.brands.empty(); }));
}

} // namespace
} // namespace pos::test
