// Loading a device with its registers and history, and the texts of its facts.
#include "pos_app/screens/back_office/devices/device_facts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_core/errors.h"

namespace pos::app {

QCoro::Task<DeviceData> loadDevice(const ManagerApi& api, QString deviceId)
{
    const std::string id = deviceId.toStdString();
    std::optional<Json> device =
        co_await api.findRow(QStringLiteral("devices"), id, devicePageSize);
    if (!device)
        throw core::StateError("The device is not listed");
    std::vector<Json> registers = co_await api.getAllJson(QStringLiteral("registers"));
    const Json history = co_await api.getJson(
        ManagerApi::resourcePath(QStringLiteral("devices/"), id, QStringLiteral("/history")));
    co_return DeviceData{std::move(*device), std::move(registers), rowsOf(history)};
}

QString serverTimeText(const Json& value)
{
    if (!value.is_string())
        return {};
    QString text = QString::fromStdString(value.get<std::string>());
    if (const qsizetype t = text.indexOf(QLatin1Char('T')); t >= 0)
        text[t] = QLatin1Char(' ');
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0)
        text.truncate(dot);
    return text;
}

QString platformText(const Json& device)
{
    std::vector<QString> parts;
    for (const char* key : {"platform", "model", "os_version", "app_version"})
        if (const auto found = device.find(key); found != device.end() && found->is_string())
            parts.push_back(QString::fromStdString(found->get<std::string>()));
    return RowList::joinedSubtitle(parts);
}

QString historyActionLabel(const AppLocalizations& l, const Json& action)
{
    const QString text = serverText(action);
    const struct {
        const char* action;
        QString label;
    } labels[] = {
        {"device.paired", l.devPaired()},
        {"device.updated", l.devUpdated()},
        {"device.revoked", l.deviceRevokedLabel()},
        {"device.activated", l.devResumed()},
        {"device.deactivated", l.devPaused()},
        {"device.pairing_code_created", l.devPairingCode()},
        {"device.clock_changed", l.devClockChanged()},
    };
    for (const auto& known : labels)
        if (text == QLatin1String(known.action))
            return known.label;
    return text;
}

std::vector<Choice> registerChoices(const AppLocalizations& l, const DeviceData& data)
{
    std::vector<Choice> choices{{QString(), l.none()}};
    const Json& location = data.device.value("location", Json());
    const Json locationId = location.is_object() ? location.value("id", Json()) : Json();
    for (const Json& reg : data.registers) {
        const Json& active = reg.value("is_active", Json());
        if (locationId.is_null() || reg.value("location_id", Json()) != locationId ||
            active == Json(false))
            continue;
        choices.push_back(
            {serverText(reg.value("id", Json())), serverText(reg.value("name", Json()))});
    }
    return choices;
}

QString chosenRegister(const DeviceData& data, const std::vector<Choice>& choices)
{
    const Json& current = data.device.value("register_id", Json());
    if (!current.is_string())
        return {};
    const QString id = QString::fromStdString(current.get<std::string>());
    for (const Choice& choice : choices)
        if (!choice.key.isEmpty() && choice.key == id)
            return id;
    return {};
}

} // namespace pos::app
