// The till's HTTP client, which can be shut while work still holds it.
#pragma once

#include <QNetworkAccessManager>

namespace pos::app {

// Closing the till must not pull the client from under a sync or an activation that is still
// running: shutting it ends the requests in flight (their waits see them cancelled), and every
// request made afterwards is cancelled at once instead of reaching the network.
class ClosableNetworkAccess : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    void shut();
    bool isShut() const { return m_shut; }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    bool m_shut = false;
};

} // namespace pos::app
