// A network that answers every request from a table of canned JSON bodies by path, so the
// gallery shows the back-office screens loaded as they are, with no server.
#pragma once

#include "pos_app/state/providers.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace pos::gallery {

// Answers by the path below the API root ("customers/c1"): its body under 200, else 404. A
// path listed with its query too ("reports/sales?location_id=l1") is answered first.
using CannedAnswers = std::map<QString, nlohmann::ordered_json>;

class CannedNetwork : public QNetworkAccessManager {
public:
    explicit CannedNetwork(CannedAnswers answers, QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    CannedAnswers m_answers;
};

// The back-office client of `providers` over a CannedNetwork of `answers`, owned by `owner`.
void cannedBackOffice(app::Providers& providers, CannedAnswers answers, QObject* owner);

// Runs the event loop until `ready` or a bounded number of turns has passed.
void settle(const std::function<bool()>& ready);

} // namespace pos::gallery
