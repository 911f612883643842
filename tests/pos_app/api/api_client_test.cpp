/*
 * Runs the API client over a real Qt network manager against a fake local server, and checks both
 * what arrives on the wire and what the caller gets back. Most tests set the fixture's answer,
 * start a call, await its task, then look at the result or error and at the request the server
 * recorded. The answer is read when a request arrives, so it has to be set before the call is
 * awaited. Time limits run on hand-driven timers and expire only when a test advances them. The
 * app version and locale are shared by the whole process, so the fixture clears them after each
 * test.
 */
#include "pos_app/api/api_client.h"
#include "pos_app/api/closable_network_access.h"

#include "pos_app/api/request_globals.h"
#include "pos_app/api/response_body.h"
#include "pos_app/api/send_at_once.h"
#include "pos_app/api/server_address.h"
#include "pos_core/json_text.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/manual_timers.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace pos::app {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::failureOf;
using test::FakeAnswer;
using test::FakeHttpServer;
using test::ManualTimers;
using test::RecordedRequest;

// Collects every value sent under a name, whatever its case. Returning a list lets a test see a
// header sent twice: a caller's value left beside the till's own would show as two entries. An
// absent header gives an empty list.
QList<QByteArray> valuesOf(const RecordedRequest& request, const QByteArray& name)
{
    QList<QByteArray> values;
    for (const auto& [key, value] : request.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    return values;
}

// Makes a getter that returns the same token at each call. With nullopt the client has a getter
// that yields no token, which is a different case from having no getter at all.
TokenGetter tokenOf(std::optional<QString> token)
{
    return [token] { return token; };
}

class ApiClientTest : public ::testing::Test {
protected:
    // Both values are global and go out as headers. Left set, they would leak into later tests,
    // such as the one that expects no X-App-Version header.
    void TearDown() override
    {
        setAppVersion(std::nullopt);
        setRequestLocale(std::nullopt);
    }

    // Puts the application under a sub-path of the fake server, so the recorded paths show whether
    // the client keeps that prefix: "/rovalen" becomes "/rovalen/api/v1/...".
    QUrl serverAddress() const { return server.url().resolved(QUrl(QStringLiteral("/rovalen"))); }

    // Builds a client on the fixture's server, network manager and timers. It is returned by
    // value, so many tests start a call on a temporary client that is gone before the answer
    // arrives.
    ApiClient client(TokenGetter token = {},
                     std::chrono::milliseconds limit = ApiClient::defaultTimeLimit)
    {
        return ApiClient(serverAddress(), http, std::move(token), limit, timers);
    }

    // Needs at least one recorded request, because last() may not be called on an empty list.
    const RecordedRequest& lastRequest() const { return server.requests().last(); }

    ManualTimers timers; // first: outlives the calls of the clients below
    QNetworkAccessManager http;
    FakeAnswer answer = FakeAnswer::json(200, {{"ok", true}});
    // The handler reads the answer member through this at each request, so a test can change it
    // between calls. The server is declared after the answer and is therefore destroyed before it.
    FakeHttpServer server{[this](const RecordedRequest&) { return answer; }};
};

TEST(ApiClientUrls, ResolvePathsUnderTheApiRoot)
{
    QNetworkAccessManager http;
    // The two addresses differ only in the final slash and have to give the same URLs. Under plain
    // URL resolution, a relative path would replace "rovalen" in the address without the slash.
    const ApiClient withoutSlash(QUrl(QStringLiteral("https://pos.example.com/rovalen")), http);
    const ApiClient withSlash(QUrl(QStringLiteral("https://pos.example.com/rovalen/")), http);
    struct Case {
        QString path;
        // Without a value, the query written in the path is kept. Any value replaces it, and an
        // empty one removes it, so "sales?page=2" becomes "sales".
        std::optional<ApiTexts> query;
        const char* url;
    };
    // A leading slash in the path does not jump to the root of the host: both spellings of
    // app/sign-in end up under api/v1. In a replaced query the characters that have a meaning
    // there are escaped, so "a b&c=d/+é" stays one value.
    const Case cases[] = {
        {"app/sign-in", std::nullopt, "https://pos.example.com/rovalen/api/v1/app/sign-in"},
        {"/app/sign-in", std::nullopt, "https://pos.example.com/rovalen/api/v1/app/sign-in"},
        {"device/pull/sales?page=2", std::nullopt,
         "https://pos.example.com/rovalen/api/v1/device/pull/sales?page=2"},
        {"device/pull/sales?page=2", ApiTexts{{"cursor", "a b&c=d/+é"}},
         "https://pos.example.com/rovalen/api/v1/device/pull/"
         "sales?cursor=a%20b%26c%3Dd%2F%2B%C3%A9"},
        {"device/pull/sales?page=2", ApiTexts{},
         "https://pos.example.com/rovalen/api/v1/device/pull/sales"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The fully encoded form is compared because a friendlier rendering could show some
        // escapes as plain characters and hide a wrong encoding.
        EXPECT_EQ(
            withoutSlash.requestUrl(c.path, c.query).toString(QUrl::FullyEncoded).toStdString(),
            c.url);
        EXPECT_EQ(withSlash.requestUrl(c.path, c.query).toString(QUrl::FullyEncoded).toStdString(),
                  c.url);
    }
}

TEST(ApiClientUrls, RefusesAServerAddressThatWouldSendTokensInClear)
{
    QNetworkAccessManager http;
    try {
        // The constructor itself throws, so no client exists that could send anything to this
        // address. Plain http is accepted for the loopback address, which the tests below depend
        // on.
        ApiClient(QUrl(QStringLiteral("http://pos.example.com/rovalen")), http);
        FAIL() << "accepted";
    } catch (const ServerAddressError& error) {
        EXPECT_EQ(error.argument(), "baseUrl");
    }
}

TEST_F(ApiClientTest, SendsPathAndReplacedQueryOnTheWire)
{
    // The path carries page=2 but the call passes its own query, so page=3 has to arrive and the
    // old value must not.
    awaitTask(client().get(QStringLiteral("/device/pull/sales?page=2"), {},
                           ApiTexts{{"page", "3"}, {"note", "a&b"}}));
    EXPECT_EQ(lastRequest().path, "/rovalen/api/v1/device/pull/sales");
    // The ampersand inside the note travels as %26. Unescaped, it would split the value and the
    // server would read the note as "a".
    EXPECT_EQ(lastRequest().query, "page=3&note=a%26b");
    EXPECT_EQ(lastRequest().queryItem(QStringLiteral("note")), "a&b");
}

// With Nagle's algorithm on, the end of a large request would wait for the server's delayed
// acknowledgement; the fake server acknowledges as a real one does (not at once).
TEST_F(ApiClientTest, ConnectionsSendEachWriteAtOnce)
{
    // The body is larger than a single TCP segment can carry, so it cannot leave in one piece.
    const Json large = {{"records", std::string(200'000, 'x')}};
    for (int call = 0; call < 2; ++call) { // a new connection, then the kept-alive one
        SCOPED_TRACE(call);
        awaitTask(client().post(QStringLiteral("device/sync/push"), large));
        const std::vector<int> connections = tcpConnectionsTo(server.url().port());
        // Without this check an empty list would skip the loop below and the test would pass
        // having looked at no socket.
        ASSERT_FALSE(connections.empty());
        for (const int socket : connections) {
            int noDelay = 0;
            socklen_t length = sizeof noDelay;
            // The option is read back from the kernel for each open connection, so the check
            // covers the sockets really in use and not merely a setting on the manager.
            ASSERT_EQ(::getsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
            EXPECT_EQ(noDelay, 1);
        }
    }
    EXPECT_EQ(server.requests().size(), 2);
    // Comparing the length with the dumped JSON shows that the last large body arrived whole.
    EXPECT_EQ(server.requests().last().body.size(), QByteArray::fromStdString(large.dump()).size());
}

TEST_F(ApiClientTest, TillHeadersReplaceTheCallersOwn)
{
    setRequestLocale(QStringLiteral("fr"));
    setAppVersion(QStringLiteral("2.3.1+233"));
    // The caller passes its own version of each till header, in other letter cases and with other
    // values. Replacement has to ignore case, or the server would get both values.
    // X-Activation-Epoch is not a till header and passes through unchanged.
    awaitTask(client(tokenOf(QStringLiteral("tok")))
                  .post(QStringLiteral("device/staff-sessions"), Json{{"pin", "1234"}},
                        {{"accept", "text/html"},
                         {"X-LOCALE", "de"},
                         {"x-app-version", "0.1"},
                         {"authorization", "Basic eDp5"},
                         {"content-type", "text/plain"},
                         {"X-Activation-Epoch", "7"}}));
    const auto& request = lastRequest();
    EXPECT_EQ(valuesOf(request, "Accept"), QList<QByteArray>{"application/json"});
    EXPECT_EQ(valuesOf(request, "X-Locale"), QList<QByteArray>{"fr"});
    EXPECT_EQ(valuesOf(request, "X-App-Version"), QList<QByteArray>{"2.3.1+233"});
    EXPECT_EQ(valuesOf(request, "Authorization"), QList<QByteArray>{"Bearer tok"});
    EXPECT_EQ(valuesOf(request, "Content-Type"), QList<QByteArray>{"application/json"});
    EXPECT_EQ(valuesOf(request, "X-Activation-Epoch"), QList<QByteArray>{"7"});
    EXPECT_EQ(request.jsonBody(), (Json{{"pin", "1234"}}));
    // The till's headers go out in the order they are set, the body's type last.
    const QByteArrayList tillHeaders{"accept", "x-locale", "x-app-version", "authorization",
                                     "content-type"};
    QByteArrayList order;
    // Headers outside the list, such as those the HTTP layer adds, are skipped, so only the
    // relative order of the till's own headers is compared.
    for (const auto& [name, value] : request.headers)
        if (tillHeaders.contains(name.toLower()))
            order.append(name.toLower());
    EXPECT_EQ(order.join(' ').toStdString(), tillHeaders.join(' ').toStdString());
}

TEST_F(ApiClientTest, CallersHeadersStandWhereTheTillHasNoValue)
{
    // The getter returns no token and the fixture leaves the locale unset, so the till has nothing
    // to put in place of the caller's two headers and they go out as given.
    awaitTask(client(tokenOf(std::nullopt))
                  .get(QStringLiteral("app/support"),
                       {{"Authorization", "Basic eDp5"}, {"X-Locale", "de"}}));
    EXPECT_EQ(valuesOf(lastRequest(), "Authorization"), QList<QByteArray>{"Basic eDp5"});
    EXPECT_EQ(valuesOf(lastRequest(), "X-Locale"), QList<QByteArray>{"de"});
    EXPECT_TRUE(valuesOf(lastRequest(), "X-App-Version").isEmpty());

    // With neither a token getter nor a caller's header, the Authorization header is left out
    // altogether, not sent empty.
    awaitTask(client().get(QStringLiteral("app/support")));
    EXPECT_TRUE(valuesOf(lastRequest(), "Authorization").isEmpty());
}

TEST_F(ApiClientTest, EachCallSendsItsMethodAndOnlyAGivenBody)
{
    const ApiClient api = client();
    struct Case {
        // Kept as a function so that each request starts only when the loop reaches its case. The
        // functions hold the client by reference, so it has to outlive the table.
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        // A null stands for a request without a body. An empty object is a body of its own and has
        // to be sent, as the PATCH case shows.
        Json body;
    };
    const Case cases[] = {
        {[&] { return api.get(QStringLiteral("x")); }, "GET", nullptr},
        {[&] { return api.post(QStringLiteral("x")); }, "POST", nullptr},
        {[&] {
             return api.post(QStringLiteral("x"), Json::array({1, "é"}));
         },
         "POST", Json::array({1, "é"})},
        {[&] {
             return api.put(QStringLiteral("x"), Json{{"b", 1}, {"a", 2}});
         },
         "PUT", Json{{"b", 1}, {"a", 2}}},
        {[&] { return api.patch(QStringLiteral("x"), Json::object()); }, "PATCH", Json::object()},
        {[&] {
             return api.deleteResource(QStringLiteral("x"), {{"X-Staff-Session", "s"}});
         },
         "DELETE", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        awaitTask(c.call());
        EXPECT_EQ(lastRequest().method, c.method);
        EXPECT_EQ(lastRequest().jsonBody(), c.body);
        EXPECT_EQ(lastRequest().jsonBody().dump(), c.body.dump()); // key order kept
        // The content type is expected exactly when a body was given: absent for the null cases,
        // present for the empty object.
        EXPECT_EQ(valuesOf(lastRequest(), "Content-Type").isEmpty(), c.body.is_null());
    }
    awaitTask(api.post(QStringLiteral("x")));
    EXPECT_EQ(lastRequest().header("Content-Length"), "0"); // servers may refuse a POST without it
}

// A status the server answers with and the kind of error the caller should see for it. The JSON
// calls and the file calls each have a table of these.
struct StatusCase {
    int status;
    ApiErrorKind kind;
};

TEST_F(ApiClientTest, JsonCallFailsByTheStatusTable)
{
    // Statuses with a meaning of their own get their own kind, 500 and 503 are server failures,
    // and the rest, here 302, 400 and 418, are unexpectedStatus.
    const StatusCase cases[] = {
        {302, ApiErrorKind::unexpectedStatus}, {400, ApiErrorKind::unexpectedStatus},
        {401, ApiErrorKind::unauthenticated},  {403, ApiErrorKind::forbidden},
        {404, ApiErrorKind::notFound},         {409, ApiErrorKind::conflict},
        {418, ApiErrorKind::unexpectedStatus}, {422, ApiErrorKind::rejected},
        {429, ApiErrorKind::rateLimited},      {500, ApiErrorKind::server},
        {503, ApiErrorKind::server},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer = FakeAnswer::error(c.status, "register_in_use");
        const auto error =
            failureOf(client().patch(QStringLiteral("device/bootstrap"), Json::object()));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.status(), c.status);
        EXPECT_EQ(error.code(), "register_in_use");
        EXPECT_EQ(error.method(), "PATCH");
        // The error carries the full path on the server, with the prefix and API root, but not the
        // host.
        EXPECT_EQ(error.path(), "/rovalen/api/v1/device/bootstrap");
    }
}

TEST_F(ApiClientTest, UploadAndDownloadFailByTheirOwnStatusTable)
{
    // File calls have no unexpectedStatus or rateLimited here: 302, 400 and 429 all become server.
    // Code that handles rateLimited for JSON calls will not see it from an upload or a download.
    const StatusCase cases[] = {
        {302, ApiErrorKind::server},          {400, ApiErrorKind::server},
        {401, ApiErrorKind::unauthenticated}, {403, ApiErrorKind::forbidden},
        {404, ApiErrorKind::notFound},        {409, ApiErrorKind::conflict},
        {422, ApiErrorKind::rejected},        {429, ApiErrorKind::server},
        {500, ApiErrorKind::server},
    };
    // The same body answers both calls, so the differing field errors below come from how each
    // call reads it and not from the server.
    const Json body = {{"code", "not_acceptable"}, {"errors", {{"file", {"too big"}}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer = FakeAnswer::json(c.status, body);
        const auto uploadError =
            failureOf(client().upload(QStringLiteral("products/import"), "a,b",
                                      QStringLiteral("file"), {}, QStringLiteral("p.csv")));
        EXPECT_EQ(uploadError.kind(), c.kind);
        EXPECT_EQ(uploadError.method(), "POST");
        EXPECT_EQ(uploadError.status(), c.status);
        EXPECT_EQ(uploadError.code(), "not_acceptable");
        EXPECT_EQ(uploadError.fieldErrors(), (FieldErrors{{"file", {"too big"}}}));

        const auto downloadError = failureOf(client().download(QStringLiteral("reports/export")));
        EXPECT_EQ(downloadError.kind(), c.kind);
        EXPECT_EQ(downloadError.method(), "GET");
        EXPECT_EQ(downloadError.path(), "/rovalen/api/v1/reports/export");
        EXPECT_EQ(downloadError.code(), "not_acceptable");
        // A download keeps the code but drops the field errors, although the body listed one for
        // "file".
        EXPECT_TRUE(downloadError.fieldErrors().empty());
    }
}

TEST_F(ApiClientTest, DownloadSucceedsOnlyWith200)
{
    // Other success statuses fail as well, even when they carry bytes. A 206, for example,
    // announces only part of a file, and saving it would pass off a fragment as the whole.
    for (const int status : {201, 204, 206}) {
        SCOPED_TRACE(status);
        answer = FakeAnswer::bytes(status, "text/csv", "a,b");
        const auto error = failureOf(client().download(QStringLiteral("reports/export")));
        EXPECT_EQ(error.kind(), ApiErrorKind::server);
        EXPECT_EQ(error.status(), status);
        EXPECT_EQ(error.code(), std::nullopt);
    }
}

TEST_F(ApiClientTest, UploadTakesAnyObjectOrNothingFromASuccess)
{
    answer = FakeAnswer::json(201, {{"data", {{"imported", 3}}}});
    // Starts a new upload each time it is called, so the second call meets the answer set in
    // between.
    const auto upload = [&] {
        return awaitTask(client().upload(QStringLiteral("products/import"), "x",
                                         QStringLiteral("file"), {}, QStringLiteral("p.csv")));
    };
    EXPECT_EQ(upload(), (Json{{"data", {{"imported", 3}}}}));
    answer = FakeAnswer::bytes(200, "text/plain", "done");
    // A success that is not JSON still counts as done and gives an empty object. The same body
    // would make a JSON call fail as malformedResponse.
    EXPECT_EQ(upload(), Json::object());
}

TEST_F(ApiClientTest, UploadSendsFieldsThenTheFilePart)
{
    setAppVersion(QStringLiteral("2.3.1+233"));
    // The file's length is passed as 13 because its content holds a zero byte: 11 characters of
    // text and line end, then two raw bytes. Without the length the array would stop at the zero.
    // The file name holds a quote and a line break, which unescaped would end the name and begin a
    // header of the server's choosing.
    awaitTask(client(tokenOf(QStringLiteral("tok")))
                  .upload(QStringLiteral("/products/import"),
                          QByteArray("name,price\n\x00\xff", 13), QStringLiteral("file"),
                          {{"mode", "merge"}, {"location", "loc-1"}},
                          QStringLiteral("a\"b\r\nX-Evil: 1.csv")));
    const auto& request = lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/rovalen/api/v1/products/import");
    EXPECT_EQ(valuesOf(request, "Accept"), QList<QByteArray>{"application/json"});
    EXPECT_EQ(valuesOf(request, "Authorization"), QList<QByteArray>{"Bearer tok"});
    EXPECT_EQ(valuesOf(request, "X-App-Version"), QList<QByteArray>{"2.3.1+233"});
    EXPECT_TRUE(request.header("Content-Type")->startsWith("multipart/form-data; boundary="));
    const QByteArray& body = request.body;
    // The blank line directly after the name shows that a field's part has no further headers, and
    // the value follows at once.
    const qsizetype mode = body.indexOf("name=\"mode\"\r\n\r\nmerge\r\n");
    const qsizetype location = body.indexOf("name=\"location\"\r\n\r\nloc-1\r\n");
    // The quote becomes %22 and the line break %0D%0A, so the whole name stays inside its quotes.
    const qsizetype file = body.indexOf("name=\"file\"; filename=\"a%22b%0D%0AX-Evil: 1.csv\"");
    // indexOf gives -1 for a missing part. Since mode must be at least 0 and each later position
    // larger than the one before, this one condition covers both presence and order.
    EXPECT_TRUE(mode >= 0 && location > mode && file > location) << body.toStdString();
    EXPECT_GT(body.indexOf("application/octet-stream"), file);
    EXPECT_GT(body.indexOf(QByteArray("name,price\n\x00\xff", 13)), file);
    EXPECT_EQ(body.indexOf("\r\nX-Evil"), -1);
}

TEST_F(ApiClientTest, DownloadKeepsTheBytesAndABareFileName)
{
    // The length of 17 counts 15 characters of text and two raw bytes. It has to be given because
    // a zero byte would otherwise end the array, and the test is there to show that such bytes
    // survive.
    const QByteArray bytes("id,total\n1,250\n\x00\xfe", 17);
    answer =
        FakeAnswer::bytes(200, "text/csv", bytes)
            .withHeader("Content-Disposition", "attachment; filename=\"../../../home/x/.profile\"");
    const auto file = awaitTask(
        client().download(QStringLiteral("reports/export"), ApiTexts{{"from", "2026-01-01"}}));
    EXPECT_EQ(file.bytes, bytes);
    // Only the last component of the suggested name is kept, so a name sent by the server cannot
    // direct the file into another directory.
    EXPECT_EQ(file.fileName, QStringLiteral(".profile"));
    // A download may be of any type, so it accepts everything where the other calls ask for JSON.
    EXPECT_EQ(valuesOf(lastRequest(), "Accept"), QList<QByteArray>{"*/*"});
    EXPECT_EQ(lastRequest().query, "from=2026-01-01");

    // Without a Content-Disposition header there is no file name; none is made up from the path.
    answer = FakeAnswer::bytes(200, "text/csv", bytes);
    EXPECT_EQ(awaitTask(client().download(QStringLiteral("reports/export"))).fileName,
              std::nullopt);
}

TEST_F(ApiClientTest, ConnectionFailuresAreNetworkWithoutStatus)
{
    // The connection is closed without an answer, answers with something other than HTTP, or ends
    // before the 100 promised bytes have come. The last case did send a 200, but the error still
    // has no status, because the answer never arrived whole.
    const FakeAnswer failures[] = {
        FakeAnswer::drop(),
        FakeAnswer::raw("not http at all\r\n\r\n"),
        FakeAnswer::raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"cut\":"),
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.wireBytes().toStdString());
        answer = failure;
        // The plus sign turns each captureless lambda into a plain function pointer. That gives
        // both one common type, which the braced list needs.
        for (auto* call :
             {+[](const ApiClient& api) {
                  return failureOf(api.post(QStringLiteral("device/sync/push")));
              },
              +[](const ApiClient& api) { return failureOf(api.download(QStringLiteral("f"))); }}) {
            const auto error = call(client());
            EXPECT_EQ(error.kind(), ApiErrorKind::network);
            EXPECT_EQ(error.status(), std::nullopt);
            EXPECT_EQ(error.code(), std::nullopt);
        }
    }
}

TEST_F(ApiClientTest, RefusedConnectionIsNetwork)
{
    // Listening briefly has the system pick a free port. Once it is closed again nothing answers
    // there, so the connection is refused without relying on a fixed port number.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/rovalen").arg(closed.serverPort()));
    closed.close();
    const auto error = failureOf(ApiClient(address, http, {}, ApiClient::defaultTimeLimit, timers)
                                     .get(QStringLiteral("device/activation")));
    EXPECT_EQ(error.kind(), ApiErrorKind::network);
    // The text leaves out the status and the code when the error has neither.
    EXPECT_STREQ(error.what(), "ApiException(network: GET /rovalen/api/v1/device/activation)");
}

TEST_F(ApiClientTest, SuccessWithoutBodyIsAnEmptyObject)
{
    // A body of nothing but white space counts as no body, just like a 204.
    for (auto empty :
         {FakeAnswer::empty(204), FakeAnswer::bytes(200, "application/json", " \r\n\t ")}) {
        answer = empty;
        EXPECT_EQ(awaitTask(client().post(QStringLiteral("device/sync/push"))), Json::object());
    }
    answer = FakeAnswer::bytes(200, "application/json", R"({"z": 1, "a": [1.50, "x"]})");
    // The keys keep the order the server wrote them in, z before a. The numbers are parsed, not
    // copied as text, so 1.50 is written back as 1.5.
    EXPECT_EQ(awaitTask(client().get(QStringLiteral("x"))).dump(), R"({"z":1,"a":[1.5,"x"]})");
}

TEST_F(ApiClientTest, SuccessThatIsNotAJsonObjectIsMalformed)
{
    // The first four are valid JSON but not objects, and the last two do not parse. All give the
    // same kind, and the 200 is kept because the answer did arrive.
    for (const char* body : {"[]", "null", "42", "\"text\"", "<html>busy</html>", "{\"data\":"}) {
        SCOPED_TRACE(body);
        answer = FakeAnswer::bytes(200, "application/json", body);
        const auto error = failureOf(client().get(QStringLiteral("device/bootstrap")));
        EXPECT_EQ(error.kind(), ApiErrorKind::malformedResponse);
        EXPECT_EQ(error.status(), 200);
        EXPECT_EQ(error.code(), std::nullopt);
    }
}

// {"a":[[[…]]]} with `levels` levels in all.
QByteArray nestedAnswer(int levels)
{
    // The outer object is the first level, so one bracket fewer is needed than there are levels: 2
    // gives {"a":[]}.
    return "{\"a\":" + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + "}";
}

// Copying or destroying a parsed value recurses once per level, so depth is bounded while the
// body is read.
TEST_F(ApiClientTest, AnswerNestedBeyondTheBoundIsMalformed)
{
    for (const int levels : {2, 256, 257, 100'000}) {
        SCOPED_TRACE(levels);
        answer = FakeAnswer::bytes(200, "application/json", nestedAnswer(levels));
        const auto call = [&] { return client().get(QStringLiteral("device/bootstrap")); };
        // The bound itself is still accepted. The expected result follows the constant, so the
        // chosen depths test both sides only while the constant lies between the smallest and the
        // largest of them.
        if (levels <= core::maxJsonDepth) {
            EXPECT_TRUE(awaitTask(call()).contains("a"));
            continue;
        }
        EXPECT_EQ(failureOf(call()).kind(), ApiErrorKind::malformedResponse);
        // An upload treats an answer nested too deeply like any other unreadable success and
        // returns an empty object; it does not fail.
        EXPECT_EQ(awaitTask(client().upload(QStringLiteral("i"), "x", QStringLiteral("f"), {},
                                            QStringLiteral("n"))),
                  Json::object());
    }
}

TEST_F(ApiClientTest, AnswerLongerThanTheLimitIsNotRead)
{
    const auto answerOfLength = [](int status, qsizetype length) {
        // The opening text is 27 bytes and the closing quote and brace are 2, so the padding fills
        // the rest and the body is exactly as long as asked: a length of 100 takes 71 letters of
        // padding.
        const QByteArray open = R"({"code":"not_found","pad":")";
        return FakeAnswer::bytes(status, "application/json",
                                 open + QByteArray(length - open.size() - 2, 'x') + "\"}");
    };
    // An answer exactly at the limit is still read in full; one byte more, below, is refused.
    answer = answerOfLength(200, maxJsonAnswerBytes);
    EXPECT_EQ(awaitTask(client().get(QStringLiteral("x")))["code"], "not_found");

    answer = answerOfLength(200, maxJsonAnswerBytes + 1);
    auto error = failureOf(client().get(QStringLiteral("x")));
    EXPECT_EQ(error.kind(), ApiErrorKind::malformedResponse);
    EXPECT_EQ(error.status(), 200);

    // The status decides the kind even when the body is too long to read. What is lost is the
    // code, although the body does contain one.
    answer = answerOfLength(404, maxJsonAnswerBytes + 1);
    error = failureOf(client().get(QStringLiteral("x")));
    EXPECT_EQ(error.kind(), ApiErrorKind::notFound);
    EXPECT_EQ(error.code(), std::nullopt);

    // A file is not a JSON answer: it is read however long it is.
    answer = answerOfLength(200, maxJsonAnswerBytes + 1);
    EXPECT_EQ(awaitTask(client().download(QStringLiteral("f"))).bytes.size(),
              maxJsonAnswerBytes + 1);
}

// The HTTP layer reports a body it could not read as an empty one, without an error.
TEST_F(ApiClientTest, EmptyBodyIsSuccessOnlyWhenTheServerMeantIt)
{
    // Both answers declare that they have no body, one by a length of 0 and the other by its
    // status, so an empty result is what the server meant.
    for (const QByteArray& wire : {
             QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"),
             QByteArray("HTTP/1.1 204 No Content\r\n\r\n"),
         }) {
        SCOPED_TRACE(wire.toStdString());
        answer = FakeAnswer::raw(wire);
        EXPECT_EQ(awaitTask(client().post(QStringLiteral("x"))), Json::object());
    }
    // In these the body is missing without the server having said so: a broken chunk size, data
    // that is not gzip, and an answer with neither a length nor chunks. Taking them for success
    // would report a call as done when its answer was lost.
    for (const QByteArray& wire : {
             QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                        "zz\r\n{\"a\":1}\r\n0\r\n\r\n"),
             QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 12\r\n"
                        "\r\nnot gzip at all"),
             QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n"),
         }) {
        SCOPED_TRACE(wire.toStdString());
        answer = FakeAnswer::raw(wire);
        const auto error = failureOf(client().post(QStringLiteral("x")));
        EXPECT_EQ(error.kind(), ApiErrorKind::malformedResponse);
        EXPECT_EQ(error.status(), 200);
    }
}

TEST_F(ApiClientTest, BodyIsReadInItsCharset)
{
    struct Case {
        QByteArray contentType;
        QByteArray body;
    };
    // The byte E9 is é in ISO-8859-1, and C3 A9 is the same letter in UTF-8. JSON without a
    // charset is read as UTF-8. Another type, no type, or a charset name that is not known falls
    // back to ISO-8859-1. A charset in quotes is understood as well.
    const Case decodable[] = {
        {"text/plain", "{\"name\":\"Caf\xe9\"}"},
        {"", "{\"name\":\"Caf\xe9\"}"},
        {"application/json; charset=ISO-8859-1", "{\"name\":\"Caf\xe9\"}"},
        {"application/json; charset=no-such-charset", "{\"name\":\"Caf\xe9\"}"},
        {"application/json", "{\"name\":\"Caf\xc3\xa9\"}"},
        {"application/json; charset=\"utf-8\"", "{\"name\":\"Caf\xc3\xa9\"}"},
    };
    for (const auto& c : decodable) {
        SCOPED_TRACE(c.contentType.toStdString());
        answer = FakeAnswer::bytes(200, c.contentType, c.body);
        EXPECT_EQ(awaitTask(client().get(QStringLiteral("x")))["name"], "Café");
    }
}

TEST_F(ApiClientTest, BytesInvalidInTheirCharsetAreNotAServerFailure)
{
    // A lone E9 before a quote is valid neither in UTF-8, the default for JSON, nor in ASCII. The
    // failure has its own exception type, so callers that handle only API errors by kind will not
    // catch it here.
    for (const auto* contentType : {"application/json", "application/json; charset=us-ascii"}) {
        SCOPED_TRACE(contentType);
        answer = FakeAnswer::bytes(200, contentType, "{\"name\":\"Caf\xe9\"}");
        EXPECT_THROW(awaitTask(client().get(QStringLiteral("x"))), ResponseDecodingError);
    }
}

TEST_F(ApiClientTest, AFailedStatusIsReadBeforeABodyInvalidInItsCharset)
{
    // The body cannot be decoded in any of these cases, yet the status alone settles the kind. If
    // decoding came first, an expired sign-in with a garbled body would surface as a decoding
    // error and not as unauthenticated.
    const struct {
        int status;
        ApiErrorKind kind;
        const char* contentType;
    } cases[] = {
        {401, ApiErrorKind::unauthenticated, "application/json"},
        {503, ApiErrorKind::server, "application/json"},
        {500, ApiErrorKind::server, "text/html; charset=utf-8"},
        {422, ApiErrorKind::rejected, "application/json; charset=us-ascii"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer = FakeAnswer::bytes(c.status, c.contentType, "{\"code\":\"Caf\xe9\"}");
        const auto error = failureOf(client().get(QStringLiteral("x")));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.status(), c.status);
        EXPECT_EQ(error.code(), std::nullopt);
        // An upload follows the same order, so its status survives an undecodable body too.
        const auto upload = failureOf(client().upload(
            QStringLiteral("x"), "f", QStringLiteral("file"), {}, QStringLiteral("f")));
        EXPECT_EQ(upload.status(), c.status);
    }
}

TEST_F(ApiClientTest, FieldErrorsKeepOnlyTextsOfListEntries)
{
    // A code that is not text is treated as absent. Under errors, a field whose value is not a
    // list is dropped, while entries that are not text are dropped from a list. So phone, with
    // only numbers, stays as a field with no messages.
    answer = FakeAnswer::json(422,
                              {{"code", 7},
                               {"errors",
                                {{"email", {"is not valid", 5, nullptr}},
                                 {"name", "plain text"},
                                 {"phone", {1, 2}},
                                 {"address", {{"line", "x"}}}}}});
    const auto error = failureOf(client().post(QStringLiteral("app/register"), Json::object()));
    EXPECT_EQ(error.kind(), ApiErrorKind::rejected);
    EXPECT_EQ(error.code(), std::nullopt);
    EXPECT_EQ(error.fieldErrors(), (FieldErrors{{"email", {"is not valid"}}, {"phone", {}}}));

    // When errors is not an object there are no field names to read, so the result is empty and
    // the call still fails with the ordinary API error.
    answer = FakeAnswer::json(422, {{"code", "validation_failed"}, {"errors", {"email"}}});
    EXPECT_TRUE(failureOf(client().post(QStringLiteral("app/register"))).fieldErrors().empty());
}

TEST_F(ApiClientTest, FieldErrorsKeepTheOrderTheServerListedTheFieldsIn)
{
    // The names run against the alphabet on purpose: a container that sorted its keys would put
    // alpha first.
    answer = FakeAnswer::json(422, {{"errors", {{"zeta", {"z first"}}, {"alpha", {"a second"}}}}});
    const auto error = failureOf(client().post(QStringLiteral("app/register"), Json::object()));
    EXPECT_EQ(error.fieldErrors(), (FieldErrors{{"zeta", {"z first"}}, {"alpha", {"a second"}}}));
    // Checks the first entry directly, so the order is tested whether or not comparing two
    // FieldErrors takes it into account.
    EXPECT_EQ(error.fieldErrors().begin()->first, "zeta");
}

TEST_F(ApiClientTest, FailureTextNamesKindRequestStatusAndCode)
{
    answer = FakeAnswer::error(404, "not_found");
    const auto error =
        failureOf(client().get(QStringLiteral("device/activation"), {}, ApiTexts{{"x", "1"}}));
    // The query x=1 was sent but is left out of the text, which keeps query values out of anything
    // that prints the error.
    EXPECT_STREQ(error.what(),
                 "ApiException(notFound: GET /rovalen/api/v1/device/activation, status 404, code "
                 "not_found)");
    EXPECT_EQ(error.knownCode(), ApiErrorCode::notFound);

    // A failure page that is not JSON gives no code, and none of its content gets into the text.
    answer = FakeAnswer::bytes(500, "text/html", "<h1>Bad gateway</h1>");
    EXPECT_STREQ(failureOf(client().get(QStringLiteral("device/activation"))).what(),
                 "ApiException(server: GET /rovalen/api/v1/device/activation, status 500)");
}

TEST_F(ApiClientTest, StopsWaitingAtTheTimeLimit)
{
    answer = FakeAnswer::silent();
    const ApiClient api = client({}, 100ms);
    // The limit for uploads and downloads is three times that of the JSON calls: 100 ms gives 300
    // ms.
    EXPECT_EQ(api.transferTimeLimit(), 300ms);
    struct Case {
        const char* name;
        // The lambdas discard the differing results so that all three calls share one type. They
        // are coroutines that reach the client through their captures, so the table holding them
        // has to live until each call has ended.
        std::function<QCoro::Task<>()> call;
        std::chrono::milliseconds limit;
    };
    const Case cases[] = {
        {"post",
         [&]() -> QCoro::Task<> {
             co_await api.post(QStringLiteral("device/sync/push"), Json::object());
         },
         100ms},
        {"upload",
         [&]() -> QCoro::Task<> {
             co_await api.upload(QStringLiteral("i"), "x", QStringLiteral("f"), {},
                                 QStringLiteral("n"));
         },
         300ms},
        {"download", [&]() -> QCoro::Task<> { co_await api.download(QStringLiteral("d")); }, 300ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto call = c.call();
        // Exactly one timer is waiting, with the limit that belongs to this kind of call. It also
        // shows that the calls before it left no timer behind.
        EXPECT_EQ(timers.pending(), std::vector{c.limit});
        // Stops one millisecond short, at 99 or 299 ms, where the call still has to be waiting;
        // the next step of 1 ms reaches the limit.
        timers.advance(c.limit - 1ms);
        EXPECT_FALSE(call.isReady()) << "stopped waiting before the limit";
        timers.advance(1ms);
        const auto error = failureOf(std::move(call));
        EXPECT_EQ(error.kind(), ApiErrorKind::timeout);
        EXPECT_EQ(error.status(), std::nullopt);
    }
}

TEST_F(ApiClientTest, TimedOutRequestRunsOnAndIsCleanedUpWhenItEnds)
{
    // A held answer is kept back by the server until it is released, so the request is still open
    // when the limit passes.
    answer = FakeAnswer::json(200, {{"late", true}}).held();
    auto call = client({}, 50ms).post(QStringLiteral("device/sync/push"), Json::object());
    timers.advance(50ms);
    EXPECT_EQ(failureOf(std::move(call)).kind(), ApiErrorKind::timeout);
    // The reply is still a child of the network manager after the timeout, which shows that the
    // caller stopped waiting but the request was not dropped.
    const auto replies = http.findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    // The timers are moved by hand, so hardly any real time has passed and the request may not
    // have reached the server yet. Releasing before it arrives would find nothing to release.
    server.waitForHeld(1);
    EXPECT_EQ(server.releaseHeld(), 1);
    // Waits for the reply to be destroyed after the late answer. If it were not, each timed-out
    // call would leave a reply behind for as long as the manager lives.
    test::waitUntilDestroyed(replies.first());
    EXPECT_TRUE(http.findChildren<QNetworkReply*>().isEmpty());
}

TEST_F(ApiClientTest, CallsInFlightDoNotAffectEachOther)
{
    answer = FakeAnswer::json(200, {{"n", 1}}).held();
    // Both calls share the network manager and the timers, but only the second has the short
    // limit. Advancing by 50 ms must end that one alone.
    auto first = client().get(QStringLiteral("a"));
    auto second = client({}, 50ms).get(QStringLiteral("b"));
    timers.advance(50ms);
    EXPECT_EQ(failureOf(std::move(second)).kind(), ApiErrorKind::timeout);
    EXPECT_FALSE(first.isReady());
    server.waitForHeld(2);
    // The timed-out request is still held by the server as well, so two answers are released; the
    // late one must not disturb the first call.
    EXPECT_EQ(server.releaseHeld(), 2);
    EXPECT_EQ(awaitTask(std::move(first)), (Json{{"n", 1}}));
}

TEST_F(ApiClientTest, CallOutlivesTheClientThatStartedIt)
{
    answer = FakeAnswer::json(200, {{"n", 2}}).held();
    auto api = std::make_unique<ApiClient>(client());
    auto call = api->get(QStringLiteral("a"));
    // The client is destroyed while its request is open. The running call therefore must not reach
    // back into the client for anything it needs to finish.
    api.reset();
    server.waitForHeld(1);
    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_EQ(awaitTask(std::move(call)), (Json{{"n", 2}}));
}

TEST_F(ApiClientTest, ClosingTheHttpClientEndsItsCallsAsNetwork)
{
    answer = FakeAnswer::silent();
    // Uses a manager of its own because it is destroyed during the test, while the fixture's has
    // to last.
    auto closing = std::make_unique<QNetworkAccessManager>();
    auto call = ApiClient(serverAddress(), *closing, {}, ApiClient::defaultTimeLimit, timers)
                    .get(QStringLiteral("device/activation"));
    // The server stays silent and nobody advances the timers, so destroying the manager is the one
    // thing that can end this call. If the waiting call were not woken by it, the test would hang.
    closing.reset();
    EXPECT_EQ(failureOf(std::move(call)).kind(), ApiErrorKind::network);
}

TEST_F(ApiClientTest, AShutClientEndsItsCallsAndSendsNoMoreButStaysUsable)
{
    answer = FakeAnswer::json(200, {{"late", true}}).held();
    ClosableNetworkAccess closable;
    const ApiClient api(serverAddress(), closable, {}, ApiClient::defaultTimeLimit, timers);
    auto inFlight = api.get(QStringLiteral("device/activation"));
    // Makes sure the first request has reached the server before the shut, so that the test really
    // ends a call in flight and the count below starts from one.
    server.waitForHeld(1);
    closable.shut();
    EXPECT_EQ(failureOf(std::move(inFlight)).kind(), ApiErrorKind::network);
    // The manager object still exists after being shut, so a new call may be made on it and fails
    // in the ordinary way, as a network error.
    EXPECT_EQ(failureOf(api.post(QStringLiteral("device/sync/push"), Json::object())).kind(),
              ApiErrorKind::network);
    // The count is still one: the second call failed before anything was sent.
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
} // namespace pos::app
