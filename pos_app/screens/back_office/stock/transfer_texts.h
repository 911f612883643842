// How a transfer is named on the transfer screens: its status and its road.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;

// The statuses a transfer goes through; any other status the server sends is shown as it is.
namespace transfer_status {
inline constexpr const char* draft = "draft";
inline constexpr const char* sent = "sent";
inline constexpr const char* received = "received";
inline constexpr const char* cancelled = "cancelled";
} // namespace transfer_status

QString transferStatusName(const AppLocalizations& l, const std::string& status);

// "<number>: <from> → <to>", each location by its name, or by its id when it is not loaded;
// each value isolated, so the arrow follows the sentence's direction whatever the names' is.
QString transferRouteText(const AppLocalizations& l, const TransferInfo& transfer,
                          const std::vector<Place>& places);

} // namespace pos::app
