// Loading a device with its registers and history, and the texts of its facts.
#include "pos_app/screens/back_office/devices/device_facts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/server_word.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_core/errors.h"

namespace pos::app {

// Fetches what the server knows of one till and turns it into the texts and choices its page
// shows. loadDevice asks for the device first and throws when there is none, so registers and
// history are not requested for an unknown till. The other functions only work on data already
// loaded. registerChoices and chosenRegister belong together: the key to select is looked up in
// the very list that was offered.
QCoro::Task<DeviceData> loadDevice(const ManagerApi& api, QString deviceId)
{
    // `api` stays a reference across the waits below, so the caller must keep it alive until the
    // task ends.
    const std::string id = deviceId.toStdString();
    std::optional<DeviceDetail> device = co_await devices_api::device(api, id);
    if (!device)
        throw core::StateError("The device is not listed");
    AllPages<RegisterRow> registers = co_await settings_api::registers(api);
    std::vector<DeviceEvent> history = co_await devices_api::history(api, id);
    co_return DeviceData{std::move(*device), std::move(registers.items), std::move(history)};
}

QString serverTimeText(const std::optional<std::string>& time)
{
    if (!time)
        return {};
    QString text = QString::fromStdString(*time);
    if (const qsizetype t = text.indexOf(QLatin1Char('T')); t >= 0)
        text[t] = QLatin1Char(' ');
    // Only a fraction is cut, along with what follows it: "2025-01-09T10:11:12Z" has no dot and
    // keeps its Z. The time is not converted to another zone.
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0)
        text.truncate(dot);
    return text;
}

QString platformText(const DeviceDetail& device)
{
    std::vector<QString> parts;
    for (const std::string& part : device.platform)
        parts.push_back(QString::fromStdString(part));
    return RowList::joinedSubtitle(parts);
}

QString historyActionLabel(const AppLocalizations& l, const std::string& action)
{
    return shownServerWord(QString::fromStdString(action),
                           {
                               {"device.paired", l.devPaired()},
                               {"device.updated", l.devUpdated()},
                               {"device.revoked", l.deviceRevokedLabel()},
                               {"device.activated", l.devResumed()},
                               {"device.deactivated", l.devPaused()},
                               {"device.pairing_code_created", l.devPairingCode()},
                               {"device.clock_changed", l.devClockChanged()},
                           });
}

std::vector<Choice> registerChoices(const AppLocalizations& l, const DeviceData& data)
{
    std::vector<Choice> choices{{QString(), l.none()}};
    // Without a location no register can match, so None is the only choice.
    if (!data.device.locationId)
        return choices;
    for (const RegisterRow& reg : data.registers) {
        // For a till at L1, an active register at L1 is offered, while an inactive one at L1 and
        // an active one at L2 are left out.
        if (reg.locationId != *data.device.locationId || !reg.active)
            continue;
        choices.push_back({QString::fromStdString(reg.id), QString::fromStdString(reg.name)});
    }
    return choices;
}

QString chosenRegister(const DeviceData& data, const std::vector<Choice>& choices)
{
    if (!data.device.registerId)
        return {};
    const QString id = QString::fromStdString(*data.device.registerId);
    // A till may hold a register that is not offered, such as one made inactive since; the result
    // is then the empty key of None. That entry itself is never taken for a register.
    for (const Choice& choice : choices)
        if (!choice.key.isEmpty() && choice.key == id)
            return id;
    return {};
}

} // namespace pos::app
