// What the server reports as low on stock, each row with its location, reorder level and the
// quantity on hand.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

namespace pos::app {

class ManagerLoaderBase;

class LowStockScreen : public QWidget {
    Q_OBJECT
public:
    explicit LowStockScreen(Providers& providers, QWidget* parent = nullptr);

    ManagerLoaderBase* loader() const { return m_loader; }

private:
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
