// Everything the till knows about its local devices, kept as one JSON object in the device
// value "hardware".
#pragma once

#include "pos_core/json.h"
#include "pos_hardware/receipt_document.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

// How receipts reach the printer; stored by name.
enum class PrinterConnection { none, windows, network, bluetooth, usb };
// The key that ends a keyboard-wedge scan; stored by name.
enum class ScannerSuffix { enter, tab };

std::string_view connectionName(PrinterConnection connection);
std::string_view suffixName(ScannerSuffix suffix);
std::string toString(PrinterConnection connection); // "PrinterConnection.usb"
std::string toString(ScannerSuffix suffix);         // "ScannerSuffix.tab"

struct HardwareSettings;

// The fields to change in copyWith; the ones left out keep their value.
// Every member defaults to "unchanged", so a change names only what it changes.
struct HardwareSettingsChanges {
    std::optional<PrinterConnection> connection{};
    std::optional<std::string> printerName{};
    std::optional<std::string> printerAddress{};
    std::optional<std::string> host{};
    std::optional<std::int64_t> port{};
    std::optional<hw::PaperWidth> paper{};
    std::optional<bool> autoPrint{};
    std::optional<bool> drawer{};
    std::optional<std::string> scannerPrefix{};
    std::optional<ScannerSuffix> scannerSuffix{};
    std::optional<std::int64_t> scannerMaxGapMs{};
    std::optional<std::int64_t> scannerMinLength{};
    std::optional<bool> touchMode{};
    std::optional<bool> customerDisplay{};
};

// Values are not range-limited here: the settings screens clamp what they save.
struct HardwareSettings {
    PrinterConnection connection = PrinterConnection::none;
    std::string printerName{};
    std::string printerAddress{}; // Bluetooth address or USB device id
    std::string host{};
    std::int64_t port = 9100;
    hw::PaperWidth paper = hw::PaperWidth::mm80;
    bool autoPrint = false;
    bool drawer = false;
    std::string scannerPrefix{};
    ScannerSuffix scannerSuffix = ScannerSuffix::enter;
    std::int64_t scannerMaxGapMs = 50;
    std::int64_t scannerMinLength = 4; // counted after the prefix
    bool touchMode = false;
    bool customerDisplay = false;

    // Nothing stored gives the defaults. An enum name that is not exactly a value gives the
    // field's default, and a boolean is true only for JSON true; a text or integer field of
    // another kind throws core::TypeError. Integers drop their fraction.
    static HardwareSettings fromJson(const std::optional<Json>& json);
    // All fourteen keys, every time, in a fixed order.
    Json toJson() const;
    HardwareSettings copyWith(const HardwareSettingsChanges& changes) const;

    friend bool operator==(const HardwareSettings&, const HardwareSettings&) = default;
};

} // namespace pos::app
