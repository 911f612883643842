// The location and supplier drop-downs of the stock screens against the fake server: read to its
// end a list offers every row without a word; cut at the last page read, each says so.
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "pos_app/screens/back_office/stock/stock_adjust_screen.h"
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"
#include "tests/pos_app/screens/back_office/cut_short_note.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"
#include "tests/support/endless_pages.h"

#include <QComboBox>
#include <QDialog>

#include <functional>

namespace pos::test {
namespace {

// Runs a table of location and supplier choosers twice through one helper, which opens the screen,
// checks that a given entry is offered and returns the note standing beside the box. The first
// pass uses the fixture's own rows and wants an empty note. The second pass comes after the server
// has been told to serve locations and suppliers without end, and wants the note naming the page
// limit. The order matters, because the endless answers stay in place for the rest of the test.
class StockChoosersTest : public StockLevelsTest {};

TEST_F(StockChoosersTest, AChooserCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    using Case = ChooserCase;
    // Builds an opener that shows the screen and waits until the named widget is there. The opener
    // captures form and screen by value because both are parameters of this call and would be gone
    // by the time a case runs it.
    const auto page = [&](const char* form, std::function<QWidget*()> screen) {
        return [this, form, screen] {
            open(screen());
            EXPECT_TRUE(waitFor([&] { return window.find(QString::fromLatin1(form)); }));
        };
    };
    const auto transfer =
        page("new-transfer-form", [&] { return new app::NewTransferScreen(providers); });
    const auto delivery =
        page("receive-form", [&] { return new app::ReceiveDeliveryScreen(providers); });
    const Case cases[] = {
        {"transfer from", QStringLiteral("transfer-from"), QStringLiteral("loc-1"), transfer},
        {"transfer to", QStringLiteral("transfer-to"), QStringLiteral("loc-2"), transfer},
        {"delivery supplier", QStringLiteral("receive-supplier"), QStringLiteral("sup-1"),
         delivery},
        {"delivery location", QStringLiteral("receive-location"), QStringLiteral("loc-1"),
         delivery},
        {"adjustment", QStringLiteral("adjust-location"), QStringLiteral("loc-1"),
         page("adjust-form", [&] { return new app::StockAdjustScreen(providers); })},
        {"levels filter", QStringLiteral("levels-location"), QStringLiteral("loc-1"),
         page("levels-location", [&] { return new app::StockLevelsScreen(providers); })},
        {"new count", QStringLiteral("count-location"), QStringLiteral("loc-1"),
         [&] {
             open(new app::StockCountsScreen(providers));
             EXPECT_TRUE(waitFor([&] { return window.enabled(QStringLiteral("count-new")); }));
             window.click(QStringLiteral("count-new"));
             EXPECT_TRUE(waitFor([] { return inDialog(QStringLiteral("count-location")); }));
         }},
    };
    // The note shown with the chooser once it offers `entry`; empty when there is none.
    const auto noteWith = [&](const Case& c, const QString& entry) -> QString {
        c.open();
        QComboBox* box = inDialog<QComboBox>(c.box);
        if (!box)
            box = window.find<QComboBox>(c.box);
        // EXPECT rather than ASSERT, since a lambda that returns a QString cannot use ASSERT's
        // bare return.
        EXPECT_TRUE(box && box->findData(entry) >= 0);
        const QString note = noteBeside(box);
        // The new count case leaves its start dialog open, so it is closed here before the next
        // case opens its own screen.
        if (QDialog* dialog = topDialog())
            dialog->reject();
        return note;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, c.first), QString()) << "read to its end";
    }

    // The page number goes into the id, so each page brings one row that can be told from the
    // others and finding an id proves that its page was read.
    serveEndlessPages(server, QStringLiteral("locations"), [](int page) -> Json {
        return {{"id", "p-" + std::to_string(page)},
                {"name", "Place"},
                {"type", "store"},
                {"is_active", true}};
    });
    serveEndlessPages(server, QStringLiteral("suppliers"), [](int page) -> Json {
        return {{"id", "p-" + std::to_string(page)}, {"name", "Party"}};
    });
    // The id of the row on the last page the app reads; offering it shows that the rows before the
    // cut are kept, not dropped.
    const QString last = QStringLiteral("p-") + QString::number(app::ManagerApi::maxPages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, last), l.firstPageOnly(app::ManagerApi::maxPages));
    }
}

} // namespace
} // namespace pos::test
