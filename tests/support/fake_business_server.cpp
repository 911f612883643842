/*
 * Answers a till's requests from state held in memory. Each request passes one fixed chain: the
 * API root is checked, then a planned fault may answer, then the device token and epoch are
 * checked, then the hook or the gate runs, and last the route is looked up and called. Handlers
 * read and change the one business record at the time of the request, so a test may alter it
 * between calls. An activation must be taken before bootstrap or number blocks succeed, and its
 * epoch then guards most device paths. Errors that handlers throw for bad bodies become answers in
 * the dispatcher.
 */
#include "tests/support/fake_business_server.h"

#include "tests/support/body_fields.h"

#include <algorithm>
#include <array>

namespace pos::test {
namespace {

// The streams whose pages also carry a cursor and the server's time; every other stream is paged
// by token alone.
constexpr std::array catalogueStreams{"taxes",      "units",    "categories",
                                      "brands",     "products", "variants",
                                      "pack_sizes", "barcodes", "stock_levels"};

// Doubles as the list of series that exist: numberBlock() refuses a series missing here before it
// looks up the prefix, so at() there cannot throw.
const std::map<std::string, std::string> seriesPrefixes{
    {"receipt", "R"}, {"return", "RT"}, {"zreport", "Z"}, {"quotation", "Q"}};

bool isCatalogueStream(const std::string& stream)
{
    return std::find(catalogueStreams.begin(), catalogueStreams.end(), stream) !=
        catalogueStreams.end();
}

bool isDevicePath(const QString& apiPath)
{
    // Decides which checks a request meets: device paths need the token and run
    // beforeDeviceRequest, while the rest, "app/support" among them, go to the gate instead.
    return apiPath.startsWith(QLatin1String("device/")) ||
        apiPath.startsWith(QLatin1String("rv/device/"));
}

// Paths the till calls with its activation's epoch in "X-Activation-Epoch".
bool needsEpoch(const QString& apiPath)
{
    // "device/activation" is left out because a till has to read or take an activation before it
    // knows the epoch. The two sync paths are left out too, so records pushed under an earlier
    // epoch still arrive.
    return apiPath == QLatin1String("device/bootstrap") ||
        apiPath == QLatin1String("device/number-blocks") ||
        apiPath == QLatin1String("device/staff-sessions") ||
        apiPath == QLatin1String("device/staff-sessions/account") ||
        apiPath == QLatin1String("device/staff-session") ||
        apiPath.startsWith(QLatin1String("device/pull/")) ||
        apiPath.startsWith(QLatin1String("rv/device/"));
}

FakeAnswer data(const Json& value)
{
    return FakeAnswer::json(200, {{"data", value}});
}

// "p<offset>" is the opaque page token; a cursor is the offset after the last row sent.
std::size_t startOf(const RecordedRequest& request)
{
    // The page token wins when both are sent. "p200" loses its first letter and gives 200; text
    // that is no number gives 0, the start of the stream.
    if (const auto page = request.queryItem(QStringLiteral("page")))
        return page->mid(1).toULongLong();
    if (const auto cursor = request.queryItem(QStringLiteral("cursor")))
        return cursor->toULongLong();
    return 0;
}

} // namespace

FakeAnswer unauthenticated()
{
    return FakeAnswer::error(401, "unauthenticated");
}

FakeBusinessServer::FakeBusinessServer(const QString& serverPath)
    : m_apiPrefix(serverPath + QStringLiteral("/api/v1/")),
      m_http([this](const RecordedRequest& request) { return dispatch(request); })
{
    addDeviceRoutes();
}

QUrl FakeBusinessServer::address() const
{
    // Takes the API part off the end again: "/rovalen/api/v1/" gives "/rovalen", the address a
    // till is configured with.
    QUrl url = m_http.url();
    url.setPath(m_apiPrefix.chopped(QStringLiteral("/api/v1/").size()));
    return url;
}

QList<RecordedRequest> FakeBusinessServer::requestsTo(const QString& apiPath) const
{
    QList<RecordedRequest> matching;
    for (const auto& request : requests())
        if (request.path == m_apiPrefix + apiPath)
            matching.append(request);
    return matching;
}

void FakeBusinessServer::on(const QByteArray& method, const QString& apiPath, Route route)
{
    // One entry per method and path: adding the same pair again drops the earlier handler, which
    // is how a test overrides a built-in route.
    m_routes[{method, apiPath}] = std::move(route);
}

std::vector<std::pair<QByteArray, QString>> FakeBusinessServer::routeKeys() const
{
    std::vector<std::pair<QByteArray, QString>> keys;
    for (const auto& [key, route] : m_routes)
        keys.push_back(key);
    return keys;
}

std::optional<std::pair<QByteArray, QString>>
FakeBusinessServer::routeKeyOf(const RecordedRequest& request) const
{
    if (!request.path.startsWith(m_apiPrefix))
        return std::nullopt;
    const Route* found = routeFor(request.method, request.path.mid(m_apiPrefix.size()));
    for (const auto& [key, route] : m_routes)
        if (&route == found)
            return key;
    return std::nullopt;
}

void FakeBusinessServer::fault(const FakeAnswer& answer, const QString& apiPath, int times)
{
    // Faults are tried in the order they were added, so an earlier one that matches hides a later
    // one until it is used up.
    m_faults.push_back({answer, apiPath, times});
}

void FakeBusinessServer::block(const std::string& code)
{
    // Codes other than the two named here go out as 409. The fault is added without a path or a
    // count, so it matches whatever path is asked and stays until clearFaults().
    const int status = code == "unauthenticated" ? 401 : code == "device_revoked" ? 403 : 409;
    fault(FakeAnswer::error(status, code));
}

FakeAnswer FakeBusinessServer::dispatch(const RecordedRequest& request)
{
    if (!request.path.startsWith(m_apiPrefix))
        return FakeAnswer::error(404, "not_found");
    const QString apiPath = request.path.mid(m_apiPrefix.size());
    // Faults come before the token check, so a planned failure also answers, and is used up by, a
    // request that would have been refused.
    if (auto answer = takeFault(apiPath))
        return *answer;
    if (auto answer = refusal(apiPath, request))
        return *answer;
    // Runs only for requests that passed the token and epoch checks, and before the route is
    // looked up, so the handler sees whatever the hook changed.
    if (beforeDeviceRequest && isDevicePath(apiPath))
        beforeDeviceRequest();
    if (gate && !isDevicePath(apiPath))
        if (auto answer = gate(apiPath, request))
            return *answer;
    const Route* route = routeFor(request.method, apiPath);
    if (!route)
        return FakeAnswer::error(404, "not_found");
    try {
        return (*route)(request);
    } catch (const FieldRefused& refused) {
        return refused.answer();
    } catch (const nlohmann::json::parse_error&) {
        // parse_error derives from json::exception, so it has to be caught first; in the other
        // order a malformed body would be answered with 500 instead of a refusal of "body".
        return FieldRefused{"body", "The body must be a JSON object."}.answer();
    } catch (const nlohmann::json::exception&) {
        // A handler's own fault on what it was sent: the server fails the request, as a real
        // one does, instead of stopping.
        return FakeAnswer::error(500, "server_error");
    }
}

std::optional<FakeAnswer> FakeBusinessServer::takeFault(const QString& apiPath)
{
    for (auto fault = m_faults.begin(); fault != m_faults.end(); ++fault) {
        if (!fault->apiPath.isEmpty() && fault->apiPath != apiPath)
            continue;
        // Copied before the erase below, which destroys the fault and its answer. With times 2 the
        // count goes from 2 to 1, then to 0 and the fault is erased, so the third request is
        // routed. A count of -1 is never lowered.
        FakeAnswer answer = fault->answer;
        if (fault->remaining > 0 && --fault->remaining == 0)
            m_faults.erase(fault);
        return answer;
    }
    return std::nullopt;
}

std::optional<FakeAnswer> FakeBusinessServer::refusal(const QString& apiPath,
                                                      const RecordedRequest& request) const
{
    if (!isDevicePath(apiPath))
        return std::nullopt;
    // A missing header compares unequal to any value, so it is refused like a wrong token.
    if (request.header("Authorization") !=
        "Bearer " + QByteArray::fromStdString(m_business.deviceToken))
        return unauthenticated();
    // With no activation there is no epoch to compare, so the request goes on and its handler
    // decides; bootstrap, for one, answers device_not_activated.
    if (!needsEpoch(apiPath) || !m_business.activation)
        return std::nullopt;
    const auto epoch = request.header("X-Activation-Epoch");
    if (!epoch)
        return FakeAnswer::error(409, "activation_epoch_required");
    // After a second activation the epoch is 2, and a till still sending 1 is refused here. Text
    // that is no number reads as 0, which no activation taken through takeActivation() has, as
    // they count from 1.
    if (epoch->toLongLong() != (*m_business.activation)["epoch"].get<long long>())
        return FakeAnswer::error(409, "activation_epoch_mismatch");
    return std::nullopt;
}

FakeBusinessServer::Route FakeBusinessServer::route(const QByteArray& method,
                                                    const QString& apiPath) const
{
    // Returned as a copy, so a wrapper can keep calling the old handler after on() has put the
    // wrapper in its place.
    const Route* found = routeFor(method, apiPath);
    return found ? *found : Route();
}

const FakeBusinessServer::Route* FakeBusinessServer::routeFor(const QByteArray& method,
                                                              const QString& apiPath) const
{
    // An exact path beats every pattern, so a test can add "device/pull/products" beside the
    // general pull route.
    if (const auto exact = m_routes.find({method, apiPath}); exact != m_routes.end())
        return &exact->second;
    for (const auto& [key, route] : m_routes) {
        const auto& [routeMethod, routePath] = key;
        if (routeMethod == method && routePath.endsWith(QLatin1Char('*')) &&
            apiPath.startsWith(routePath.chopped(1)))
            return &route;
    }
    return nullptr;
}

void FakeBusinessServer::addDeviceRoutes()
{
    on("GET", QStringLiteral("device/activation"),
       [this](const RecordedRequest&) { return activation(); });
    on("POST", QStringLiteral("device/activation"),
       [this](const RecordedRequest&) { return takeActivation(); });
    on("GET", QStringLiteral("device/bootstrap"),
       [this](const RecordedRequest&) { return bootstrap(); });
    on("POST", QStringLiteral("device/number-blocks"),
       [this](const RecordedRequest& r) { return numberBlock(r); });
    on("GET", QStringLiteral("device/pull/*"),
       [this](const RecordedRequest& r) { return pull(r); });
    // The list is read from m_business on each request, so data a test sets later is served
    // without adding the route again.
    on("GET", QStringLiteral("rv/device/pharmacy"),
       [this](const RecordedRequest&) { return pharmacyList(m_business.pharmacyData); });
    on("GET", QStringLiteral("rv/device/denylist"),
       [this](const RecordedRequest&) { return pharmacyList(m_business.denylistData); });
    on("POST", QStringLiteral("device/staff-sessions"),
       [this](const RecordedRequest& r) { return staffSession(r); });
    // The body is not looked at, so any account signs in. The counter is shared with
    // staffSession(), which keeps tokens from the two routes distinct.
    on("POST", QStringLiteral("device/staff-sessions/account"), [this](const RecordedRequest&) {
        return data({{"token", "staff-session-" + std::to_string(++m_sessionCount)}});
    });
    on("DELETE", QStringLiteral("device/staff-session"),
       [](const RecordedRequest&) { return FakeAnswer::empty(204); });
    // Pushes and recoveries are handled alike and differ only in the list that keeps their bodies.
    on("POST", QStringLiteral("device/sync/push"),
       [this](const RecordedRequest& r) { return syncPush(r, m_business.pushedBatches); });
    on("POST", QStringLiteral("device/sync/recovery"),
       [this](const RecordedRequest& r) { return syncPush(r, m_business.recoveryBatches); });
    // Asked without a token, at the built-in server address.
    on("GET", QStringLiteral("app/support"),
       [this](const RecordedRequest&) { return data(m_business.support.value_or(nullptr)); });
}

FakeAnswer FakeBusinessServer::activation() const
{
    // With no activation "data" is null under status 200, not an error.
    return data(m_business.activation.value_or(nullptr));
}

FakeAnswer FakeBusinessServer::takeActivation()
{
    if (!m_business.deviceAssigned)
        return FakeAnswer::error(409, "device_not_associated");
    // The count serves as both id and epoch: the first call gives "act-1" with epoch 1, the next
    // "act-2" with epoch 2. The new activation replaces the old one, which makes requests with the
    // old epoch fail.
    const int number = ++m_business.activationCount;
    m_business.activation = Json{{"id", "act-" + std::to_string(number)},
                                 {"epoch", number},
                                 {"register_id", m_business.registerInfo["id"]},
                                 {"ended_at", nullptr}};
    return data(*m_business.activation);
}

FakeAnswer FakeBusinessServer::bootstrap() const
{
    if (!m_business.activation)
        return FakeAnswer::error(409, "device_not_activated");
    const Json& activation = *m_business.activation;
    // Only the current activation's blocks are sent. Older ones stay in numberBlocks, because
    // numberBlock() needs them to avoid handing out a number twice.
    Json blocks = Json::array();
    for (const auto& block : m_business.numberBlocks)
        if (block["register_activation_id"] == activation["id"])
            blocks.push_back(block);
    Json document = {
        {"activation", activation},
        {"staff", {{"version", m_business.staffVersion}, {"staff", m_business.staff}}},
        {"device", m_business.device},
        {"register", m_business.registerInfo},
        {"location", m_business.location},
        {"pos_settings", m_business.posSettings},
        {"currency", m_business.currency},
        {"receipt", m_business.receipt},
        {"offline_limit_hours", m_business.offlineLimitHours},
        {"number_blocks", blocks},
        {"server_time", {{"unix_ms", m_business.serverTime()}}},
        {"pharmacy", {{"enabled", m_business.pharmacyEnabled}}},
    };
    // The key is left out when there is no support entry, whereas "app/support" answers null then.
    if (m_business.support)
        document["support"] = *m_business.support;
    return data(document);
}

FakeAnswer FakeBusinessServer::numberBlock(const RecordedRequest& request)
{
    const std::string series = BodyFields(request).text("series");
    if (!seriesPrefixes.contains(series))
        return FakeAnswer::error(422, "validation_failed");
    if (!m_business.activation)
        return FakeAnswer::error(409, "device_not_activated");
    // Starts after the highest end of this series under any activation. With a block size of 100
    // the first receipt block is 1 to 100 and the next 101 to 200, even if the till was activated
    // again in between; other series count separately.
    std::int64_t start = 1;
    for (const auto& block : m_business.numberBlocks)
        if (block["series"] == series)
            start = std::max(start, block["end_value"].get<std::int64_t>() + 1);
    Json block = {{"id", "blk-" + std::to_string(m_business.numberBlocks.size() + 1)},
                  {"register_activation_id", (*m_business.activation)["id"]},
                  {"epoch", (*m_business.activation)["epoch"]},
                  {"series", series},
                  {"number_prefix", seriesPrefixes.at(series)},
                  {"start_value", start},
                  {"end_value", start + m_business.blockSize - 1}};
    m_business.numberBlocks.push_back(block);
    return data(block);
}

FakeAnswer FakeBusinessServer::pull(const RecordedRequest& request) const
{
    const std::string stream = request.path.section(QLatin1Char('/'), -1).toStdString();
    // Static so that the reference to the rows below can bind to it for an unknown stream, which
    // then reads as empty.
    static const Json noRows = Json::array();
    const auto found = m_business.streams.find(stream);
    // Read where it is held: a copy of the whole stream for each page made a pull of n pages
    // cost n times the stream.
    const Json& rows = found != m_business.streams.end() ? found->second : noRows;
    // Both ends are held to the row count, so an offset past the end gives an empty page. With 250
    // rows and pages of 100, the pages start at 0, 100 and 200 with next tokens "p100", "p200" and
    // null.
    const std::size_t start = std::min(startOf(request), rows.size());
    const std::size_t end = std::min(start + m_business.pageSize, rows.size());
    Json page = {
        {"rows", Json(rows.begin() + start, rows.begin() + end)},
        {"next_page", end < rows.size() ? Json("p" + std::to_string(end)) : Json(nullptr)}};
    if (isCatalogueStream(stream)) {
        // The offset after this page's last row. A till that comes back with cursor 250 gets only
        // rows appended since, so a test shows a change by appending a row, not by editing one
        // already sent.
        page["cursor"] = end;
        page["server_time"] = {{"unix_ms", m_business.serverTime()}};
    }
    return data(page);
}

FakeAnswer FakeBusinessServer::pharmacyList(const Json& list) const
{
    // With the pharmacy switched off the lists do not exist for the till, even if a test has
    // filled them.
    if (!m_business.pharmacyEnabled)
        return FakeAnswer::error(404, "not_found");
    return data(list);
}

FakeAnswer FakeBusinessServer::staffSession(const RecordedRequest& request)
{
    const BodyFields body(request);
    const auto pin = m_business.staffPins.find(body.text("user_id"));
    // An unknown user and a wrong PIN get the same answer.
    if (pin == m_business.staffPins.end() || pin->second != body.text("pin"))
        return FakeAnswer::error(422, "pin_invalid");
    return data({{"token", "staff-session-" + std::to_string(++m_sessionCount)}});
}

FakeAnswer FakeBusinessServer::syncPush(const RecordedRequest& request, std::vector<Json>& batches)
{
    const BodyFields fields(request);
    const Json& records = fields.array("records");
    // Kept before the records are looked at, so a batch refused further down is still in the list.
    batches.push_back(fields.body());
    Json results = Json::array();
    for (const auto& record : records) {
        if (!record.is_object())
            fields.refuse("records", "Every record must be an object.");
        // Called before the result is looked up, so the hook can still set pushResults for this
        // very record.
        if (onPushedRecord)
            onPushedRecord(record);
        const std::string id = record.value("id", "");
        const auto chosen = m_business.pushResults.find(id);
        const bool given = chosen != m_business.pushResults.end();
        // A record without an entry in pushResults is accepted with a null code; a test adds an
        // entry under the record's id to have it answered otherwise.
        results.push_back({{"id", id},
                           {"status", given ? chosen->second.first : "accepted"},
                           {"code", given ? chosen->second.second : Json(nullptr)}});
    }
    return data({{"results", results}});
}

} // namespace pos::test
