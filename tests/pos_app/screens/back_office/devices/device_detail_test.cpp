// A till's detail and the pairing code against the fake back office on loopback: what a device
// shows by its status, register and history, the changes and their reloads, one change at a
// time, the device found past the first page, and the pairing code's road.
#include "pos_app/screens/back_office/devices/device_detail_screen.h"
#include "pos_app/screens/back_office/devices/pairing_code.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/demo_devices.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_devices.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

namespace pos::test {
namespace {

// Used both as the default device's location and, in PairingCodeTest, as one of the stores to
// choose from. A register is offered to that device only when its location_id is this id, loc-1.
const Json mainStreet = {{"id", "loc-1"}, {"name", "Main Street"}};

// Lays `changes` over a complete active device, key by key. The string "(absent)" erases the key,
// which a null cannot do: {"last_seen_at", "(absent)"} leaves a row without that key, while
// {"os_version", nullptr} keeps the key with a null in it.
Json device(Json changes)
{
    Json row = {{"id", "d1"},
                {"name", "Front till"},
                {"status", "active"},
                {"location", mainStreet},
                {"register_id", "reg-1"},
                {"platform", "linux"},
                {"model", "T2"},
                {"os_version", "Debian 12"},
                {"app_version", "1.4.0"},
                {"last_seen_at", "2025-01-09T10:11:12.123Z"}};
    for (auto& [key, value] : changes.items()) {
        if (value.is_string() && value == "(absent)")
            row.erase(key);
        else
            row[key] = value;
    }
    return row;
}

// Opens the screen on device rows each test puts in `devices`. The tests change the device through
// the screen, wait in loaded() for the reload that follows, and then compare what is shown with
// what the server recorded.
class DeviceDetailTest : public KitTest {
protected:
    DeviceDetailTest()
    {
        signIn();
        // Only two of these can be picked for a device at loc-1: reg-2 is inactive and reg-3
        // belongs to loc-2. reg-4 carries no is_active at all and is still offered, so a missing
        // flag counts as active.
        devices.registers = {
            {{"id", "reg-1"},
             {"name", "Front counter"},
             {"location_id", "loc-1"},
             {"is_active", true}},
            {{"id", "reg-2"},
             {"name", "Old counter"},
             {"location_id", "loc-1"},
             {"is_active", false}},
            {{"id", "reg-3"}, {"name", "Warehouse desk"}, {"location_id", "loc-2"}},
            {{"id", "reg-4"}, {"name", "Back counter"}, {"location_id", "loc-1"}},
        };
    }

