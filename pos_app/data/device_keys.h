// The keys of the device value store, in one list so no two features share a key by accident.
#pragma once

#include <string>
#include <string_view>

namespace pos::app {

// Every device-value key the app uses. JSON keys hold objects written with setJson; the
// others plain text.
struct DeviceKeys {
    static constexpr std::string_view activation = "activation";         // JSON
    static constexpr std::string_view blocked = "blocked";               // JSON {"code"}
    static constexpr std::string_view clockSuspect = "clock_suspect";    // text
    static constexpr std::string_view currency = "currency";             // JSON
    static constexpr std::string_view device = "device";                 // JSON
    static constexpr std::string_view hardware = "hardware";             // JSON
    static constexpr std::string_view language = "language";             // text
    static constexpr std::string_view lastSync = "last_sync";            // text, UTC ISO 8601
    static constexpr std::string_view location = "location";             // JSON
    static constexpr std::string_view managerSignIn = "manager_sign_in"; // JSON
    static constexpr std::string_view offlineClock = "offline_clock";    // JSON
    static constexpr std::string_view offlineLimitHours = "offline_limit_hours"; // text
    static constexpr std::string_view posSettings = "pos_settings";              // JSON
    static constexpr std::string_view receipt = "receipt";                       // JSON
    // The till's register ("register" is a C++ keyword).
    static constexpr std::string_view cashRegister = "register";      // JSON
    static constexpr std::string_view serverUrl = "server_url";       // text
    static constexpr std::string_view staffVersion = "staff_version"; // text
    static constexpr std::string_view support = "support";            // JSON
    static constexpr std::string_view timeAnchor = "time_anchor";     // JSON
    static constexpr std::string_view rvPharmacy = "rv.pharmacy";     // JSON
    static constexpr std::string_view rvCatalog = "rv.catalog";       // JSON
    static constexpr std::string_view rvDenylist = "rv.denylist";     // JSON

    // The last fallback number of a numbering series ("receipt", "return", ...), as text.
    static std::string overflow(std::string_view series);
    // The batches chosen for the lines of one pharmacy sale, as JSON.
    static std::string rvSaleLots(std::string_view saleId);
};

} // namespace pos::app
