// Canned replies: a finished reply with a status, a JSON type and a body, read once.
#include "tools/ui_gallery/canned_network.h"

#include "pos_app/api/api_client.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/state/manager_session_notifier.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace pos::gallery {
namespace {

// Stands in for the server beneath the real API client. An override of managerApiProvider gives
// the client a CannedNetwork, which looks each request up in its map and returns a CannedReply
// that finishes from the event loop. Nothing arrives until events are processed, so the settle
// functions run the loop, either until no reply is pending or until the loaders in a screen have
// stopped loading. Both waits are bounded and end without an error when the bound is reached.
class CannedReply : public QNetworkReply {
public:
    CannedReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request, int status,
                QByteArray body, std::function<void()> done, QObject* parent)
        : QNetworkReply(parent), m_body(std::move(body))
    {
        setOperation(op);
        setRequest(request);
        setUrl(request.url());
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        setRawHeader("Content-Type", "application/json");
        setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Signals wait for the event loop because the caller has no reply to connect to until the
        // constructor returns. The finished state is set first so that slots see it, and done runs
        // last: a directly connected slot that sends another request raises the count before this
        // one lowers it.
        QTimer::singleShot(0, this, [this, done = std::move(done)] {
            setFinished(true);
            emit metaDataChanged();
            emit readyRead();
            emit finished();
            done();
        });
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_read + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The count is capped at what is left: a 10-byte body read 6 bytes at a time gives 6, then
        // 4, then 0.
        const qint64 count = std::min<qint64>(maxSize, m_body.size() - m_read);
        std::memcpy(data, m_body.constData() + m_read, static_cast<std::size_t>(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

} // namespace

CannedNetwork::CannedNetwork(CannedAnswers answers, QObject* parent)
    : QNetworkAccessManager(parent), m_answers(std::move(answers))
{
}

// The operation and any outgoing body play no part in the lookup, so a GET and a POST to one path
// get the same answer. The reply is a child of the network, which keeps the counter it lowers
// alive.
QNetworkReply* CannedNetwork::createRequest(Operation op, const QNetworkRequest& request,
                                            QIODevice*)
{
    // Keeps what follows the API root, so "/api/v1/business/currency" becomes "business/currency".
    const QString path = request.url().path().section(QStringLiteral("/api/v1/"), 1);
    const QString query = request.url().query(QUrl::FullyDecoded);
    // Without a query the key ends in a bare "?", finds no ordinary entry and falls back to the
    // path. The query is decoded, so keys are written in plain characters.
    auto found = m_answers.find(path + u'?' + query);
    if (found == m_answers.end())
        found = m_answers.find(path);
    ++m_pending;
    const auto done = [this] { --m_pending; };
    if (found == m_answers.end())
        return new CannedReply(op, request, 404, R"({"code":"not_found"})", done, this);
    return new CannedReply(op, request, 200, QByteArray::fromStdString(found->second.dump()), done,
                           this);
}

// The network is captured by reference and must outlive the client made from it.
void useCannedNetwork(app::Providers& providers, CannedNetwork& network)
{
    providers.overrideWith(
        app::managerApiProvider,
        app::FutureProvider<std::shared_ptr<const app::ManagerApi>>(
            [&network](app::Ref) -> QCoro::Task<std::shared_ptr<const app::ManagerApi>> {
                co_return std::make_shared<const app::ManagerApi>(
                    app::ApiClient(QUrl(QStringLiteral("https://gallery.invalid/")), network));
            }));
}

void cannedBackOffice(app::Providers& providers, CannedAnswers answers, QObject* owner)
{
    useCannedNetwork(providers, *new CannedNetwork(std::move(answers), owner));
}

void settleCannedLoads(const CannedNetwork& network)
{
    for (int turn = 0; turn < 400; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The count is also zero before a screen has sent its first request, so the early turns
        // never end the wait.
        if (turn > 20 && network.pending() == 0)
            return;
    }
}

void settle(const std::function<bool()>& ready)
{
    for (int turn = 0; turn < 200 && !ready(); ++turn)
        QCoreApplication::processEvents();
}

void settleLoaders(const QWidget* screen)
{
    settle([screen] {
        const auto loaders = screen->findChildren<app::ManagerLoaderBase*>();
        // An empty list must be refused here, since all_of is true for no elements and the wait
        // would end before a loader exists.
        return !loaders.isEmpty() &&
            std::ranges::all_of(loaders, [](const app::ManagerLoaderBase* loader) {
                return loader->shown() != app::ManagerLoaderBase::Shown::loading;
            });
    });
}

QWidget* loadedSample(Language language, CannedAnswers answers,
                      const std::function<QWidget*(app::Providers&)>& make)
{
    auto* sample = new Sample(language);
    // The override comes before make, so the screen finds the canned client when it is built. The
    // sample owns the network.
    cannedBackOffice(sample->providers(), std::move(answers), sample);
    settleLoaders(sample->hold(make(sample->providers())));
    return sample;
}

} // namespace pos::gallery
