// The texts of the online orders.
#include "pos_app/screens/back_office/online/order_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_core/payments.h"

namespace pos::app {

// Turns order statuses, server actions and payment methods into the words the online order screens
// show. The two switches name their cases one by one and leave the last text to the return after
// them, so a value outside the enum still gets a label. The two lists are built once, on first
// use, and handed out by reference, so callers may keep iterators into them.
QString orderStatusName(const AppLocalizations& l, OnlineOrderStatus status)
{
    switch (status) {
    case OnlineOrderStatus::pending:
        return l.opsStatusPending();
    case OnlineOrderStatus::confirmed:
        return l.opsStatusConfirmed();
    case OnlineOrderStatus::preparing:
        return l.opsStatusPreparing();
    case OnlineOrderStatus::ready:
        return l.opsStatusReady();
    case OnlineOrderStatus::outForDelivery:
        return l.opsStatusOut();
    case OnlineOrderStatus::delivered:
        return l.opsStatusDelivered();
    case OnlineOrderStatus::rejected:
        return l.opsStatusRejected();
    case OnlineOrderStatus::cancelled:
        break;
    }
    return l.opsStatusCancelled();
}

const std::vector<OnlineOrderStatus>& orderFilterStatuses()
{
    using enum OnlineOrderStatus;
    static const std::vector<OnlineOrderStatus> statuses{pending, confirmed,      preparing,
                                                         ready,   outForDelivery, delivered};
    return statuses;
}

QString orderActionName(const AppLocalizations& l, OrderAction action)
{
    switch (action) {
    case OrderAction::confirm:
        return l.opsActionConfirm();
    case OrderAction::reject:
        return l.opsActionReject();
    case OrderAction::prepare:
        return l.opsActionPrepare();
    case OrderAction::ready:
        return l.opsActionReady();
    case OrderAction::dispatch:
        return l.opsActionDispatch();
    case OrderAction::deliver:
        return l.opsActionDeliver();
    case OrderAction::cancel:
    // `other` shares the label of `cancel`, so the text alone does not tell the two actions apart.
    case OrderAction::other:
        break;
    }
    return l.opsActionCancel();
}

QString orderStateLine(const AppLocalizations& l, const OnlineOrder& order)
{
    return RowList::joinedSubtitle(
        {orderStatusName(l, order.status.status), order.paid ? l.opsPaid() : l.opsUnpaid()});
}

const QStringList& collectionMethods()
{
    static const QStringList methods = [] {
        QStringList all;
        // A string_view need not end in a null character, so its size is passed along with its
        // data.
        for (const std::string_view method : core::payment_method::all)
            all << QString::fromUtf8(method.data(), static_cast<qsizetype>(method.size()));
        return all;
    }();
    return methods;
}

QString methodLabel(const QString& method)
{
    // QString::replace() changes the string in place, so it works on a copy and the caller keeps
    // the value with its underscores.
    return QString(method).replace(u'_', u' ');
}

} // namespace pos::app
