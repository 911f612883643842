// The device endpoints of the fake back office over in-memory state.
#include "tests/support/fake_devices.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"

#include <QStringList>

#include <functional>

namespace pos::test {
namespace {

// Answers device, register and pairing-code requests from JSON rows held in the object's members.
// The constructor hands the routes to the server; a handler for one row then finds it by the
// second path segment, changes it in place and answers with it. Changes to a device also go
// through record, which adds the history entry that historyOf lists. The link between the two
// kinds of row is the device's register_id, from which registerList works out the activation.
const Json* registerById(const Json& registers, const std::string& id)
{
    for (const Json& row : registers)
        if (row.value("id", "") == id)
            return &row;
    return nullptr;
}

} // namespace

FakeDevices::FakeDevices(FakeBusinessServer& server, const FakeBackOffice& backOffice)
    : m_backOffice(backOffice)
{
    addRoutes(server);
}

void FakeDevices::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                     Handler handler)
{
    // Binding this turns the member pointer into a plain callable for the server, so the object
    // must stay alive and in place while its routes can be called.
    server.on(method, path, std::bind_front(handler, this));
}

void FakeDevices::addRoutes(FakeBusinessServer& server)
{
    // The lambda reads devices and pageSize at the time of the request, so changes a test makes
    // after construction show up.
    server.on("GET", QStringLiteral("devices"), [this](const RecordedRequest& request) {
        return listPage(devices, request, pageSize);
    });
    // registerList is const and so does not fit the Handler type, a pointer to a non-const member;
    // a lambda calls it instead.
    server.on("GET", QStringLiteral("registers"),

              [this](const RecordedRequest& request) { return registerList(request); });
    on(server, "POST", QStringLiteral("registers"), &FakeDevices::addRegister);
    on(server, "PATCH", QStringLiteral("registers/*"), &FakeDevices::updateRegister);
    // The star routes also carry longer paths such as devices/7/history, so the handlers check the
    // number of segments and the last word themselves.
    on(server, "GET", QStringLiteral("devices/*"), &FakeDevices::historyOf);
    on(server, "PATCH", QStringLiteral("devices/*"), &FakeDevices::update);
    on(server, "POST", QStringLiteral("devices/*"), &FakeDevices::statusAction);
    on(server, "DELETE", QStringLiteral("devices/*"), &FakeDevices::revoke);
    on(server, "POST", QStringLiteral("locations/*"), &FakeDevices::pairingCode);
}

Json* FakeDevices::deviceOf(const RecordedRequest& request)
{
    // Segment 0 is the collection and segment 1 the id; value(1) gives an empty string when the
    // path has no second segment.
    const std::string id = segmentsOf(request).value(1).toStdString();
    for (Json& row : devices)
        if (row.value("id", "") == id)
            return &row;
    return nullptr;
}

void FakeDevices::record(const Json& device, const char* action, const RecordedRequest& request)
{
    // The request must carry a live manager token, because the actor's name is read straight from
    // the manager found here.
    const FakeManager* manager = m_backOffice.managerOf(request);
    // The first entry for a device creates its list: operator[] makes a null value and push_back
    // turns that into an array.
    history[device.value("id", "")].push_back(
        {{"action", action}, {"at", now}, {"actor", manager->user.value("name", "")}});
}

FakeAnswer FakeDevices::historyOf(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    const Json* device = deviceOf(request);
    if (!device || segments.size() != 3 || segments[2] != QLatin1String("history"))
        return FakeAnswer::error(404, "not_found");
    // Uses find rather than operator[], so reading the history of a device without entries answers
    // an empty array and adds nothing to the map.
    const auto found = history.find(device->value("id", ""));
    return data(200, found == history.end() ? Json::array() : found->second);
}

FakeAnswer FakeDevices::update(const RecordedRequest& request)
{
    Json* device = deviceOf(request);
    if (!device || segmentsOf(request).size() != 2)
        return FakeAnswer::error(404, "not_found");
    // A revoked device is final for update and statusAction alike: both answer 409 before anything
    // in the row changes.
    if (device->value("status", "") == "revoked")
        return FakeAnswer::error(409, "device_revoked");
    const Json body = BodyFields(request).body();
    if (body.contains("name")) {
        const std::string name = textOf(body, "name");
        if (name.empty())
            return nameRequired();
        (*device)["name"] = name;
    }
    // A null register_id releases the register. Otherwise it must name a known register at the
    // device's own location: a device at "loc-1" cannot take a register whose location_id is
    // "loc-2". A value that is not a string finds no register and is refused too.
    if (body.contains("register_id")) {
        const Json& chosen = body["register_id"];
        const Json* reg = chosen.is_string() ? registerById(registers, chosen) : nullptr;
        if (!chosen.is_null() &&
            (!reg || reg->value("location_id", "") != (*device)["location"].value("id", "")))
            return fieldError("register_id", "The selected register is invalid.");
        (*device)["register_id"] = chosen;
    }
    record(*device, "device.updated", request);
    return data(200, *device);
}

