// Opens the quick add with the code that no product has yet.
#include "pos_app/screens/back_office/stock/open_add_product.h"

#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"

namespace pos::app {

void openAddProduct(QWidget* from, Providers& providers, const QString& code)
{
    push(from, new AddProductScreen(providers, code));
}

} // namespace pos::app
