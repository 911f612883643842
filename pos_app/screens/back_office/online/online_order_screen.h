// One online order: who ordered what, the steps the server allows for it now, and the payment on
// delivery when the server says it can be taken here.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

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

    // What the order's buttons run: `step` for a button "order-<action>", `collect` for
    // "order-collect".
    struct Buttons {
        std::function<void(const OrderStep&)> step;
        std::function<void()> collect;
    };
    // The order as the server sent it, laid out. Public for the gallery.
    static QWidget* orderView(const AppLocalizations& l, const OnlineOrder& order,
                              const Buttons& buttons);

private:
    // After an action the server took: the count of waiting orders changed.
    void pendingChanged();
    QCoro::Task<> act(OrderStep step);
    QCoro::Task<> collect(std::int64_t total);

    Providers& m_providers;
    QString m_orderId;
    ManagerLoaderBase* m_loader;
    // Every order button is held disabled while one of the order's calls runs.
    ScreenWrite* m_write;
};

} // namespace pos::app
