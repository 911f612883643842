// A network for the gallery that answers the back-office client from canned JSON, at once and
// without a server, so screens that load through it can be drawn with sample data.
#pragma once

#include "pos_app/state/providers.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>

#include <map>

namespace pos::gallery {

class CannedNetwork : public QNetworkAccessManager {
public:
    // Answers by the request's path below the API root ("transfers", "barcodes/590123"); a
    // path without an answer gets a 404.
    explicit CannedNetwork(std::map<QString, nlohmann::ordered_json> answers,
                           QObject* parent = nullptr);

    int pending() const { return m_pending; }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoing) override;

private:
    std::map<QString, nlohmann::ordered_json> m_answers;
    int m_pending = 0;
};

// Makes the back-office client of `providers` talk to `network`.
void useCannedNetwork(app::Providers& providers, CannedNetwork& network);

// Runs the event loop until every canned answer has been taken, or a few hundred turns.
void settleCannedLoads(const CannedNetwork& network);

} // namespace pos::gallery
