// The stores and devices screens against the fake back office on loopback: which stores are
// listed and who may add one, the names sent, which devices show what, the removal and its
// confirmation, the detail page and the reload when it closes.
#include "pos_app/screens/back_office/devices/device_detail_screen.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/reports/sales_reports_screen.h"
#include "pos_app/screens/back_office/settings/registers_screen.h"
#include "pos_app/screens/back_office/stores/devices_screen.h"
#include "pos_app/screens/back_office/stores/stores_screen.h"
#include "pos_app/screens/back_office/team/team_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/team/team_fixture.h"
#include "tests/support/endless_pages.h"

#include <QComboBox>

namespace pos::test {
namespace {

// Seeds the store list in its constructor, before a test signs in or opens a screen, so each test
// can count on the ids A, B, old and wh. DevicesTest builds on it for the devices screen.
class StoresTest : public TeamTest {
protected:
    StoresTest() { seedLocations(); }
    // Takes the object name of a row and reads the label named after it: "store-old" leads to
    // "store-old-subtitle". The device rows follow the same naming, so the devices tests use it
    // too.
    QString subtitleOf(const char* row)
    {
        return textOf(QString::fromLatin1(row) + QStringLiteral("-subtitle"));
    }
};

TEST_F(StoresTest, StoresAreListedWithTheClosedOnesMarkedAndOnlyAnOwnerMayAddOne)
{
    struct Case {
        std::vector<std::string> roles;
        bool add;
    };
    // The third case holds the owner role, but in second place, and gets no add button: the first
    // role in the list decides, not whether owner appears somewhere.
    const Case cases[] = {{{"owner"}, true}, {{"manager"}, false}, {{"manager", "owner"}, false}};
    for (const Case& c : cases) {
        // The number of roles goes into the trace because two cases begin with manager: "manager
        // of 1" and "manager of 2".
        SCOPED_TRACE(c.roles.front() + " of " + std::to_string(c.roles.size()));
        signInAs(c.roles);
        open(new app::StoresScreen(providers));
        ASSERT_TRUE(loaded(QStringLiteral("locations")));
        EXPECT_EQ(shown(QStringLiteral("stores-add")), c.add);
        EXPECT_TRUE(shown(QStringLiteral("store-A")));
        EXPECT_TRUE(shown(QStringLiteral("store-B"))) << "no type is a store";
        EXPECT_FALSE(shown(QStringLiteral("store-wh")));
        EXPECT_EQ(subtitleOf("store-old"), l.storeInactive());
        // QString() equals an empty string in Qt, so an open store carries no status text, while
        // the closed one above is marked.
        EXPECT_EQ(subtitleOf("store-B"), QString());
    }
    // No screen is opened from here on: the one from the last case stays and has to react to the
    // change of session. The button was already hidden for that case, so it is the switch to owner
    // that shows it reacting.
    signInAs({"manager"});
    EXPECT_FALSE(shown(QStringLiteral("stores-add")));
    signInAs({"owner"});
    EXPECT_TRUE(shown(QStringLiteral("stores-add"))) << "the button follows the session";
}

TEST_F(StoresTest, AStoreNameIsSentTrimmedOnlyWhenItHasTwoCharacters)
{
    signInAs({"owner"});
    open(new app::StoresScreen(providers));
    ASSERT_TRUE(loaded(QStringLiteral("locations")));
    struct Case {
        QString typed;
        Json sent; // null: nothing
    };
    // The length counts after trimming: " b " is three characters as typed but one once trimmed,
    // so nothing is sent, while "  Harbour  " goes out as "Harbour".
    const Case cases[] = {
        {QStringLiteral("a"), nullptr},
        {QStringLiteral("   "), nullptr},
        {QStringLiteral(" b "), nullptr},
        {QStringLiteral("  Harbour  "), "Harbour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The cases share one screen and one server, so each measures against the number of POSTs
        // already made.
        const std::size_t before = sent("POST", QStringLiteral("locations")).size();
        click(QStringLiteral("stores-add"));
        ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("store-name")) != nullptr; }));
        EXPECT_EQ(QApplication::focusWidget(), inDialog(QStringLiteral("store-name")));
        fill(QStringLiteral("store-name"), c.typed);
        press(QStringLiteral("store-save"));
        if (c.sent.is_null()) {
            // Lets queued events run first, so that a request started by the save has a chance to
            // show up before the count is compared.
            QCoreApplication::processEvents();
            EXPECT_EQ(sent("POST", QStringLiteral("locations")).size(), before);
            // The next case clicks this same button, so it has to be enabled again before the loop
            // goes on.
            EXPECT_TRUE(waitFor([&] { return enabled(QStringLiteral("stores-add")); }));
            continue;
        }
        ASSERT_TRUE(
            waitFor([&] { return sent("POST", QStringLiteral("locations")).size() > before; }));
        EXPECT_EQ(sent("POST", QStringLiteral("locations")).back(),
                  (Json{{"type", "store"}, {"name", c.sent}}));
        // One read from opening the screen and one after the save. Only the last case sends
        // anything, so the total is two; another sending case would raise it.
        ASSERT_TRUE(loaded(QStringLiteral("locations"), 2));
    }
}

