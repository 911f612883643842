// The online store's orders, filtered by status ("New" at first), each opening its order.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPushButton;

namespace pos::app {

class AppLocalizations;
class ManagerLoaderBase;

class OnlineOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnlineOrdersScreen(Providers& providers, QWidget* parent = nullptr);

    // The first page of orders with "Show more" under it; `open` runs with a row's "id".
    // Public for the gallery.
    static QWidget* ordersView(Providers& providers, const AppLocalizations& l,
                               ResultPage<OnlineOrder> first,
                               std::optional<OnlineOrderStatus> status,
                               std::function<void(QString)> open);

private:
    QWidget* chips(const AppLocalizations& l);
    void choose(std::optional<OnlineOrderStatus> status);
    void open(const QString& orderId);

    Providers& m_providers;
    // The chosen status, none for all; shared with the loader, which reads it at each load.
    std::shared_ptr<std::optional<OnlineOrderStatus>> m_status =
        std::make_shared<std::optional<OnlineOrderStatus>>(OnlineOrderStatus::pending);
    std::vector<std::pair<std::optional<OnlineOrderStatus>, QPushButton*>> m_chips;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