    // The screen before is deleted first, so that the lookups by object name can't find its
    // widgets. On the first call the pointer is null and the delete does nothing.
    void open(const QString& id = QStringLiteral("d1"))
    {
        delete screen;
        screen = show(new app::DeviceDetailScreen(providers, id));
    }
    // The content of a load, once the device list was asked for `deviceReads` times; what an
    // earlier load showed is gone by then.
    bool loaded(qsizetype deviceReads = 1)
    {
        // Both halves are needed after a change: the old content still shows until the reload
        // begins, and a request is counted before its answer is on the page. The count runs over
        // the whole test and takes each page read as one, so a first load waits for 1 and the
        // reload after one change for 2. After a second open() the default 1 is already met, and
        // the new screen's loader alone decides.
        const bool done = waitFor([&] {
            auto* loader = screen ? screen->findChild<app::ManagerLoaderBase*>() : nullptr;
            return server.requestsTo(QStringLiteral("devices")).size() >= deviceReads && loader &&
                loader->shown() == app::ManagerLoaderBase::Shown::content;
        });
        // Widgets given to deleteLater() stay findable by name until this event is delivered, so
        // without it a lookup could return the earlier load's picker or title.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    }
    QString shownText(const char* key)
    {
        // A text that isn't found reads "(none)", which keeps it apart from one that is there but
        // empty.
        return window.text(QString::fromLatin1(key)).value_or(QStringLiteral("(none)"));
    }
    QComboBox* picker() { return window.find<QComboBox>(QStringLiteral("device-register")); }
    QStringList pickerEntries()
    {
        QStringList entries;
        for (int i = 0; i < picker()->count(); ++i)
            entries << picker()->itemText(i);
        return entries;
    }
    QStringList historyTitles()
    {
        QStringList titles;
        // Rows are numbered from 1 and the first number without a title ends the list, so a device
        // without history gives an empty list.
        for (int i = 1; auto* title = window.find<app::ThemedText>(
                            QStringLiteral("device-history-%1-title").arg(i));
             ++i)
            titles << title->text();
        return titles;
    }
    void choose(int index)
    {
        // Setting the index in code doesn't emit activated(), which Qt keeps for a choice made by
        // the user, so it is emitted by hand. With the usual entries 0 is none, 1 the front
        // counter and 2 the back counter.
        picker()->setCurrentIndex(index);
        emit picker()->activated(index);
        QCoreApplication::processEvents();
    }
    // Filtered by method because the path alone doesn't tell a change from another request to the
    // same device. The latest change is the last in the list.
    QList<RecordedRequest> patches(const QString& path = QStringLiteral("devices/d1")) const
    {
        QList<RecordedRequest> sent;
        for (const RecordedRequest& request : server.requestsTo(path))
            if (request.method == "PATCH")
                sent.append(request);
        return sent;
    }

    FakeDevices devices{server, backOffice};
    // Becomes null by itself when the window deletes the screen, so open() can't delete it twice
    // and loaded() can test it.
    QPointer<app::DeviceDetailScreen> screen;
};

TEST_F(DeviceDetailTest, ADeviceShowsWhatItsStatusRegisterAndHistoryAllow)
{
    // `controls` stands for the picker and the rename button together. `statusButton` names
    // whichever of pause and resume shows, empty when neither does; `entries` and `chosen` are
    // compared only where there are controls.
    struct Case {
        const char* name;
        Json changes;
        bool controls;
        QString statusButton;
        QStringList entries;
        QString chosen;
        QString lastSeen;
        QString platform;
    };
    const QStringList ofMainStreet{l.none(), QStringLiteral("Front counter"),
                                   QStringLiteral("Back counter")};
    // Only a revoked device loses its controls. A status that is neither active nor revoked, even
    // the number 7, offers resume. A register the picker doesn't list, being inactive or
    // elsewhere, reads as none, and without a location none is the only entry. Facts that aren't
    // texts drop out with their separator: model 3 and a null os_version leave "linux · 1.4.0".
    const Case cases[] = {
        {"active", Json::object(), true, "device-pause", ofMainStreet, "Front counter",
         "2025-01-09 10:11:12", "linux · T2 · Debian 12 · 1.4.0"},
        {"revoked",
         {{"status", "revoked"}},
         false,
         "",
         {},
         "",
         "2025-01-09 10:11:12",
         "linux · T2 · Debian 12 · 1.4.0"},
        {"paused",
         {{"status", "inactive"}},
         true,
         "device-resume",
         ofMainStreet,
         "Front counter",
         "2025-01-09 10:11:12",
         "linux · T2 · Debian 12 · 1.4.0"},
        {"unknown status",
         {{"status", 7}},
         true,
         "device-resume",
         ofMainStreet,
         "Front counter",
         "2025-01-09 10:11:12",
         "linux · T2 · Debian 12 · 1.4.0"},
        {"register of another location",
         {{"register_id", "reg-3"}},
         true,
         "device-pause",
         ofMainStreet,
         l.none(),
         "2025-01-09 10:11:12",
         "linux · T2 · Debian 12 · 1.4.0"},
        {"inactive register",
         {{"register_id", "reg-2"}},
         true,
         "device-pause",
         ofMainStreet,
         l.none(),
         "2025-01-09 10:11:12",
         "linux · T2 · Debian 12 · 1.4.0"},
        {"never seen, facts not texts",
         {{"last_seen_at", "(absent)"}, {"model", 3}, {"os_version", nullptr}},
         true,
         "device-pause",
         ofMainStreet,
         "Front counter",
         "—",
         "linux · 1.4.0"},
        {"no location",
         {{"location", "(absent)"}},
         true,
         "device-pause",
         {l.none()},
         l.none(),
         "2025-01-09 10:11:12",
         "linux · T2 · Debian 12 · 1.4.0"},
    };
    // Set once for all the cases, so a revoked device must show its history too. The second action
    // has no label and is shown as the server wrote it; the third has no time and must still get a
    // row.
    devices.history["d1"] = {
        {{"action", "device.paired"}, {"at", "2025-01-02T09:00:00.5Z"}, {"actor", "Ann"}},
        {{"action", "device.lent_out"}, {"at", "2025-01-03T09:00:00Z"}},
        {{"action", "device.clock_changed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices.devices = Json::array({device(c.changes)});
        open();
        ASSERT_TRUE(loaded());
        EXPECT_EQ(shownText("device-name"), QStringLiteral("Front till"));
        EXPECT_EQ(shownText("device-platform"), c.platform);
        // The time is the server's own with the "T", the fraction and the "Z" taken off:
        // 2025-01-09T10:11:12.123Z becomes 2025-01-09 10:11:12. The isolation keeps its order
        // inside a right-to-left sentence.
        EXPECT_EQ(shownText("device-last-seen"), l.devLastSeen(app::ltrIsolated(c.lastSeen)));
        EXPECT_EQ(window.shown(QStringLiteral("device-register")), c.controls);
        EXPECT_EQ(window.shown(QStringLiteral("device-rename")), c.controls);
        EXPECT_EQ(window.shown(QStringLiteral("device-pause")), c.statusButton == "device-pause");
        EXPECT_EQ(window.shown(QStringLiteral("device-resume")), c.statusButton == "device-resume");
        if (c.controls) {
            EXPECT_EQ(pickerEntries(), c.entries);
            EXPECT_EQ(picker()->currentText(), c.chosen);
        }
        EXPECT_EQ(
            historyTitles(),
            (QStringList{l.devPaired(), QStringLiteral("device.lent_out"), l.devClockChanged()}));
        EXPECT_EQ(window.text(QStringLiteral("device-history-1-subtitle")),
                  app::ltrIsolated(QStringLiteral("2025-01-02 09:00:00")) + " · " +
                      app::nameIsolated(QStringLiteral("Ann")));
    }
}

TEST_F(DeviceDetailTest, ChoosingNoneSendsNullAndTheScreenLoadsTheNewRegister)
{
    devices.devices = Json::array({device(Json::object())});
    open();
    ASSERT_TRUE(loaded());
    choose(0);
    ASSERT_TRUE(loaded(2));
    ASSERT_EQ(patches().size(), 1);
    // None goes out as an explicit null; a body without the key would not say that the register is
    // to be cleared.
    EXPECT_EQ(patches()[0].jsonBody(), Json({{"register_id", nullptr}}));
    EXPECT_EQ(picker()->currentText(), l.none());
    // No history was set up for this device, so the one entry is the change just made, read back
    // by the reload.
    EXPECT_EQ(historyTitles(), QStringList{l.devUpdated()});

    choose(2);
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(picker()->currentText(), QStringLiteral("Back counter"));
    EXPECT_EQ(patches().back().jsonBody(), Json({{"register_id", "reg-4"}}));
}

// A second change started while one is written would race the first and reload over it.
TEST_F(DeviceDetailTest, WhileAChangeIsWrittenThePickerAndButtonsWait)
{
    devices.devices = Json::array({device(Json::object())});
    open();
    ASSERT_TRUE(loaded());
    // A held answer leaves the PATCH under way until releaseHeld(), which gives the checks between
    // a steady state to look at.
    FakeAnswer held = FakeAnswer::json(200, {{"data", Json::object()}});
    held.held();
    server.fault(held, QStringLiteral("devices/d1"), 1);
    choose(0);
    ASSERT_TRUE(waitFor([&] { return patches().size() == 1; }));
    EXPECT_FALSE(picker()->isEnabled());
    EXPECT_FALSE(window.enabled(QStringLiteral("device-rename")));
    EXPECT_FALSE(window.enabled(QStringLiteral("device-pause")));
    server.releaseHeld();
    // The controls are checked again only after the second list read, on the picker of the
    // reloaded page.
    ASSERT_TRUE(loaded(2));
    EXPECT_TRUE(picker()->isEnabled());
}

// A failed change may have been made all the same (its answer lost on the way back): the page
// loads again and shows the register the server holds, never the one it showed before.
TEST_F(DeviceDetailTest, AFailedChangeIsToldAndThePageShowsWhatTheServerHolds)
{
    devices.devices = Json::array({device(Json::object())});
    open();
    ASSERT_TRUE(loaded());
    // The refusal takes the place of the real route once, so the server still holds reg-1. The
    // picker stands on none after the choice, and only the reload can bring "Front counter" back.
    server.fault(fieldError("register_id", "The selected register is invalid."),
                 QStringLiteral("devices/d1"), 1);
    choose(0);
    ASSERT_TRUE(
        waitFor([&] { return snack() == QStringLiteral("The selected register is invalid."); }));
    ASSERT_TRUE(loaded(2));
    EXPECT_EQ(picker()->currentText(), QStringLiteral("Front counter"));
    EXPECT_TRUE(picker()->isEnabled());

    // The server makes the change, and its answer is lost.
    const auto route = server.route("PATCH", QStringLiteral("devices/*"));
    ASSERT_TRUE(route);
    // The route is fetched before it is replaced, and kept by value: the new handler calls it to
    // store reg-4, drops its answer and returns a 502. Fetched afterwards, it would be this
    // handler calling itself.
    server.on("PATCH", QStringLiteral("devices/*"), [route](const RecordedRequest& request) {
        route(request);
        return FakeAnswer::error(502, "bad_gateway");
    });
    choose(2);
    // The third read: one for opening, one after the refusal and one after the lost answer.
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(picker()->currentText(), QStringLiteral("Back counter"));
}

TEST_F(DeviceDetailTest, ADeviceBeyondTheFirstPageIsFoundAndOneNoPageListsFails)
{
    // At 200 a page, 250 devices make two pages and dev-230 is the 30th on the second, so it is
    // found after exactly two reads.
    for (int i = 1; i <= 250; ++i)
        devices.devices.push_back(
            device({{"id", "dev-" + std::to_string(i)}, {"name", "Till " + std::to_string(i)}}));
    open(QStringLiteral("dev-230"));
    ASSERT_TRUE(loaded(2));
    EXPECT_EQ(shownText("device-name"), QStringLiteral("Till 230"));
    const auto asked = server.requestsTo(QStringLiteral("devices"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].queryItem(QStringLiteral("per_page")), QStringLiteral("200"));
    EXPECT_EQ(asked[1].queryItem(QStringLiteral("page")), QStringLiteral("2"));

    open(QStringLiteral("dev-999"));
    ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("manager-problem")); }));
    // The two reads for dev-230 and two more for dev-999: the search ends with the last page
    // instead of asking for a third.
    EXPECT_EQ(server.requestsTo(QStringLiteral("devices")).size(), 4);
    EXPECT_FALSE(window.find(QStringLiteral("device-name")));
}

// The device's id is one path segment however it is written.
TEST_F(DeviceDetailTest, AnIdWithASlashStaysOneSegment)
{
    devices.devices = Json::array({device({{"id", "till/2"}})});
    // The fake keys its history by the plain id, so the title below appears only if the escaped
    // path is read back as till/2.
    devices.history["till/2"] = {{{"action", "device.paired"}}};
    open(QStringLiteral("till/2"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(historyTitles(), QStringList{l.devPaired()});
    window.click(QStringLiteral("device-pause"));
    ASSERT_TRUE(waitFor([&] {
        return server.requestsTo(QStringLiteral("devices/till%2F2/deactivate")).size() == 1;
    }));
}

TEST_F(DeviceDetailTest, ASeededTillIsRenamedAndPausedAndItsHistorySaysSo)
{
    backOffice.managers[0].email = "manager@corner.test";
    seedDemoDevices(backOffice, devices);
    open(QStringLiteral("dev-front"));
    ASSERT_TRUE(loaded());
    // Counted rather than written down, so the test doesn't depend on how much history the seed
    // gives this till; only the entries after it are compared.
    const qsizetype before = historyTitles().size();

    window.click(QStringLiteral("device-rename"));
    ASSERT_TRUE(inDialog(QStringLiteral("form-name")));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(),
              QStringLiteral("Front till"));
    // The spaces around the name are typed on purpose: the page must show it trimmed.
    typeInto(QStringLiteral("form-name"), QStringLiteral(" Counter 1 "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(loaded(2));
    EXPECT_EQ(shownText("device-name"), QStringLiteral("Counter 1"));

    window.click(QStringLiteral("device-pause"));
    ASSERT_TRUE(loaded(3));
    EXPECT_TRUE(window.shown(QStringLiteral("device-resume")));
    const QStringList titles = historyTitles();
    ASSERT_EQ(titles.size(), before + 2);
    EXPECT_EQ(titles.mid(before), (QStringList{l.devUpdated(), l.devPaused()}));
    // A paused till is "inactive" on the server, the same status the table above expects a resume
    // button for.
    EXPECT_EQ(devices.devices[0]["status"], "inactive");
}

// The server says what a name must be, so an empty one is sent as it is.
TEST_F(DeviceDetailTest, AnEmptyNameIsSentForTheServerToJudge)
{
    devices.devices = Json::array({device(Json::object())});
    open();
    ASSERT_TRUE(loaded());
    window.click(QStringLiteral("device-rename"));
    typeInto(QStringLiteral("form-name"), QStringLiteral("   "));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("The name field is required."); }));
    // Three spaces are trimmed to an empty string before sending, and the request still goes out.
    // The refusal is shown in the server's words and the page keeps the old name.
    EXPECT_EQ(patches().back().jsonBody(), Json({{"name", ""}}));
    EXPECT_EQ(shownText("device-name"), QStringLiteral("Front till"));
}

// Runs showPairingCode() as a coroutine beside the test, which answers its dialogs. `done` on the
// returned object tells when the road has come to its end, by whichever way.
class PairingCodeTest : public DeviceDetailTest {
protected:
    // The slash in "a/b" makes the tests check that a location id is escaped in the path. Neither
    // location has is_active or type, and both must still count as open stores.
    PairingCodeTest() { catalogue.locations = {{{"id", "a/b"}, {"name", "Harbour"}}, mainStreet}; }
    std::shared_ptr<Pending<bool>> start()
    {
        auto* caller = show(new QWidget);
        // The lambda takes its values as parameters and captures nothing: parameters are kept in
        // the coroutine's frame, while captures would go with the temporary lambda at the end of
        // this statement, with the coroutine still waiting.
        return started([](QWidget* from, app::Providers& providers) -> QCoro::Task<bool> {
            co_await app::showPairingCode(from, providers,
                                          *new app::ScreenWrite(from, providers, {}));
            co_return true;
        }(caller, providers));
    }
    // Matches the end of the path, so a code asked for any location is counted.
    qsizetype codeRequests() const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path.endsWith(QLatin1String("device-pairing-codes")) ? 1 : 0;
        return count;
    }

