// The settings and device calls against the fakes on loopback: what each sends, in the server's
// key order, what their records make of what the server sends, and of a hostile answer.
#include "pos_app/manager/devices_client.h"
#include "pos_app/manager/settings_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace pos::test {
namespace {

namespace settings_api = app::settings_api;
namespace devices_api = app::devices_api;
using app::DeviceStatus;

// Seeds the fakes with one plain and one awkward record of a kind, and the tests check both what
// is sent and what is read back.
class SettingsClientTest : public SignedInManager {
protected:
    SettingsClientTest()
    {
        // The slash in "loc/1" shows whether ids are escaped in a path. The second location has a
        // number for its code, which the record must leave out.
        catalogue.locations = {
            {{"id", "loc/1"}, {"name", "Main"}, {"phone", "555"}},
            {{"id", "loc-2"}, {"name", "Back"}, {"code", 7}, {"is_active", false}}};
        // The first register has neither "is_active" nor an activation, the second has both, the
        // latter null, so missing and null can each be checked.
        devices.registers = {
            {{"id", "r-1"}, {"name", "Front"}, {"location_id", "loc/1"}, {"receipt_prefix", "F"}},
            {{"id", "r-2"}, {"name", "Old"}, {"is_active", false}, {"activation", nullptr}}};
        // The status is one the client has no name for, and the platform is a number where a text
        // is expected.
        devices.devices = {{{"id", "d/1"},
                            {"name", "Till"},
                            {"status", "paused_by_head_office"},
                            {"location", {{"id", "loc/1"}}},
                            {"register_id", "r-1"},
                            {"model", "T2"},
                            {"platform", 4}}};
    }

