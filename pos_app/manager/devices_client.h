// The back office's device calls: every device, the device of the detail page, its history and
// its changes, its removal, and a pairing code for a new till.
#pragma once

#include "pos_app/manager/device_records.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/settings_records.h"
#include "pos_app/manager/till_device.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace devices_api {

// The device lists are read this many a page.
inline constexpr int devicePageSize = 200;

// Every page of the devices, removed ones included.
QCoro::Task<AllPages<TillDevice>> list(ManagerApi api);
// Removes the device: it stops at once.
QCoro::Task<> revoke(const ManagerApi& api, std::string id);

// The device looked for page by page in the list; none when no page read lists it.
QCoro::Task<std::optional<DeviceDetail>> device(ManagerApi api, std::string id);
QCoro::Task<std::vector<DeviceEvent>> history(const ManagerApi& api, std::string id);

QCoro::Task<> rename(const ManagerApi& api, std::string id, std::string name);
// Gives the device the register, or none.
QCoro::Task<> assignRegister(const ManagerApi& api, std::string id,
                             std::optional<std::string> registerId);
QCoro::Task<> setActive(const ManagerApi& api, std::string id, bool active);

// A new pairing code at the location.
QCoro::Task<std::string> pairingCode(const ManagerApi& api, std::string locationId);

} // namespace devices_api
} // namespace pos::app