    FakeCatalogue catalogue{server, backOffice};
};

TEST_F(PairingCodeTest, ADismissedChoiceSendsNothing)
{
    auto road = start();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("choose-cancel")); }));
    press(QStringLiteral("choose-cancel"));
    // The road must have ended before the count means anything; a request sent later would
    // otherwise be missed.
    ASSERT_TRUE(waitFor([&] { return road->done; }));
    EXPECT_EQ(codeRequests(), 0);
}

TEST_F(PairingCodeTest, OnlyAnOpenStoreIsOffered)
{
    catalogue.locations.push_back({{"id", "closed"}, {"name", "Old town"}, {"is_active", false}});
    catalogue.locations.push_back({{"id", "depot"}, {"name", "Depot"}, {"type", "warehouse"}});
    auto road = start();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("choose-a/b")); }));
    EXPECT_TRUE(inDialog(QStringLiteral("choose-loc-1")));
    EXPECT_FALSE(inDialog(QStringLiteral("choose-closed"))) << "a closed store sells nothing";
    EXPECT_FALSE(inDialog(QStringLiteral("choose-depot"))) << "a warehouse has no till";
    // The choice is closed so that the coroutine ends before the fixture it refers to is torn
    // down.
    press(QStringLiteral("choose-cancel"));
    ASSERT_TRUE(waitFor([&] { return road->done; }));
}