    // Must stay above the settings fake, which is built from it: members are constructed in the
    // order they are declared. Both exist by the time the constructor's body fills in the records.
    FakeCatalogue catalogue{server, backOffice};
    FakeSettings settings{server, backOffice, catalogue};
};

TEST_F(SettingsClientTest, EachWriteSendsItsBodyInTheServersOrder)
{
    // Each expected request is one text: method, path, a question mark with the query, then the
    // body. Key order is thus part of what is compared, and a call without a body, such as pausing
    // a device, ends right after the blank.
    const std::vector<RequestCase> cases{
        {"a new register: the prefix of blanks is null, then the store",
         [&] {
             // Trimming comes before the check for blanks: " Kiosk " is sent as "Kiosk", and a
             // prefix of two blanks becomes null, not an empty text.
             awaitTask(settings_api::addRegister(api, {" Kiosk ", "  "}, "loc/1"));
         },
         R"(POST registers? {"name":"Kiosk","receipt_prefix":null,"location_id":"loc/1"})"},
        {"a register renamed, never moved",
         [&] {
             // No "location_id" is sent, so a rename cannot move the register to another store.
             awaitTask(settings_api::renameRegister(api, "r-1", {"Front", " F2 "}));
         },
         R"(PATCH registers/r-1? {"name":"Front","receipt_prefix":"F2"})"},
        {"a register switched off",
         [&] { awaitTask(settings_api::setRegisterActive(api, "r-1", false)); },
         R"(PATCH registers/r-1? {"is_active":false})"},
        {"the currency", [&] { awaitTask(settings_api::setCurrency(api, "EUR")); },
         R"(PUT business/currency? {"code":"EUR"})"},
        {"a new store: blanks null, then its type",
         [&] {
             // The fields are name, code, address and phone. The empty code and the blank phone
             // both become null, and " 1 Quay " loses its outer blanks.
             awaitTask(settings_api::addStore(api, {" North ", "", " 1 Quay ", " "}));
         },
         R"(POST locations? {"name":"North","code":null,"address":"1 Quay","phone":null,"type":"store"})"},
        {"a store known by its name alone: its type, then the name trimmed",
         [&] { EXPECT_EQ(awaitTask(settings_api::addNamedStore(api, "  North  ")).name, "North"); },
         R"(POST locations? {"type":"store","name":"North"})"},
        {"a location edited by its id alone",
         [&] {
             // The slash in the id is sent as %2F, otherwise it would split the path in two. An
             // edit leaves out the "type" that a new store sends.
             awaitTask(settings_api::editLocation(api, "loc/1", {"Main", "M", "", "556"}));
         },
         R"(PATCH locations/loc%2F1? {"name":"Main","code":"M","address":null,"phone":"556"})"},
        {"a device renamed", [&] { awaitTask(devices_api::rename(api, "d/1", "Front till")); },
         R"(PATCH devices/d%2F1? {"name":"Front till"})"},
        {"a device given no register",
         [&] { awaitTask(devices_api::assignRegister(api, "d/1", std::nullopt)); },
         R"(PATCH devices/d%2F1? {"register_id":null})"},
        {"a device paused", [&] { awaitTask(devices_api::setActive(api, "d/1", false)); },
         "POST devices/d%2F1/deactivate? "},
        {"the POS settings: each percent trimmed as typed, in the roles' order",
         [&] {
             // Percents go out as texts, so "2.50" keeps its last zero and " 100 " is only
             // trimmed, while the threshold and the days go out as numbers.
             awaitTask(settings_api::savePosSettings(
                 api, {{{"owner", " 100 "}, {"cashier", "2.50"}}, 1250, 30}));
         },
         R"(PUT pos-settings? {"discount_limits":{"owner":"100","cashier":"2.50"},)"
         R"("refund_approval_threshold":1250,"quotation_validity_days":30})"},
    };
    expectRequests(cases);
}

// Reads the fixture's records back through the client. A field of the wrong kind is left out here
// without costing the rest of its record.
TEST_F(SettingsClientTest, RecordsReadWhatTheServerSentAndLeaveOutWhatIsNoText)
{
    const auto registers = awaitTask(settings_api::registers(api));
    ASSERT_EQ(registers.items.size(), 2u);
    // Nothing was sent about this one being active, and a register counts as active unless the
    // server says otherwise.
    EXPECT_TRUE(registers.items[0].active);
    EXPECT_EQ(registers.items[0].receiptPrefix, "F");
    EXPECT_FALSE(registers.items[1].active);
    EXPECT_FALSE(registers.items[1].holder) << "no activation, no holder";

    const auto locations = awaitTask(settings_api::locations(api));
    ASSERT_EQ(locations.items.size(), 2u);
    EXPECT_EQ(locations.items[0].phone, "555");
    EXPECT_FALSE(locations.items[1].code) << "a code that is no text is left out";
    EXPECT_FALSE(locations.items[1].active);
    EXPECT_FALSE(awaitTask(settings_api::currency(api)).code.empty());

    const auto device = awaitTask(devices_api::device(api, "d/1"));
    // The device comes back as an optional, so the test must stop here before reading through an
    // empty one.
    ASSERT_TRUE(device);
    EXPECT_EQ(device->status, DeviceStatus::other) << "paused_by_head_office";
    // The model and the platform feed one list of texts; the platform sent as 4 is skipped,
    // leaving just "T2".
    EXPECT_EQ(device->platform, std::vector<std::string>{"T2"});
    // The store's id is taken from the nested location object.
    EXPECT_EQ(device->locationId, "loc/1");
    // An id the server does not have gives an empty result, not an exception.
    EXPECT_FALSE(awaitTask(devices_api::device(api, "d-404")));
    EXPECT_FALSE(awaitTask(devices_api::pairingCode(api, "loc/1")).empty());
}

TEST_F(SettingsClientTest, ThePosSettingsReadTheirPercentsAsDecimalsAndTheirBlanksAsTheDefaults)
{
    // The limits come as a number, a text and a null, and all three must read. Their order matters
    // as well: sorted by name, the cashier would come first instead of the owner.
    server.business().posSettings = {
        {"discount_limits", {{"owner", 100}, {"manager", "12.50"}, {"cashier", nullptr}}},
        {"refund_approval_threshold", 1250.7},
        {"quotation_validity_days", 14}};
    const app::PosSettings read = awaitTask(settings_api::posSettings(api));
    ASSERT_EQ(read.discountLimits.size(), 3u);
    EXPECT_EQ(read.discountLimits[0], std::pair(std::string("owner"), core::Decimal::parse("100")));
    EXPECT_EQ(read.discountLimits[1].first, "manager") << "in the server's order";
    EXPECT_EQ(read.discountLimits[1].second, core::Decimal::parse("12.50"));
    // The null percent keeps its role in the list with a limit of zero, so the count above is
    // still three.
    EXPECT_TRUE(read.discountLimits[2].second.isZero()) << "a null percent is none given";
    // The fraction is cut, not rounded: 1250.7 reads as 1250, where rounding would give 1251.
    EXPECT_EQ(read.refundApprovalThreshold, 1250);
    EXPECT_EQ(read.quotationValidityDays, 14);

    // With no settings stored at all the read still succeeds, giving no limits, a threshold of
    // zero and the default number of days.
    server.business().posSettings = Json::object();
    const app::PosSettings blank = awaitTask(settings_api::posSettings(api));
    EXPECT_TRUE(blank.discountLimits.empty());
    EXPECT_EQ(blank.refundApprovalThreshold, 0);
    EXPECT_EQ(blank.quotationValidityDays, app::PosSettings::defaultQuotationDays);
}

TEST_F(SettingsClientTest, HostileAnswersReadOrFailPlainly)
{
    expectHostileAnswersHeld(server, QStringLiteral("registers"),
                             hostileListAnswers({{"id", "r-1"}, {"name", "Front"}}),
                             [&] { awaitTask(settings_api::registers(api)); });
    expectHostileAnswersHeld(server, QStringLiteral("locations"),
                             hostileListAnswers({{"id", "l-1"}, {"name", "Main"}}),
                             [&] { awaitTask(settings_api::locations(api)); });
    expectHostileAnswersHeld(server, QStringLiteral("business/currency"),
                             hostileRecordAnswers({{"code", "EUR"}}, "code", "code"),
                             [&] { awaitTask(settings_api::currency(api)); });
    expectHostileAnswersHeld(
        server, QStringLiteral("devices/d-1/history"),
        hostileListAnswers({{"id", "h-1"}, {"action", "device.paired"}}, false),
        [&] { awaitTask(devices_api::history(api, "d-1")); });
    // Inside this test the name stands for this answer and hides the fixture's settings fake.
    const Json settings = {{"discount_limits", {{"owner", "100"}}},
                           {"refund_approval_threshold", 0},
                           {"quotation_validity_days", 7}};
    auto hostileSettings = hostileRecordAnswers(settings, "note", "discount_limits");
    // Changes one figure in a copy of the good settings, so each case has a single thing wrong.
    const auto with = [&](const char* key, Json value) {
        Json changed = settings;
        changed[key] = std::move(value);
        return Json{{"data", std::move(changed)}};
    };
    // A missing figure has a default, but one of the wrong kind fails the read, even a text like
    // "12" that looks like a number. 1e30 fails as well, being far past the 64-bit limit of about
    // 9.2e18, while a percent of a million digits must still read.
    const std::vector<HostileAnswer> badFigures{
        {"a percent that is a word", with("discount_limits", {{"owner", "all"}}), false},
        {"a percent that is a list", with("discount_limits", {{"owner", {1}}}), false},
        {"a percent of 1 MiB of digits",
         with("discount_limits", {{"owner", std::string(1 << 20, '9')}}), true},
        {"a threshold that is a text", with("refund_approval_threshold", "12"), false},
        {"a threshold past 64 bits", with("refund_approval_threshold", 1e30), false},
        {"days that are a text", with("quotation_validity_days", "7"), false}};
    // Joined to the general answers so that one check covers both the shape of the record and its
    // figures.
    hostileSettings.insert(hostileSettings.end(), badFigures.begin(), badFigures.end());
    expectHostileAnswersHeld(server, QStringLiteral("pos-settings"), hostileSettings,
                             [&] { awaitTask(settings_api::posSettings(api)); });
    // An activation that is no object is no register's holder the page could show.
    server.fault(FakeAnswer::json(200, {{"data", {{{"id", "r-1"}, {"activation", "d-1"}}}}}),
                 QStringLiteral("registers"), 1);
    // A missing or null activation means no holder, but a text in its place fails the whole list
    // instead of passing for a register nobody holds.
    EXPECT_THROW(awaitTask(settings_api::registers(api)), core::TypeError);
}

} // namespace
} // namespace pos::test
