// The back office's device calls.
#include "pos_app/manager/devices_client.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"

namespace pos::app::devices_api {
namespace {

using namespace client_calls;

// Sends the back office's device calls, most of them to a path under "devices/" made from the id
// and an optional suffix. Changes and removal drop the server's answer, so a caller that wants the
// new state must read the device again. The full list, the history and the pairing code are turned
// into records or text by the shared helpers.
QString devicePath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("devices/"), id, suffix);
}

} // namespace

QCoro::Task<AllPages<TillDevice>> list(ManagerApi api)
{
    return allRecords<TillDevice>(everyPage(std::move(api), QStringLiteral("devices")));
}

QCoro::Task<> revoke(const ManagerApi& api, std::string id)
{
    return ignoringAnswer(ManagerJson::deleteJson(api, devicePath(id)));
}

QCoro::Task<std::optional<DeviceDetail>> device(ManagerApi api, std::string id)
{
    // The detail comes from the paged list, not from a path of its own. This coroutine takes api
    // and id by value, so both live on while it waits.
    auto found = co_await ManagerJson::findRow(api, QStringLiteral("devices"), id, devicePageSize);
    if (!found)
        co_return std::nullopt;
    // A listed row that does not read throws, which keeps it apart from the none of a device that
    // was not found.
    co_return DeviceDetail::fromJson(*found);
}

QCoro::Task<std::vector<DeviceEvent>> history(const ManagerApi& api, std::string id)
{
    return pageRecords<DeviceEvent>(
        ManagerJson::getJson(api, devicePath(id, QStringLiteral("/history"))));
}

QCoro::Task<> rename(const ManagerApi& api, std::string id, std::string name)
{
    // The name is sent as given, without trimming.
    return ignoringAnswer(ManagerJson::patchJson(api, devicePath(id), Json{{"name", name}}));
}

QCoro::Task<> assignRegister(const ManagerApi& api, std::string id,
                             std::optional<std::string> registerId)
{
    // Having no register is sent as an explicit null; the key is never left out, so the request
    // always says what to set.
    return ignoringAnswer(
        ManagerJson::patchJson(api, devicePath(id), Json{{"register_id", idOrNull(registerId)}}));
}

QCoro::Task<> setActive(const ManagerApi& api, std::string id, bool active)
{
    return ignoringAnswer(ManagerJson::postJson(
        api, devicePath(id, active ? QStringLiteral("/activate") : QStringLiteral("/deactivate"))));
}

QCoro::Task<std::string> pairingCode(const ManagerApi& api, std::string locationId)
{
    // The code must be a text in the answer's "data" object; without one the task fails and yields
    // no empty code.
    return fromData(
        ManagerJson::postJson(api,
                              ManagerApi::resourcePath(QStringLiteral("locations/"), locationId,
                                                       QStringLiteral("/device-pairing-codes"))),
        [](const Json& data) { return pulled::text(data, "code"); });
}

} // namespace pos::app::devices_api
