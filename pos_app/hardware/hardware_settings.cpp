// The hardware settings record and its JSON form.
#include "pos_app/hardware/hardware_settings.h"

#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "pos_core/json_member.h"
#include "pos_core/json_number.h"
#include "pos_hardware/enum_text.h"

#include <nlohmann/json.hpp>

#include <array>

namespace pos::app {

namespace {

// Indexed by the enumerator's value, so the order must follow PrinterConnection: "network" stands
// at 2 because PrinterConnection::network is 2. These are also the stored names; after renaming
// one, settings saved under the old name read as the default connection.
constexpr std::array<std::string_view, 5> connectionNames = {"none", "windows", "network",
                                                             "bluetooth", "usb"};
// Same rule as above: enter is 0 and tab is 1.
constexpr std::array<std::string_view, 2> suffixNames = {"enter", "tab"};
// The widths that can be read back. One left out here would still be written by toJson, but would
// read as the default paper.
constexpr std::array<hw::PaperWidth, 2> paperWidths = {hw::PaperWidth::mm58, hw::PaperWidth::mm80};

// Makes a key that holds null count as absent, so the readers below need just one check for
// "nothing stored".
const Json* valueOf(const Json& object, const char* key)
{
    const Json* found = core::findMember(object, key);
    return found && !found->is_null() ? found : nullptr;
}

// The first value whose name equals the stored text exactly, else the fallback.
template <typename T, typename NameOf, std::size_t N>
T named(const std::array<T, N>& values, NameOf nameOf, const Json* stored, T fallback)
{
    // A value of the wrong kind is treated like an unknown name and not as an error: "connection":
    // 3 gives the fallback, whereas a number under "host" throws in textOf.
    if (!stored || !stored->is_string())
        return fallback;
    const auto& text = stored->get_ref<const std::string&>();
    for (const T& value : values)
        if (nameOf(value) == text)
            return value;
    return fallback;
}

// Absent or null gives the empty text, which is also the default of the text fields in
// HardwareSettings. Any other kind throws, and with it the whole fromJson fails.
std::string textOf(const Json& object, const char* key)
{
    const Json* value = valueOf(object, key);
    if (!value)
        return {};
    if (!value->is_string())
        throw core::TypeError(std::string("hardware setting \"") + key + "\" is not a text");
    return value->get<std::string>();
}

// The fallback serves only an absent or null value; a text such as "9100" throws. No range is
// checked, so a port of 70000 passes through unchanged.
std::int64_t integerOf(const Json& object, const char* key, std::int64_t fallback)
{
    const Json* value = valueOf(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        throw core::TypeError(std::string("hardware setting \"") + key + "\" is not a number");
    // A number just past 64 bits reads as a double of the bound itself: refused, not rounded in.
    const auto whole = core::truncatedInt(*value);
    if (!whole)
        throw core::TypeError(std::string("hardware setting \"") + key + "\" is beyond 64 bits");
    return *whole;
}

// Takes no fallback, because an absent flag reads as false and the flags in HardwareSettings
// default to false. A flag that defaults to true would need another reader.
bool flagOf(const Json& object, const char* key)
{
    return core::flagMember(object, key);
}

} // namespace

// The index is not checked, so the value must be a declared enumerator. The view refers to a
// string literal and stays valid for the whole run.
std::string_view connectionName(PrinterConnection connection)
{
    return connectionNames[static_cast<std::size_t>(connection)];
}

std::string_view suffixName(ScannerSuffix suffix)
{
    return suffixNames[static_cast<std::size_t>(suffix)];
}

std::string toString(PrinterConnection connection)
{
    return hw::enumText("PrinterConnection", connectionName(connection));
}

std::string toString(ScannerSuffix suffix)
{
    return hw::enumText("ScannerSuffix", suffixName(suffix));
}

// An empty optional gives the defaults, and so does an empty object, field by field. A JSON null
// inside the optional is not an object and throws.
HardwareSettings HardwareSettings::fromJson(const std::optional<Json>& json)
{
    if (!json)
        return {};
    if (!json->is_object())
        throw core::TypeError("the hardware settings are not an object");
    const Json& object = *json;
    // Fallbacks come from a default-constructed record, so the default numbers are written only in
    // the header.
    const HardwareSettings defaults;
    // The order is free here, since named() asks connectionName for each value, but a connection
    // left out could be saved and never read back.
    constexpr std::array<PrinterConnection, 5> connections = {
        PrinterConnection::none, PrinterConnection::windows, PrinterConnection::network,
        PrinterConnection::bluetooth, PrinterConnection::usb};
    constexpr std::array<ScannerSuffix, 2> suffixes = {ScannerSuffix::enter, ScannerSuffix::tab};
    // The initialisers must follow the order of declaration. A field left out compiles and
    // silently takes its default, losing the stored value.
    return {
        .connection =
            named(connections, connectionName, valueOf(object, "connection"), defaults.connection),
        .printerName = textOf(object, "printer_name"),
        .printerAddress = textOf(object, "printer_address"),
        .host = textOf(object, "host"),
        .port = integerOf(object, "port", defaults.port),
        .paper = named(
            paperWidths, [](hw::PaperWidth width) { return width.name(); },
            valueOf(object, "paper"), defaults.paper),
        .autoPrint = flagOf(object, "auto_print"),
        .drawer = flagOf(object, "drawer"),
        .scannerPrefix = textOf(object, "scanner_prefix"),
        .scannerSuffix =
            named(suffixes, suffixName, valueOf(object, "scanner_suffix"), defaults.scannerSuffix),
        .scannerMaxGapMs = integerOf(object, "scanner_max_gap_ms", defaults.scannerMaxGapMs),
        .scannerMinLength = integerOf(object, "scanner_min_length", defaults.scannerMinLength),
        .touchMode = flagOf(object, "touch_mode"),
        .customerDisplay = flagOf(object, "customer_display"),
    };
}

// The keys must match those fromJson reads, letter for letter: a missing key reads as a default
// there, not as an error. The nested braces become a JSON object because each entry is a pair that
// begins with a text.
Json HardwareSettings::toJson() const
{
    return {
        {"connection", connectionName(connection)},
        {"printer_name", printerName},
        {"printer_address", printerAddress},
        {"host", host},
        {"port", port},
        {"paper", paper.name()},
        {"auto_print", autoPrint},
        {"drawer", drawer},
        {"scanner_prefix", scannerPrefix},
        {"scanner_suffix", suffixName(scannerSuffix)},
        {"scanner_max_gap_ms", scannerMaxGapMs},
        {"scanner_min_length", scannerMinLength},
        {"touch_mode", touchMode},
        {"customer_display", customerDisplay},
    };
}

// Only an empty optional keeps the current value: a host of "" clears the host and a false flag
// switches it off. A new field must be added here too, or each copy would reset it to its default.
HardwareSettings HardwareSettings::copyWith(const HardwareSettingsChanges& c) const
{
    return {
        .connection = c.connection.value_or(connection),
        .printerName = c.printerName.value_or(printerName),
        .printerAddress = c.printerAddress.value_or(printerAddress),
        .host = c.host.value_or(host),
        .port = c.port.value_or(port),
        .paper = c.paper.value_or(paper),
        .autoPrint = c.autoPrint.value_or(autoPrint),
        .drawer = c.drawer.value_or(drawer),
        .scannerPrefix = c.scannerPrefix.value_or(scannerPrefix),
        .scannerSuffix = c.scannerSuffix.value_or(scannerSuffix),
        .scannerMaxGapMs = c.scannerMaxGapMs.value_or(scannerMaxGapMs),
        .scannerMinLength = c.scannerMinLength.value_or(scannerMinLength),
        .touchMode = c.touchMode.value_or(touchMode),
        .customerDisplay = c.customerDisplay.value_or(customerDisplay),
    };
}

} // namespace pos::app
