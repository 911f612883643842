// The purchase orders, a hundred a page with "Show more", each opening its order; new orders
// start here.
#pragma once

#include "pos_app/screens/back_office/kit/paged_row_list.h"

#include <QWidget>

namespace pos::app {

class ManagerLoaderBase;
class Providers;

// The query of the order list: a hundred orders a page.
ApiTexts purchaseOrderQuery();

class PurchaseOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseOrdersScreen(Providers& providers, QWidget* parent = nullptr);

private:
    RowEntry orderRow(const Json& order);
    // `page` on the stack; the list loads again once it has gone.
    void open(QWidget* page);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