TEST_F(PairingCodeTest, TheCodeOfTheChosenLocationShowsLeftToRightInArabic)
{
    // As the program runs in Arabic: the whole application right to left.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The direction belongs to the whole application, and a failed ASSERT returns early; the guard
    // puts it back either way, so later tests don't run right to left.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    auto road = start();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("choose-a/b")); }));
    press(QStringLiteral("choose-a/b"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("pairing-code")); }));
    // The id is escaped in the path, a%2Fb, and reaches the server's record as a/b again.
    EXPECT_EQ(server.requestsTo(QStringLiteral("locations/a%2Fb/device-pairing-codes")).size(), 1);
    EXPECT_EQ(devices.pairingCodes[0]["location_id"], "a/b");
    auto* code = inDialog<QLabel>(QStringLiteral("pairing-code"));
    EXPECT_EQ(code->text(), QString::fromStdString(devices.pairingCodes[0]["code"]));
    EXPECT_EQ(code->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(code->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(topDialog()->isRightToLeft()) << "the dialog itself keeps the page's direction";
    press(QStringLiteral("pairing-confirm"));
    ASSERT_TRUE(waitFor([&] { return road->done; }));
}

TEST_F(PairingCodeTest, AFailedCodeIsToldAndACallerGoneStopsTheRoad)
{
    server.fault(FakeAnswer::error(403, "forbidden"),
                 QStringLiteral("locations/loc-1/device-pairing-codes"), 1);
    auto road = start();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("choose-loc-1")); }));
    press(QStringLiteral("choose-loc-1"));
    // A refused code still lets the coroutine run to its end: the person gets a message and no
    // code dialog opens.
    ASSERT_TRUE(waitFor([&] { return road->done; }));
    EXPECT_FALSE(snack().isEmpty());
    EXPECT_FALSE(inDialog(QStringLiteral("pairing-code")));

    // The first road has already read the locations, so the second one's read is recognised as one
    // more than this.
    const qsizetype asked = server.requestsTo(QStringLiteral("locations")).size();
    FakeAnswer held = FakeAnswer::json(200, {{"data", Json::array()}});
    held.held();
    server.fault(held, QStringLiteral("locations"), 1);
    // Written out instead of calling start(), because the test needs the caller itself to delete
    // it.
    auto* caller = show(new QWidget);
    auto gone = started([](QWidget* from, app::Providers& providers) -> QCoro::Task<bool> {
        co_await app::showPairingCode(from, providers, *new app::ScreenWrite(from, providers, {}));
        co_return true;
    }(caller, providers));
    ASSERT_TRUE(waitFor(
        [&] { return server.requestsTo(QStringLiteral("locations")).size() == asked + 1; }));
    // The order matters: the caller goes while the road waits for the locations, and only then is
    // the answer let through, so the coroutine resumes with its screen gone. It must then finish
    // without opening a dialog.
    delete caller;
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return gone->done; }));
    EXPECT_FALSE(topDialog()) << "no choice over a screen that has gone";
}

} // namespace
} // namespace pos::test
