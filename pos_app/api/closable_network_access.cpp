// The till's HTTP client, which can be shut while work still holds it.
#include "pos_app/api/closable_network_access.h"

#include <QNetworkReply>

namespace pos::app {

void ClosableNetworkAccess::shut()
{
    m_shut = true;
    // Aborting resumes waiting work, which may make (and so cancel) further requests: take the
    // list first.
    const auto inFlight = findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : inFlight)
        reply->abort();
}

QNetworkReply* ClosableNetworkAccess::createRequest(Operation op, const QNetworkRequest& request,
                                                    QIODevice* outgoingData)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    if (m_shut)
        reply->abort();
    return reply;
}

} // namespace pos::app
