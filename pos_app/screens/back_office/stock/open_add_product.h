// Where the stock forms send a code that no product has yet.
#pragma once

#include "pos_app/state/providers.h"

#include <QString>

class QWidget;

namespace pos::app {

// Opens the add-product screen over `from`'s page, for a product with the barcode `code`.
void openAddProduct(QWidget* from, Providers& providers, const QString& code);

} // namespace pos::app