TEST_F(StoresTest, AddingAStoreHoldsTheButtonAndARefusalSaysWhy)
{
    signInAs({"owner"});
    open(new app::StoresScreen(providers));
    ASSERT_TRUE(loaded(QStringLiteral("locations")));
    // Keeps the answer to the POST back until releaseHeld(), which leaves time to look at the
    // button while the request is under way. It has to be set before the save is pressed.
    holdFrom("POST", QStringLiteral("locations"));
    click(QStringLiteral("stores-add"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("store-name")) != nullptr; }));
    fill(QStringLiteral("store-name"), QStringLiteral("Harbour"));
    press(QStringLiteral("store-save"));
    ASSERT_TRUE(waitFor([&] { return count("POST", QStringLiteral("locations")) == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("stores-add")));
    server.releaseHeld();
    EXPECT_TRUE(waitFor([&] { return enabled(QStringLiteral("stores-add")); }));
    // The second GET is the list loaded again after the save. Waiting for it also keeps that read
    // clear of the fault set next, which names a path but no method.
    EXPECT_TRUE(waitFor([&] { return count("GET", QStringLiteral("locations")) == 2; }));

    server.fault(pos::test::fieldError("name", "A store of that name exists."),
                 QStringLiteral("locations"), 1);
    click(QStringLiteral("stores-add"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("store-name")) != nullptr; }));
    fill(QStringLiteral("store-name"), QStringLiteral("Harbour"));
    press(QStringLiteral("store-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("A store of that name exists."); }))
        << snack().toStdString();
}

TEST_F(StoresTest, AWholeListCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    signInAs({"owner"});
    struct Case {
        const char* name;
        QString path;
        // A function rather than a widget, because each case opens its screen twice and needs a
        // new one the second time.
        std::function<QWidget*()> screen;
    };
    const Case cases[] = {
        {"team", QStringLiteral("staff"), [&] { return new app::TeamScreen(providers); }},
        {"devices", QStringLiteral("devices"), [&] { return new app::DevicesScreen(providers); }},
        {"stores", QStringLiteral("locations"), [&] { return new app::StoresScreen(providers); }},
    };
    const QString note = QStringLiteral("first-page-note");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.screen());
        ASSERT_TRUE(loaded(c.path));
        EXPECT_FALSE(shown(note)) << "read to its end";

        // Replaces the normal answer for this path only. Each case has a path of its own, so the
        // next one still starts with a list that ends.
        serveEndlessPages(server, c.path, [](int page) -> Json {
            return {{"id", "r-" + std::to_string(page)}, {"name", "Row"}};
        });
        // Counts the reads made so far, so that the wait below asks for exactly maxPages more: the
        // reader has to go up to its limit, not stop at the first page.
        const qsizetype before = count("GET", c.path);
        open(c.screen());
        ASSERT_TRUE(loaded(c.path, before + app::ManagerApi::maxPages));
        EXPECT_EQ(textOf(note), l.firstPageOnly(app::ManagerApi::maxPages));
    }
}

