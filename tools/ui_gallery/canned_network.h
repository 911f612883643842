// A network for the gallery that answers the back-office client from canned JSON, at once and
// without a server, so screens that load through it are drawn loaded with sample data.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_blocks.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QWidget>
#include <QString>

#include <functional>

class QWidget;
#include <map>

namespace pos::gallery {

// Answers by the path below the API root ("customers/c1"): its body under 200, else 404. A
// path listed with its query too ("reports/sales?location_id=l1") is answered first.
using CannedAnswers = std::map<QString, Json>;

class CannedNetwork : public QNetworkAccessManager {
public:
    explicit CannedNetwork(CannedAnswers answers, QObject* parent = nullptr);

    // Replies made and not finished yet.
    int pending() const { return m_pending; }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    CannedAnswers m_answers;
    int m_pending = 0;
};

// Makes the back-office client of `providers` talk to `network`.
void useCannedNetwork(app::Providers& providers, CannedNetwork& network);
// The back-office client of `providers` over a CannedNetwork of `answers`, owned by `owner`.
void cannedBackOffice(app::Providers& providers, CannedAnswers answers, QObject* owner);

// Runs the event loop until every canned answer has been taken, or a few hundred turns.
void settleCannedLoads(const CannedNetwork& network);
// Runs the event loop until `ready` or a bounded number of turns has passed.
void settle(const std::function<bool()>& ready);
// Settles until `view` holds at least `count` loaders and none of them is still loading.
void settleLoaders(const QWidget* view, int count = 1);

// A sample in `language` whose back office answers `answers`, holding the screen `make` builds,
// once every loader in it shows what it loaded.
QWidget* loadedSample(Language language, CannedAnswers answers,
                      const std::function<QWidget*(app::Providers&)>& make);

} // namespace pos::gallery
