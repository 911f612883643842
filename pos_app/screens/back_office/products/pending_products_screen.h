// The products added at a till that wait for a manager's approval, a hundred a page, read on
// with "Show more". A tap opens the product editor; the list is read again when it closes.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

namespace pos::app {

class ManagerLoaderBase;

class PendingProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PendingProductsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    void open(const QString& productId);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
