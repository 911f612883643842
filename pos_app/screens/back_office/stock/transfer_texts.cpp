// Status names and the road of a transfer.
#include "pos_app/screens/back_office/stock/transfer_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/server_word.h"
#include "pos_app/screens/back_office/stock/stock_places.h"

namespace pos::app {

QString transferStatusName(const AppLocalizations& l, const std::string& status)
{
    return shownServerWord(QString::fromStdString(status),
                           {{transfer_status::draft, l.transferStatusDraft()},
                            {transfer_status::sent, l.transferStatusSent()},
                            {transfer_status::received, l.transferStatusReceived()},
                            {transfer_status::cancelled, l.transferStatusCancelled()}});
}

namespace {

// Each value in a run of its own: a left-to-right name in a right-to-left sentence would
// otherwise take the arrow into its own run and turn it round.
QString isolated(const QString& value)
{
    return QChar(0x2068) + value + QChar(0x2069);
}

} // namespace

QString transferRouteText(const AppLocalizations& l, const TransferInfo& transfer,
                          const std::vector<Place>& places)
{
    return l.transferRoute({.number = isolated(QString::fromStdString(transfer.number)),
                            .from = isolated(placeName(places, transfer.fromLocationId)),
                            .to = isolated(placeName(places, transfer.toLocationId))});
}

} // namespace pos::app
