// The fake HTTP server: requests recorded, answers sent, held or dropped as the test says.
#include "tests/support/fake_http_server.h"

#include "pos_core/json.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QEventLoop>
#include <QUrlQuery>

#include <stdexcept>

#ifdef __linux__
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#endif

namespace pos::test {

namespace {

// The body as its content is compared under a key: a multipart body with its boundary taken
// out, since a client draws a new boundary for every send of the same parts.
QByteArray keptContent(const RecordedRequest& request)
{
    // Two sends of the same form must compare equal, so the boundary named in the header is
    // replaced by a fixed word throughout the body. Other content is compared byte for byte.
    const QByteArray type = request.header("Content-Type").value_or(QByteArray());
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/") || at < 0)
        return request.body;
    // Skips the nine characters of "boundary=" and takes the rest of the header, so the boundary
    // is expected to be its last parameter.
    QByteArray boundary = type.mid(at + 9);
    // Quotes belong to the header's syntax and do not appear in the body's delimiter lines; the
    // size check keeps a lone quote from counting as a pair.
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() > 1)
        boundary = boundary.mid(1, boundary.size() - 2);
    return QByteArray(request.body).replace(boundary, "boundary");
}

std::optional<QByteArray> headerIn(const QList<std::pair<QByteArray, QByteArray>>& headers,
                                   const QByteArray& name)
{
    // Header names compare without regard to case, and the first of several equal names wins.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// Takes one complete request off the front of `buffer`, or nothing while it is incomplete.
std::optional<RecordedRequest> takeRequest(QByteArray& buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on the lines, which the trimmed calls
    // below remove.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // A missing or unreadable length counts as 0, so the request then ends with its head.
    const qsizetype bodyLength =
        headerIn(request.headers, "Content-Length").value_or("0").toLongLong();
    const qsizetype bodyStart = headEnd + 4;
    // Nothing has been removed from the buffer yet, so the next read can start over. With the
    // blank line at byte 60 and a length of 5, the body starts at 64 and 69 bytes are needed.
    if (buffer.size() < bodyStart + bodyLength)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, bodyLength);
    // Removes just this request; bytes of a following one stay at the front for the next call.
    buffer.remove(0, bodyStart + bodyLength);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    return request;
}

// A client with Nagle's algorithm on holds back the last small piece of a large request until the
// earlier ones are acknowledged; the kernel's delayed acknowledgement then adds some 40 ms.
void sendQuickAcknowledgement(QTcpSocket* socket)
{
#ifdef __linux__
    // The kernel may leave quick acknowledgement mode by itself, so the option is set again after
    // each read rather than once per connection.
    const int on = 1;
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on,
                 sizeof on);
#else
    (void)socket;
#endif
}

// The calling thread's CPU time so far; zero where the platform does not tell it.
std::chrono::nanoseconds threadCpuTime()
{
#ifdef __linux__
    timespec now{};
    // Counts the time this thread spent on the processor, not time spent waiting.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    return {};
#endif
}

} // namespace

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const
{
    return headerIn(headers, name);
}

std::optional<QString> RecordedRequest::queryItem(const QString& name) const
{
    const QUrlQuery items(query);
    // Tells an item that is absent from one that is present with an empty value.
    if (!items.hasQueryItem(name))
        return std::nullopt;
    return items.queryItemValue(name, QUrl::FullyDecoded);
}

Json RecordedRequest::jsonBody() const
{
    // An empty body becomes JSON null instead of a parse error; other text that is not JSON makes
    // parse throw.
    if (body.isEmpty())
        return nullptr;
    return Json::parse(body.begin(), body.end());
}

FakeAnswer FakeAnswer::bytes(int status, QByteArray contentType, QByteArray body)
{
    // The common way to build a normal answer: json, empty, error and malformed all end here. An
    // empty content type adds no header.
    FakeAnswer answer(Mode::respond);
    answer.m_status = status;
    answer.m_body = std::move(body);
    if (!contentType.isEmpty())
        answer.m_headers.append({"Content-Type", std::move(contentType)});
    return answer;
}

FakeAnswer FakeAnswer::json(int status, const Json& body)
{
    return bytes(status, "application/json", QByteArray::fromStdString(body.dump()));
}

FakeAnswer FakeAnswer::empty(int status)
{
    return bytes(status, {}, {});
}

FakeAnswer FakeAnswer::error(int status, const std::string& code)
{
    return json(status, {{"code", code}, {"message", "refused by the fake server"}});
}

FakeAnswer FakeAnswer::malformed()
{
    // Status and content type look like success, so the client's failure has to come from parsing
    // the body.
    return bytes(200, "application/json", "{\"data\": [unterminated");
}

FakeAnswer FakeAnswer::raw(QByteArray wire)
{
    // The bytes go out exactly as given, with no status line or length added, and send then closes
    // the connection.
    FakeAnswer answer(Mode::raw);
    answer.m_body = std::move(wire);
    return answer;
}

FakeAnswer FakeAnswer::drop()
{
    return FakeAnswer(Mode::drop);
}

FakeAnswer FakeAnswer::silent()
{
    return FakeAnswer(Mode::silent);
}

FakeAnswer& FakeAnswer::withHeader(QByteArray name, QByteArray value)
{
    m_headers.append({std::move(name), std::move(value)});
    return *this;
}

FakeAnswer& FakeAnswer::held()
{
    // Holding is separate from the mode, so an answer of any kind can be held, a drop included.
    m_held = true;
    return *this;
}

QByteArray FakeAnswer::wireBytes() const
{
    if (m_mode != Mode::respond)
        return m_body;
    QByteArray wire = "HTTP/1.1 " + QByteArray::number(m_status) + " Fake\r\n";
    for (const auto& [name, value] : m_headers)
        wire += name + ": " + value + "\r\n";
    // The length is always written because the connection stays open after a normal answer, and
    // the client needs it to find the end of the body.
    wire += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n";
    return wire + m_body;
}