TEST_F(StoresTest, AChooserOfStoresCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    signInAs({"owner"});
    // A chooser in a dialog opened by `opener`, or (no opener) a filter on the screen itself.
    struct Case {
        const char* name;
        std::function<QWidget*()> screen;
        QString opener;
    };
    const Case cases[] = {
        {"add a till", [&] { return new app::DevicesScreen(providers); },
         QStringLiteral("device-pairing-code")},
        {"new register", [&] { return new app::RegistersScreen(providers); },
         QStringLiteral("register-add")},
        {"sales report", [&] { return new app::SalesReportsScreen(providers); }, QString()},
    };
    const QString note = QStringLiteral("first-page-note");
    // The note shown with the chooser once it offers `entry`; empty when there is none.
    const auto noteWith = [&](const Case& c, const QString& entry) -> QString {
        open(c.screen());
        if (c.opener.isEmpty()) {
            EXPECT_TRUE(waitFor([&] {
                // findData() gives -1 for an entry the box does not have. Waiting for the entry
                // and not just for the box means the note is read after the stores have arrived.
                auto* box = shownOne<QComboBox>(QStringLiteral("filter-location"));
                return box && box->findData(entry) >= 0;
            }));
            return textOf(note);
        }
        EXPECT_TRUE(waitFor([&] { return shown(c.opener); }));
        click(c.opener);
        EXPECT_TRUE(waitFor([&] { return inDialog(QStringLiteral("choose-") + entry); }));
        auto* shownNote = inDialog<app::ThemedText>(note);
        // A missing note becomes an empty string, so both kinds of chooser compare alike. The text
        // is copied before the cancel below closes the dialog that holds the label.
        const QString text = shownNote ? shownNote->text() : QString();
        press(QStringLiteral("choose-cancel"));
        return text;
    };
    // All three choosers read the same path, so every case runs against the normal list before the
    // endless pages replace it for the rest of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, QStringLiteral("A")), QString()) << "read to its end";
    }

    // Every page answers one store and says a thousand follow: the reader stops at its limit.
    serveEndlessPages(server, QStringLiteral("locations"), [](int page) -> Json {
        return {{"id", "s" + std::to_string(page)},
                {"name", "Store"},
                {"type", "store"},
                {"is_active", true}};
    });
    // Each page carries one store named after its number, so this is the row of the last page
    // read. Once the chooser offers it, the pages before the limit have been read and the note can
    // be judged.
    const QString last = QStringLiteral("s") + QString::number(app::ManagerApi::maxPages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, last), l.firstPageOnly(app::ManagerApi::maxPages));
    }
}

TEST_F(StoresTest, ListsThatDoNotReadShowTheProblemPanel)
{
    signInAs({"owner"});
    // The name is a number here and missing from the device below. One row that cannot be read is
    // enough for the problem panel in place of a list.
    catalogue.locations = Json::array({{{"id", "A"}, {"name", 7}}});
    open(new app::StoresScreen(providers));
    EXPECT_TRUE(problemShown());
    devices.devices = Json::array({{{"id", "d1"}}});
    open(new app::DevicesScreen(providers));
    EXPECT_TRUE(problemShown());
    // A list that is no list is no empty list either, with the meta of a page or without.
    for (const Json& meta : {Json(), Json{{"current_page", 1}, {"last_page", 1}}}) {
        SCOPED_TRACE(meta.dump());
        // The handler stays with the server after this pass of the loop, so it holds its own copy
        // of meta. With a null meta the answer is just the data, a string where a list belongs.
        server.on("GET", QStringLiteral("devices"), [meta](const RecordedRequest&) {
            Json answer = {{"data", "d1"}};
            if (!meta.is_null())
                answer["meta"] = meta;
            return FakeAnswer::json(200, answer);
        });
        open(new app::DevicesScreen(providers));
        EXPECT_TRUE(problemShown());
        // The list widget must be hidden as well, or an unreadable answer would look like a store
        // without devices.
        EXPECT_FALSE(shown(QStringLiteral("devices")));
    }
}

