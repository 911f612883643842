// Opens the add-product module.
#include "pos_app/screens/back_office/stock/open_add_product.h"

#include "pos_app/screens/back_office/kit/navigation.h"

namespace pos::app {

void openAddProduct(QWidget* from, Providers& providers, const QString& code)
{
    Q_UNUSED(code); // The module screen starts without a barcode; the code is typed there.
    push(from, makeModuleScreen(providers, QStringLiteral("add-product")));
}

} // namespace pos::app