FakeHttpServer::FakeHttpServer(Handler handler)
    : m_handler(std::move(handler)), m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, so several servers can run at once; url() reports
    // the one chosen.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("fake server cannot listen: " +
                                 m_server->errorString().toStdString());
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::accept);
}

FakeHttpServer::~FakeHttpServer() = default;

QUrl FakeHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

int FakeHttpServer::releaseHeld()
{
    // The list is emptied before sending, so an answer held while these go out waits for the next
    // release. The count returned includes answers whose client has already gone.
    const auto held = std::exchange(m_held, {});
    for (const auto& send : held)
        send();
    return static_cast<int>(held.size());
}

void FakeHttpServer::waitForHeld(int count)
{
    QEventLoop loop;
    // The callback refers to the local loop, so it must be cleared before this method returns.
    m_heldChanged = [this, count, &loop] {
        if (heldCount() >= count)
            loop.quit();
    };
    // Checked first because no further change may come once enough answers are held. The wait has
    // no time limit, and the nested loop keeps serving sockets meanwhile.
    if (heldCount() < count)
        loop.exec();
    m_heldChanged = nullptr;
}

void FakeHttpServer::accept()
{
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer is keyed by the socket's address, so it goes before the socket is
            // deleted; a later socket could get the same address.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::readFrom(QTcpSocket* socket)
{
    if (m_stopped) {
        socket->abort();
        return;
    }
    const auto startedCpu = threadCpuTime();
    QByteArray& buffer = m_buffers[socket];
    // A request may arrive in pieces, so unread bytes collect per socket until takeRequest finds a
    // whole one.
    buffer += socket->readAll();
    if (m_acknowledgeAtOnce)
        sendQuickAcknowledgement(socket);
    // One read can also complete several requests; they are recorded and handled in the order they
    // came.
    while (auto request = takeRequest(buffer)) {
        m_requests.append(*request);
        answer(socket, answerTo(*request));
    }
    m_answeringCpu += threadCpuTime() - startedCpu;
}

void FakeHttpServer::afterHandling(FakeAnswer answer, QByteArray method, QString pathEnd, int times)
{
    m_afterHandling.append({std::move(answer), std::move(method), std::move(pathEnd), times});
}

FakeAnswer FakeHttpServer::answerTo(const RecordedRequest& request)
{
    // The handler runs before a fault is looked for, so its effects and any kept answer stand even
    // when the client sees a failure. A retry with the same key can then get the first result
    // without the work being done twice.
    FakeAnswer answer = keptOrHandled(request);
    for (auto fault = m_afterHandling.begin(); fault != m_afterHandling.end(); ++fault) {
        // An empty method fits any method and an empty path end any path; the first fitting entry
        // in order of adding is used.
        if ((!fault->method.isEmpty() && fault->method != request.method) ||
            !request.path.endsWith(fault->pathEnd))
            continue;
        // Copied before the erase, which destroys the entry. With times 2 the first match leaves 1
        // and the second removes the entry; with times 0 it stays for good.
        FakeAnswer instead = fault->answer;
        if (fault->times > 0 && --fault->times == 0)
            m_afterHandling.erase(fault);
        return instead;
    }
    return answer;
}

FakeAnswer FakeHttpServer::keptOrHandled(const RecordedRequest& request)
{
    const bool write = request.method != "GET" && request.method != "HEAD";
    const std::optional<QByteArray> key = write ? request.header("Idempotency-Key") : std::nullopt;
    if (key) {
        // A repeated key replays the kept answer only for the same method, path and content; the
        // same key on a different request is a conflict. Neither case reaches the handler or
        // raises m_handled.
        if (const auto kept = m_kept.constFind(*key); kept != m_kept.constEnd()) {
            if (kept->method == request.method && kept->path == request.path &&
                kept->body == keptContent(request))
                return kept->answer;
            return FakeAnswer::error(422, "idempotency_conflict");
        }
    }
    ++m_handled;
    FakeAnswer answer = m_handler(request);
    // Only a normal answer from 200 to 299 is kept, so a refused write can be tried again with the
    // same key and reaches the handler anew.
    if (key && answer.mode() == FakeAnswer::Mode::respond && answer.status() >= 200 &&
        answer.status() <= 299)
        m_kept.insert(*key, {request.method, request.path, keptContent(request), answer});
    return answer;
}

void FakeHttpServer::answer(QTcpSocket* socket, const FakeAnswer& answer)
{
    if (answer.isHeld()) {
        // The client may disconnect before the release. QPointer turns null when the socket is
        // deleted, and the answer is then skipped.
        m_held.append([this, target = QPointer<QTcpSocket>(socket), answer] {
            if (target)
                send(target, answer);
        });
        if (m_heldChanged)
            m_heldChanged();
    } else {
        send(socket, answer);
    }
}

void FakeHttpServer::send(QTcpSocket* socket, const FakeAnswer& answer)
{
    switch (answer.mode()) {
    case FakeAnswer::Mode::respond:
        socket->write(answer.wireBytes());
        break;
    case FakeAnswer::Mode::raw:
        socket->write(answer.wireBytes());
        // Closes after the bytes already written have gone out. A normal answer leaves the
        // connection open for further requests.
        socket->disconnectFromHost();
        break;
    case FakeAnswer::Mode::drop:
        socket->disconnectFromHost();
        break;
    // Neither writes nor closes, so the client is left waiting until it gives up by itself.
    case FakeAnswer::Mode::silent:
        break;
    }
}

} // namespace pos::test