FakeAnswer FakeDevices::statusAction(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    Json* device = deviceOf(request);
    const QString action = segments.value(2);
    if (!device || segments.size() != 3 ||
        (action != QLatin1String("activate") && action != QLatin1String("deactivate")))
        return FakeAnswer::error(404, "not_found");
    if (device->value("status", "") == "revoked")
        return FakeAnswer::error(409, "device_revoked");
    const bool activate = action == QLatin1String("activate");
    (*device)["status"] = activate ? "active" : "inactive";
    record(*device, activate ? "device.activated" : "device.deactivated", request);
    return data(200, *device);
}

FakeAnswer FakeDevices::revoke(const RecordedRequest& request)
{
    Json* device = deviceOf(request);
    if (!device || segmentsOf(request).size() != 2)
        return FakeAnswer::error(404, "not_found");
    (*device)["status"] = "revoked";
    // The row stays in devices with its new status, so its history can still be fetched;
    // registerList stops counting it as a register's holder.
    record(*device, "device.revoked", request);
    return data(200, Json::object());
}

FakeAnswer FakeDevices::registerList(const RecordedRequest& request) const
{
    // Works on a copy: an activation written into registers itself would look like one set by the
    // test at the next listing and never be worked out again.
    Json shown = registers;
    for (Json& reg : shown) {
        if (reg.contains("activation"))
            continue; // as the test set it
        reg["activation"] = nullptr;
        // The loop does not stop at a match, so if two devices name the same register the later
        // row in devices is shown.
        for (const Json& device : devices)
            if (device.value("register_id", Json()) == reg["id"] &&
                device.value("status", Json()) != "revoked")
                reg["activation"] = {{"device", {{"id", device["id"]}, {"name", device["name"]}}}};
    }
    return listPage(shown, request, pageSize);
}

FakeAnswer FakeDevices::addRegister(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    // Both checks must come before the row is built, since body["name"] and body["location_id"] on
    // a const Json require the key to exist.
    if (textOf(body, "name").empty())
        return nameRequired();
    if (textOf(body, "location_id").empty())
        return fieldError("location_id", "The location field is required.");
    // The counter is raised before use, so the first register made is "reg-new-1"; a missing
    // receipt_prefix is stored as null.
    Json reg = {{"id", "reg-new-" + std::to_string(++m_registersMade)},
                {"name", body["name"]},
                {"location_id", body["location_id"]},
                {"receipt_prefix", body.value("receipt_prefix", Json())},
                {"is_active", true}};
    registers.push_back(reg);
    return data(201, reg);
}

FakeAnswer FakeDevices::updateRegister(const RecordedRequest& request)
{
    Json* reg =
        segmentsOf(request).size() == 2 ? rowById(registers, pathSegment(request, 1)) : nullptr;
    if (!reg)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    // An absent name leaves the old one alone; only a name that is sent but empty is refused.
    if (body.contains("name") && textOf(body, "name").empty())
        return nameRequired();
    // Just these three keys are copied, so a location_id or id in the body has no effect on the
    // row.
    for (const char* key : {"name", "receipt_prefix", "is_active"})
        if (body.contains(key))
            (*reg)[key] = body[key];
    return data(200, *reg);
}

FakeAnswer FakeDevices::pairingCode(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    if (segments.size() != 3 || segments[2] != QLatin1String("device-pairing-codes"))
        return FakeAnswer::error(404, "not_found");
    // Codes count up from the raised counter: the first is 4800 + 1, "PAIR-4801", the next
    // "PAIR-4802". The location is taken from the path as it stands, without a lookup.
    const std::string code = "PAIR-" + std::to_string(4800 + ++m_codes);
    pairingCodes.push_back({{"code", code}, {"location_id", segments[1].toStdString()}});
    return data(201, {{"code", code}, {"expires_at", "2026-12-19T10:15:00Z"}});
}

} // namespace pos::test
