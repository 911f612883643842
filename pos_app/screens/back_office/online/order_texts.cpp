// The texts of the online orders.
#include "pos_app/screens/back_office/online/order_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/server_word.h"

namespace pos::app {

QString orderStatusName(const AppLocalizations& l, const QString& status)
{
    return shownServerWord(status,
                           {{"pending", l.opsStatusPending()},
                            {"confirmed", l.opsStatusConfirmed()},
                            {"preparing", l.opsStatusPreparing()},
                            {"ready", l.opsStatusReady()},
                            {"out_for_delivery", l.opsStatusOut()},
                            {"delivered", l.opsStatusDelivered()},
                            {"rejected", l.opsStatusRejected()},
                            {"cancelled", l.opsStatusCancelled()}});
}

const QStringList& orderFilterStatuses()
{
    static const QStringList statuses{
        QStringLiteral("pending"), QStringLiteral("confirmed"),        QStringLiteral("preparing"),
        QStringLiteral("ready"),   QStringLiteral("out_for_delivery"), QStringLiteral("delivered")};
    return statuses;
}

QString orderActionName(const AppLocalizations& l, const QString& action)
{
    if (action == u"confirm")
        return l.opsActionConfirm();
    if (action == u"reject")
        return l.opsActionReject();
    if (action == u"prepare")
        return l.opsActionPrepare();
    if (action == u"ready")
        return l.opsActionReady();
    if (action == u"dispatch")
        return l.opsActionDispatch();
    if (action == u"deliver")
        return l.opsActionDeliver();
    return l.opsActionCancel();
}

bool actionAsksReason(const QString& action)
{
    return action == u"reject" || action == u"cancel";
}

QString orderStateLine(const AppLocalizations& l, const OnlineOrder& order)
{
    return RowList::joinedSubtitle({orderStatusName(l, QString::fromStdString(order.status.text)),
                                    order.paid ? l.opsPaid() : l.opsUnpaid()});
}

const QStringList& collectionMethods()
{
    static const QStringList methods{QStringLiteral("cash"), QStringLiteral("card"),
                                     QStringLiteral("mobile_money")};
    return methods;
}

QString methodLabel(const QString& method)
{
    return QString(method).replace(u'_', u' ');
}

} // namespace pos::app
