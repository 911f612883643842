// The product editor's page: its title bar for now.
#include "pos_app/screens/back_office/products/product_edit_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/page_header.h"

#include <QVBoxLayout>

namespace pos::app {

ProductEditScreen::ProductEditScreen(Providers&, std::string productId, QWidget* parent)
    : QWidget(parent), m_productId(std::move(productId))
{
    setObjectName(QStringLiteral("product-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pageHeader(AppLocalizations::of(this).catEditProduct()));
    column->addStretch(1);
}

} // namespace pos::app
