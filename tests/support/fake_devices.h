// The device endpoints of the fake back office: the paired tills with their status, register and
// history, the registers of the business, and the pairing codes for new tills, over in-memory
// state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>

namespace pos::test {

// Installs its routes on the server beside the back office, whose manager tokens it takes;
// every route wants a live one. Tests set the members before the calls and read them
// afterwards. A device row holds "id", "name", "status", "location" ({"id", "name"}),
// "register_id" and what the till reports of itself; a register row "id", "name",
// "location_id", "receipt_prefix" and "is_active". The list shows each register with the
// "activation" of the device that holds it (a device not removed whose "register_id" it is),
// unless the row has an "activation" of its own.
class FakeDevices {
public:
    FakeDevices(FakeBusinessServer& server, const FakeBackOffice& backOffice);

    Json devices = Json::array();
    Json registers = Json::array();
    // Device id -> its history entries ({"action", "at", "actor"}), oldest first.
    std::map<std::string, Json> history;
    // Every pairing code handed out: {"code", "location_id"}.
    Json pairingCodes = Json::array();
    std::size_t pageSize = 20; // when the request names no "per_page"
    // The "at" of every entry the fake writes.
    std::string now = "2026-12-19T10:00:00.000000Z";

private:
    using Handler = FakeAnswer (FakeDevices::*)(const RecordedRequest&);

    void addRoutes(FakeBusinessServer& server);
    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer historyOf(const RecordedRequest& request);
    FakeAnswer update(const RecordedRequest& request);
    FakeAnswer statusAction(const RecordedRequest& request);
    FakeAnswer revoke(const RecordedRequest& request);
    FakeAnswer pairingCode(const RecordedRequest& request);
    FakeAnswer registerList(const RecordedRequest& request) const;
    FakeAnswer addRegister(const RecordedRequest& request);
    FakeAnswer updateRegister(const RecordedRequest& request);

    Json* deviceOf(const RecordedRequest& request);
    // Appends the entry to the device's history, done by the request's manager.
    void record(const Json& device, const char* action, const RecordedRequest& request);

    const FakeBackOffice& m_backOffice;
    int m_codes = 0;
    int m_registersMade = 0;
};

} // namespace pos::test
