// Status names and the road of a transfer.
#include "pos_app/screens/back_office/stock/transfer_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/stock/stock_places.h"

namespace pos::app {

QString transferStatusName(const AppLocalizations& l, const std::string& status)
{
    if (status == transfer_status::draft)
        return l.transferStatusDraft();
    if (status == transfer_status::sent)
        return l.transferStatusSent();
    if (status == transfer_status::received)
        return l.transferStatusReceived();
    if (status == transfer_status::cancelled)
        return l.transferStatusCancelled();
    return QString::fromStdString(status);
}

QString transferRouteText(const AppLocalizations& l, const TransferInfo& transfer,
                          const std::vector<Place>& places)
{
    return l.transferRoute({.number = QString::fromStdString(transfer.number),
                            .from = placeName(places, transfer.fromLocationId),
                            .to = placeName(places, transfer.toLocationId)});
}

} // namespace pos::app
