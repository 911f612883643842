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
using app::DeviceDetail;

class SettingsClientTest : public SignedInManager {
protected:
    SettingsClientTest()
    {
        catalogue.locations = {
            {{"id", "loc/1"}, {"name", "Main"}, {"phone", "555"}},
            {{"id", "loc-2"}, {"name", "Back"}, {"code", 7}, {"is_active", false}}};
        devices.registers = {
            {{"id", "r-1"}, {"name", "Front"}, {"location_id", "loc/1"}, {"receipt_prefix", "F"}},
            {{"id", "r-2"}, {"name", "Old"}, {"is_active", false}, {"activation", nullptr}}};
        devices.devices = {{{"id", "d/1"},
                            {"name", "Till"},
                            {"status", "paused_by_head_office"},
                            {"location", {{"id", "loc/1"}}},
                            {"register_id", "r-1"},
                            {"model", "T2"},
                            {"platform", 4}}};
    }

    FakeCatalogue catalogue{server, backOffice};
    FakeSettings settings{server, backOffice, catalogue};
};

TEST_F(SettingsClientTest, EachWriteSendsItsBodyInTheServersOrder)
{
    const std::vector<RequestCase> cases{
        {"a new register: the prefix of blanks is null, then the store",
         [&] {
             awaitTask(settings_api::addRegister(api, {" Kiosk ", "  "}, "loc/1"));
         },
         R"(POST registers? {"name":"Kiosk","receipt_prefix":null,"location_id":"loc/1"})"},
        {"a register renamed, never moved",
         [&] {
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
             awaitTask(settings_api::addStore(api, {" North ", "", " 1 Quay ", " "}));
         },
         R"(POST locations? {"name":"North","code":null,"address":"1 Quay","phone":null,"type":"store"})"},
        {"a location edited by its id alone",
         [&] {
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
    };
    expectRequests(cases);
}

TEST_F(SettingsClientTest, RecordsReadWhatTheServerSentAndLeaveOutWhatIsNoText)
{
    const auto registers = awaitTask(settings_api::registers(api));
    ASSERT_EQ(registers.items.size(), 2u);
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
    ASSERT_TRUE(device);
    EXPECT_EQ(device->status, DeviceDetail::Status::unknown);
    EXPECT_EQ(device->statusText, "paused_by_head_office") << "shown as sent";
    EXPECT_EQ(device->platform, std::vector<std::string>{"T2"});
    EXPECT_EQ(device->locationId, "loc/1");
    EXPECT_FALSE(awaitTask(devices_api::device(api, "d-404")));
    EXPECT_FALSE(awaitTask(devices_api::pairingCode(api, "loc/1")).empty());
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
    // An activation that is no object is no register's holder the page could show.
    server.fault(FakeAnswer::json(200, {{"data", {{{"id", "r-1"}, {"activation", "d-1"}}}}}),
                 QStringLiteral("registers"), 1);
    EXPECT_THROW(awaitTask(settings_api::registers(api)), core::TypeError);
}

} // namespace
} // namespace pos::test