// Signs in as a manager and supplies one device for each status, plus d4, which has neither a
// status nor a store. Tests that need another list replace devices.devices before opening the
// screen.
class DevicesTest : public StoresTest {
protected:
    // Builds the expected subtitle with RowList's own joining function, so the tests do not depend
    // on which separator stands between store and status.
    static QString inMain(const QString& status)
    {
        return app::RowList::shownFacts({QStringLiteral("Main"), status});
    }
    DevicesTest()
    {
        signInAs({"manager"});
        devices.devices = {
            {{"id", "d1"},
             {"name", "Front till"},
             {"status", "active"},
             {"location", {{"id", "A"}, {"name", "Main"}}}},
            {{"id", "d2"},
             {"name", "Tablet"},
             {"status", "inactive"},
             {"location", {{"id", "A"}, {"name", "Main"}}}},
            {{"id", "d3"},
             {"name", "Old handheld"},
             {"status", "revoked"},
             {"location", {{"id", "A"}, {"name", "Main"}}}},
            {{"id", "d4"}, {"name", "Laptop"}},
        };
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // and fails at its own checks.
    void openDevices()
    {
        open(new app::DevicesScreen(providers));
        ASSERT_TRUE(loaded(QStringLiteral("devices")));
    }
};

TEST_F(DevicesTest, EachDeviceShowsItsStoreAndStatusAndOnlyALiveOneCanBeRemoved)
{
    openDevices();
    struct Case {
        const char* row;
        QString subtitle;
        bool removable;
    };
    // d4 sends no status and counts as active, so it can be removed. Of the four only the revoked
    // one has no remove button.
    const Case cases[] = {
        {"device-d1", inMain(l.deviceActiveLabel()), true},
        {"device-d2", inMain(l.deviceInactiveLabel()), true},
        {"device-d3", inMain(l.deviceRevokedLabel()), false},
        {"device-d4", l.deviceActiveLabel(), true}, // no store: no separator before the status
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(subtitleOf(c.row), c.subtitle);
        // mid(7) cuts off "device-", so "device-d1" gives "d1" and the button looked for is
        // "revoke-d1".
        EXPECT_EQ(shown(QStringLiteral("revoke-") + QString::fromLatin1(c.row).mid(7)),
                  c.removable);
    }
    EXPECT_TRUE(shown(QStringLiteral("device-pairing-code")));

    // With no devices at all the row for adding a till must remain, since a first till is added
    // from there.
    devices.devices = Json::array();
    openDevices();
    EXPECT_TRUE(shown(QStringLiteral("device-pairing-code")));
    EXPECT_FALSE(shown(QStringLiteral("device-d1")));
}

TEST_F(DevicesTest, AddATillIsHeldWhileItRunsSoASecondPressAsksForNoSecondCode)
{
    openDevices();
    // The pattern covers the pairing code request below a store. The GET that fills the chooser is
    // not held, so the stores can still be listed.
    holdFrom("POST", QStringLiteral("locations/*"));
    const QString addTill = QStringLiteral("device-pairing-code");
    click(addTill);
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("choose-A")) != nullptr; }));
    auto* row = shownOne<QAbstractButton>(addTill);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isEnabled()) << "held while its chooser is open";
    // Qt ignores click() on a disabled button, so this press and the one after the choice must
    // have no effect. The counts at the end confirm it.
    row->click();
    press(QStringLiteral("choose-A"));
    const QString codes = QStringLiteral("locations/A/device-pairing-codes");
    ASSERT_TRUE(waitFor([&] { return count("POST", codes) == 1; }));
    row->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(row->isEnabled()) << "held while the code is made";
    EXPECT_EQ(topDialog(), nullptr) << "a second press opens no second chooser";
    server.releaseHeld();
    // The button stays held until the dialog with the code is confirmed, not just until the server
    // has answered.
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("pairing-confirm")) != nullptr; }));
    press(QStringLiteral("pairing-confirm"));
    ASSERT_TRUE(waitFor([&] { return enabled(addTill); }));
    EXPECT_EQ(count("POST", codes), 1);
    // The stores were read once, for the one chooser that opened.
    EXPECT_EQ(count("GET", QStringLiteral("locations")), 1);
}

TEST_F(DevicesTest, RemovingADeviceAsksFirstHoldsItsButtonAndShowsItRemoved)
{
    openDevices();
    click(QStringLiteral("revoke-d1"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-cancel")) != nullptr; }));
    // Cancelling must send nothing and give the button back, as the same button is pressed again
    // below.
    press(QStringLiteral("confirm-cancel"));
    QCoreApplication::processEvents();
    EXPECT_EQ(count("DELETE", QStringLiteral("devices/d1")), 0);
    EXPECT_TRUE(waitFor([&] { return enabled(QStringLiteral("revoke-d1")); }));

    holdFrom("DELETE", QStringLiteral("devices/*"));
    click(QStringLiteral("revoke-d1"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return count("DELETE", QStringLiteral("devices/d1")) == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("revoke-d1")));
    server.releaseHeld();
    // The row stays in the list with its new status and loses its remove button, just as d3 is
    // shown from the start.
    ASSERT_TRUE(waitFor([&] { return subtitleOf("device-d1") == inMain(l.deviceRevokedLabel()); }));
    EXPECT_FALSE(shown(QStringLiteral("revoke-d1")));

    server.fault(FakeAnswer::drop(), QStringLiteral("devices/d2"));
    click(QStringLiteral("revoke-d2"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("confirm-yes")) != nullptr; }));
    press(QStringLiteral("confirm-yes"));
    // Sent, then the connection lost: the server may hold it, so the list is loaded again.
    ASSERT_TRUE(waitFor([&] { return snack() == l.managerMaybeRecorded(); }))
        << snack().toStdString();
}

TEST_F(DevicesTest, ARemovedDeviceStillOpensItsDetailAndClosingItLoadsTheListAgain)
{
    openDevices();
    click(QStringLiteral("device-d3"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 2; }));
    EXPECT_TRUE(qobject_cast<app::DeviceDetailScreen*>(stack->top()));
    // Counted only once the detail page is open, so a read above this number comes from going
    // back.
    const qsizetype reads = count("GET", QStringLiteral("devices"));
    stack->back();
    ASSERT_TRUE(waitFor([&] { return count("GET", QStringLiteral("devices")) > reads; }));
    EXPECT_TRUE(loaded(QStringLiteral("devices")));
}

} // namespace
} // namespace pos::test
