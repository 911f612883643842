// A small HTTP/1.1 server on loopback whose answers the test decides.
#pragma once

#include "pos_core/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

namespace pos::test {

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;  // as sent, percent-encoded, without the query
    QString query; // as sent, without "?"
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of the first header of that name (compared without regard to case).
    std::optional<QByteArray> header(const QByteArray& name) const;
    // The decoded value of a query parameter.
    std::optional<QString> queryItem(const QString& name) const;
    Json jsonBody() const;
};

// What the fake server does with one request.
class FakeAnswer {
public:
    enum class Mode { respond, raw, drop, silent };

    static FakeAnswer json(int status, const Json& body);
    static FakeAnswer bytes(int status, QByteArray contentType, QByteArray body);
    static FakeAnswer empty(int status);
    // {"code": code} with the given status: how the server refuses a request.
    static FakeAnswer error(int status, const std::string& code);
    // A 200 whose body is not JSON.
    static FakeAnswer malformed();
    // These bytes on the wire as they are, then the connection is closed.
    static FakeAnswer raw(QByteArray wire);
    // The connection is closed without an answer.
    static FakeAnswer drop();
    // No answer ever; the connection stays open.
    static FakeAnswer silent();

    FakeAnswer& withHeader(QByteArray name, QByteArray value);
    // Parked until FakeHttpServer::releaseHeld(): an answer that comes later, without a test
    // waiting for real time.
    FakeAnswer& held();

    Mode mode() const { return m_mode; }
    int status() const { return m_status; }
    QByteArray wireBytes() const;
    bool isHeld() const { return m_held; }

private:
    explicit FakeAnswer(Mode mode) : m_mode(mode) {}

    Mode m_mode;
    int m_status = 200;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    bool m_held = false;
};

// A small HTTP/1.1 server on 127.0.0.1 at a random port, for tests only. Every request is
// recorded and answered by the handler; answers can be held, dropped or raw bytes.
// A write (any method but GET and HEAD) with an "Idempotency-Key" is handled once, as a real
// server keeps its keys: the same key again with the same method, path and body gets the first
// answer without the handler running; with anything else a 422 "idempotency_conflict". Only a
// success is kept, so a refused write can be corrected and sent again under its key.
class FakeHttpServer : public QObject {
public:
    using Handler = std::function<FakeAnswer(const RecordedRequest&)>;

    explicit FakeHttpServer(Handler handler);
    ~FakeHttpServer() override;

    // http://127.0.0.1:<port>
    QUrl url() const;
    const QList<RecordedRequest>& requests() const { return m_requests; }
    // Sends every held answer now. Returns how many there were.
    int releaseHeld();
    int heldCount() const { return static_cast<int>(m_held.size()); }
    // Runs the event loop until `count` answers are held (the requests have arrived).
    void waitForHeld(int count);
    // Off by default, as a real server is: acknowledging every read at once (TCP_QUICKACK)
    // hides a client that holds back the end of a request until the server acknowledges.
    void acknowledgeAtOnce(bool on) { m_acknowledgeAtOnce = on; }
    // The next `times` requests of `method` (any when empty) whose path ends with `pathEnd` (any
    // when empty) are handled as usual, and then `answer` goes back instead of the handler's:
    // a write recorded whose answer is lost (FakeAnswer::drop()) or failed on the way (a 502).
    // -1 for every such request from now on. It stands for the connection: a key's answer given
    // again is lost the same way.
    void afterHandling(FakeAnswer answer, QByteArray method = {}, QString pathEnd = {},
                       int times = 1);
    void clearAfterHandling() { m_afterHandling.clear(); }
    // How many requests the handler ran for: what a key answered again does not count.
    int handledCount() const { return m_handled; }
    // From now on every request is refused by closing its connection, its handler never run:
    // for a test's end, when the objects behind the handlers are about to go while the client
    // may still be sending.
    void stopAnswering() { m_stopped = true; }
    // The CPU time spent reading requests and making and queueing their answers, on the thread
    // that serves them: a benchmark's server share when the server runs beside the client.
    std::chrono::nanoseconds answeringCpu() const { return m_answeringCpu; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const FakeAnswer& answer);
    void send(QTcpSocket* socket, const FakeAnswer& answer);
    // What keptOrHandled gives, or what a fault after handling puts in its place: a fault
    // stands for the connection, so it takes a key's answer given again too.
    FakeAnswer answerTo(const RecordedRequest& request);
    // The key's kept answer, or the handler's.
    FakeAnswer keptOrHandled(const RecordedRequest& request);

    struct Kept {
        QByteArray method;
        QString path;
        QByteArray body;
        FakeAnswer answer;
    };
    struct AfterHandling {
        FakeAnswer answer;
        QByteArray method;
        QString pathEnd;
        int times;
    };

    Handler m_handler;
    QHash<QByteArray, Kept> m_kept;
    QList<AfterHandling> m_afterHandling;
    int m_handled = 0;
    bool m_stopped = false;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    QList<std::function<void()>> m_held;
    std::function<void()> m_heldChanged;
    bool m_acknowledgeAtOnce = false;
    std::chrono::nanoseconds m_answeringCpu{};
};

} // namespace pos::test
