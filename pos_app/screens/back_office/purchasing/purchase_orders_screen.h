// The purchase orders, a hundred a page with "Show more", each opening its order; new orders
// start here.
#pragma once

#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/state/back_office_clients.h"

#include <QWidget>

namespace pos::app {

class ManagerLoaderBase;
class Providers;

class PurchaseOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseOrdersScreen(Providers& providers, QWidget* parent = nullptr);

private:
    RowEntry orderRow(const PurchaseOrderRow& order);
    // `page` on the stack; the list loads again once it has gone.
    void open(QWidget* page);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
