#pragma once

#include "tests/support/fake_http_server.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// What the fake server knows of one business, as its device endpoints see it. Tests set it up
// before the calls and read it afterwards.
struct FakeBusiness {

    std::string deviceToken = "device-token";
    bool deviceAssigned = true; // false: taking an activation fails with device_not_associated
    Json device = {{"id", "dev-1"}, {"name", "Till 1"}, {"receipt_prefix", "T1"}};
    std::optional<Json> activation; // the latest one, live while its "ended_at" is null
    int activationCount = 0;

    Json registerInfo = {{"id", "reg-1"}, {"name", "Front till"}};
    Json location = {{"id", "loc-1"}, {"name", "Main street"}};
    Json posSettings = {{"refund_approval_threshold", 0}, {"quotation_validity_days", 30}};
    Json currency = {{"code", "USD"}, {"digits", 2}};
    Json receipt = {{"business", {{"name", "Corner Pharmacy"}}}};
    std::optional<Json> support;
    Json offlineLimitHours = 72;
    bool pharmacyEnabled = false;
    std::string staffVersion = "1";
    Json staff = Json::array();
    std::map<std::string, std::string> staffPins; // user id -> PIN
    std::int64_t serverTimeMs = 1'700'000'000'000;
    // The server's time when set (a running clock), else serverTimeMs.
    std::function<std::int64_t()> clock;
    std::int64_t serverTime() const { return clock ? clock() : serverTimeMs; }

    int blockSize = 100;
    Json numberBlocks = Json::array(); // every block handed out, in order

    // Rows of every pull stream by name ("products", "held_sales", "sales", ...).
    std::map<std::string, Json> streams;
    std::size_t pageSize = 100;
    Json pharmacyData = Json::object();
    Json denylistData = Json::array();

    std::vector<Json> pushedBatches;   // bodies of sync pushes, in order
    std::vector<Json> recoveryBatches; // bodies sent to the recovery endpoint
    std::map<std::string, std::pair<std::string, Json>> pushResults; // record id -> status, code
};

// A business server for tests on 127.0.0.1: the device endpoints over in-memory state, every
// request recorded, and switches to make any path fail. Never linked into the program.
class FakeBusinessServer {
public:
    using Route = std::function<FakeAnswer(const RecordedRequest&)>;

    // The server address carries `serverPath`, so the API root is <serverPath>/api/v1/.
    explicit FakeBusinessServer(const QString& serverPath = QStringLiteral("/rovalen"));

    QUrl address() const;
    FakeBusiness& business() { return m_business; }
    const FakeBusiness& business() const { return m_business; }
    const QList<RecordedRequest>& requests() const { return m_http.requests(); }
    // Requests to one path relative to the API root, such as "device/bootstrap".
    QList<RecordedRequest> requestsTo(const QString& apiPath) const;
    int releaseHeld() { return m_http.releaseHeld(); }
    // The HTTP layer under the routes: its keys and its faults after handling.
    FakeHttpServer& http() { return m_http; }
    // See FakeHttpServer::acknowledgeAtOnce.
    void acknowledgeAtOnce(bool on) { m_http.acknowledgeAtOnce(on); }
    // See FakeHttpServer::stopAnswering.
    void stopAnswering() { m_http.stopAnswering(); }
    // See FakeHttpServer::answeringCpu.
    std::chrono::nanoseconds answeringCpu() const { return m_http.answeringCpu(); }

    // Adds or replaces the route of `method` and `apiPath` (a trailing "*" matches any rest).
    void on(const QByteArray& method, const QString& apiPath, Route route);
    // The route that answers `method` and `apiPath` now, to be wrapped by another; empty when
    // none does.
    Route route(const QByteArray& method, const QString& apiPath) const;

    // The method and path of every route there is, in order.
    std::vector<std::pair<QByteArray, QString>> routeKeys() const;
    // The method and path of the route that answers `request`; none when no route does or the
    // request is not below the API root.
    std::optional<std::pair<QByteArray, QString>> routeKeyOf(const RecordedRequest& request) const;

    // Answers the next `times` requests to `apiPath` (all paths when empty) with `answer`
    // instead of routing them; `times` -1 keeps it until clearFaults().
    void fault(const FakeAnswer& answer, const QString& apiPath = {}, int times = -1);
    void clearFaults() { m_faults.clear(); }
    // Refuses every device request with a code that blocks the till, under its usual status.
    void block(const std::string& code);

    // Told every record of every sync push as it arrives.
    std::function<void(const Json&)> onPushedRecord;
    // Run before every device request is routed: to bring what the tills read up to date with
    // state kept elsewhere.
    std::function<void()> beforeDeviceRequest;
    // Asked before every request outside the device endpoints is routed, with its path below the
    // API root: an answer refuses the request with it.
    std::function<std::optional<FakeAnswer>(const QString& apiPath, const RecordedRequest&)> gate;

private:
    struct Fault {
        FakeAnswer answer;
        QString apiPath;
        int remaining;
    };

    FakeAnswer dispatch(const RecordedRequest& request);
    std::optional<FakeAnswer> takeFault(const QString& apiPath);
    std::optional<FakeAnswer> refusal(const QString& apiPath, const RecordedRequest& request) const;
    const Route* routeFor(const QByteArray& method, const QString& apiPath) const;
    void addDeviceRoutes();

    FakeAnswer activation() const;
    FakeAnswer takeActivation();
    FakeAnswer bootstrap() const;
    FakeAnswer numberBlock(const RecordedRequest& request);
    FakeAnswer pull(const RecordedRequest& request) const;
    FakeAnswer pharmacyList(const Json& data) const;
    FakeAnswer staffSession(const RecordedRequest& request);
    FakeAnswer syncPush(const RecordedRequest& request, std::vector<Json>& batches);

    QString m_apiPrefix;
    FakeBusiness m_business;
    std::map<std::pair<QByteArray, QString>, Route> m_routes;
    std::vector<Fault> m_faults;
    int m_sessionCount = 0;
    FakeHttpServer m_http; // last: its handler reads the members above
};

// The answer to a request that is not signed in: 401 "unauthenticated".
FakeAnswer unauthenticated();

} // namespace pos::test
