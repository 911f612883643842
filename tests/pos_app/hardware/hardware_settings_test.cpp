// The hardware settings record: reading what is stored, however it was stored, and writing it back.
#include "pos_app/hardware/hardware_settings.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;
using app::ScannerSuffix;

// Turns stored JSON into a hardware settings record and back, and fixes what happens to values of
// the wrong kind. Missing or null values take the default, and so do unknown choices and flags
// that are no booleans. Texts and integers of another kind make the whole read throw instead. The
// last test sends records through JSON text and expects them back unchanged.
TEST(HardwareSettingsTest, NothingStoredGivesTheDefaults)
{
    const HardwareSettings settings = HardwareSettings::fromJson(std::nullopt);
    EXPECT_EQ(settings, HardwareSettings{});
    // Comparing the whole text fixes the key names, their order and the stored spelling of each
    // choice along with the default values.
    EXPECT_EQ(
        settings.toJson().dump(),
        R"({"connection":"none","printer_name":"","printer_address":"","host":"","port":9100,)"
        R"("paper":"mm80","auto_print":false,"drawer":false,"scanner_prefix":"",)"
        R"("scanner_suffix":"enter","scanner_max_gap_ms":50,"scanner_min_length":4,)"
        R"("touch_mode":false,"customer_display":false})");
    EXPECT_EQ(HardwareSettings::fromJson(Json::object()), HardwareSettings{});
}

TEST(HardwareSettingsTest, StoredValuesAreReadByTheirKind)
{
    struct Case {
        const char* stored;
        HardwareSettings expected;
    };
    // The defaults serve as the base: each expected record names just the field that the stored
    // text should change.
    const HardwareSettings d;
    // Choices match by exact case, so "Windows" and "MM58" fall back to the default. Fractions are
    // cut toward zero: 9101.9 gives 9101 and -12.7 gives -12. A flag needs a real JSON boolean, so
    // "true" in quotes and 1 both leave it false. Texts keep their surrounding spaces, and unknown
    // keys are ignored.
    const std::vector<Case> cases = {
        {R"({"connection":"Windows"})", d},
        {R"({"connection":"windows"})", d.copyWith({.connection = PrinterConnection::windows})},
        {R"({"connection":3})", d},
        {R"({"paper":"mm58"})", d.copyWith({.paper = hw::PaperWidth::mm58})},
        {R"({"paper":"MM58"})", d},
        {R"({"scanner_suffix":"tab"})", d.copyWith({.scannerSuffix = ScannerSuffix::tab})},
        {R"({"port":9101.9})", d.copyWith({.port = 9101})},
        {R"({"port":-12.7})", d.copyWith({.port = -12})},
        {R"({"port":null})", d},
        {R"({"scanner_max_gap_ms":120})", d.copyWith({.scannerMaxGapMs = 120})},
        {R"({"auto_print":"true","drawer":1,"touch_mode":true})", d.copyWith({.touchMode = true})},
        {R"({"customer_display":true})", d.copyWith({.customerDisplay = true})},
        {R"({"printer_name":null,"host":"  10.0.0.5 "})", d.copyWith({.host = "  10.0.0.5 "})},
        {R"({"scanner_prefix":"]C1","unknown":[1,2]})", d.copyWith({.scannerPrefix = "]C1"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HardwareSettings::fromJson(Json::parse(c.stored)), c.expected) << c.stored;
}

TEST(HardwareSettingsTest, TextsAndIntegersOfAnotherKindFailTheRead)
{
    // Integers must also fit 64 signed bits: 1e300 and 18446744073709551615, which is 2^64 - 1,
    // are refused like a quoted number. The root must be an object, so an array or a bare string
    // throws too.
    for (const char* stored :
         {R"({"port":"9100"})", R"({"printer_name":5})", R"({"host":true})",
          R"({"scanner_min_length":[4]})", R"({"port":1e300})", R"({"port":18446744073709551615})",
          R"([])", R"("hardware")",
          // each reads as the double -2^63, never as INT64_MIN
          R"({"port":-9223372036854775809})", R"({"scanner_max_gap_ms":-9223372036854776832})",
          R"({"scanner_min_length":-9223372036854775808.0})"})
        EXPECT_THROW(HardwareSettings::fromJson(Json::parse(stored)), core::TypeError) << stored;
    // Written without a fraction, -2^63 still parses as an integer and is accepted. One less no
    // longer fits and becomes a double, which is refused above.
    EXPECT_EQ(HardwareSettings::fromJson(Json::parse(R"({"port":-9223372036854775808})")).port,
              INT64_MIN);
}

TEST(HardwareSettingsTest, WhatIsWrittenReadsBackTheSame)
{
    // Every field differs from its default, so one that is lost in writing or reading shows up.
    // The quotes and the control character need escaping in JSON, INT64_MAX would lose its exact
    // value as a double, and 0 and -1 show that the numbers are not clamped.
    const HardwareSettings full{.connection = PrinterConnection::usb,
                                .printerName = "Front \"desk\"",
                                .printerAddress = "00:11:22:33:44:55",
                                .host = "printer.local",
                                .port = INT64_MAX,
                                .paper = hw::PaperWidth::mm58,
                                .autoPrint = true,
                                .drawer = true,
                                .scannerPrefix = "\x02",
                                .scannerSuffix = ScannerSuffix::tab,
                                .scannerMaxGapMs = 0,
                                .scannerMinLength = -1,
                                .touchMode = true,
                                .customerDisplay = true};
    for (const HardwareSettings& settings : {HardwareSettings{}, full}) {
        // Goes through dumped text rather than the JSON object alone, so escaping and number
        // parsing are part of the round trip.
        EXPECT_EQ(HardwareSettings::fromJson(Json::parse(settings.toJson().dump())), settings);
        EXPECT_EQ(settings.copyWith({}), settings);
    }
    // These names carry the type in front, unlike the plain "tab" that is stored.
    EXPECT_EQ(toString(PrinterConnection::bluetooth), "PrinterConnection.bluetooth");
    EXPECT_EQ(toString(ScannerSuffix::tab), "ScannerSuffix.tab");
}

} // namespace
} // namespace pos::test
