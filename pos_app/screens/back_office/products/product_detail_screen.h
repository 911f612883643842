// One product as the server holds it: its name and state, and for every variant its price, SKU,
// barcodes, pack sizes and the stock at every location of the business. Its one action opens
// the product editor; it reads the product again when the editor closes, and closes itself when
// the editor says the product was refused or deleted.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerLoaderBase;

// The loaded content: the product and every location, each variant's stock at each of them.
// With `placesCutShortAt` (see cutShortAt in paging.h) the locations were read only in part, and
// each variant's stock says so under its last location.
class ProductDetailView : public QWidget {
    Q_OBJECT
public:
    ProductDetailView(const ProductInfo& product, const std::vector<Place>& places,
                      std::optional<int> placesCutShortAt = std::nullopt,
                      QWidget* parent = nullptr);
};

class ProductDetailScreen : public QWidget {
    Q_OBJECT
public:
    ProductDetailScreen(Providers& providers, std::string productId, QWidget* parent = nullptr);

private:
    QCoro::Task<> edit();

    Providers& m_providers;
    std::string m_productId;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
