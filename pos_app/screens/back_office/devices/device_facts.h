// What the device screens load of one till and how they word it: the device as the server lists
// it, the registers it may be given, its history, and the texts of its facts.
#pragma once

#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace pos::app {

class AppLocalizations;

struct DeviceData {
    DeviceDetail device;
    std::vector<RegisterRow> registers; // every register of the business
    std::vector<DeviceEvent> history;
};

// The device (looked for page by page), every register and the device's history, one after the
// other; a core::StateError when no page lists the device.
QCoro::Task<DeviceData> loadDevice(const ManagerApi& api, QString deviceId);

// A server time for a person: the first "T" a blank, cut at the first "." ("2025-01-09T10:11:12
// .123Z" gives "2025-01-09 10:11:12"); empty for none.
QString serverTimeText(const std::optional<std::string>& time);

// "platform", "model", "os_version" and "app_version" that are texts, joined by " · ".
QString platformText(const DeviceDetail& device);

// The title of a history entry's action; an action it does not know reads as sent.
QString historyActionLabel(const AppLocalizations& l, const std::string& action);

// "None" (an empty key), then the active registers of the device's location in the server's
// order, keyed by id.
std::vector<Choice> registerChoices(const AppLocalizations& l, const DeviceData& data);
// The choice that shows the device's register: its own when offered, else "None".
QString chosenRegister(const DeviceData& data, const std::vector<Choice>& choices);

} // namespace pos::app
