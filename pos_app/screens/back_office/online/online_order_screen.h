// One online order: who ordered what, the steps the server allows for it now, and the payment on
// delivery when the server says it can be taken here.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;
class ScreenWrite;

class OnlineOrderScreen : public QWidget {
    Q_OBJECT
public:
    OnlineOrderScreen(Providers& providers, QString orderId, QWidget* parent = nullptr);

    // The order as the server sent it, laid out; `onAction` runs for a button "order-<action>"
    // and "order-collect". Public for the gallery.
    static QWidget* orderView(const AppLocalizations& l, const OnlineOrder& order,
                              const std::function<void(QString)>& onAction);

private:
    void press(const QString& action, const OnlineOrder& order);
    // After an action the server took: the count of waiting orders changed.
    void pendingChanged();
    QCoro::Task<> act(QString action);
    QCoro::Task<> collect(std::int64_t total);

    Providers& m_providers;
    QString m_orderId;
    ManagerLoaderBase* m_loader;
    // Every order button is held disabled while one of the order's calls runs.
    ScreenWrite* m_write;
};

} // namespace pos::app
