// The list of products waiting for approval.
#include "pos_app/screens/back_office/products/pending_products_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/products/product_edit_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

// Shows the products waiting for approval as a paged list and opens the editor for the one tapped.
// The loader reads the first page and hands it to the list, which asks for further pages itself
// through the same catalogue call. Closing the editor restarts the loader, so the list is built
// anew from the first page.
PendingProductsScreen::PendingProductsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("pending-products"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.catPendingProducts()).body;
    m_loader = new ManagerLoader<ResultPage<PendingProduct>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<ResultPage<PendingProduct>>> {
            co_return co_await catalogue_api::pendingProducts(api);
        },
        [this](const ResultPage<PendingProduct>& first, std::function<void()>) {
            auto* list = pagedRowList<PendingProduct>(
                m_providers, QStringLiteral("pending-list"), first,
                [](const ManagerApi& api, int page) {
                    return catalogue_api::pendingProducts(api, page);
                },
                [this](const PendingProduct& product) -> RowEntry {
                    // The id is copied into the tap handler, because `product` is only a reference
                    // passed in while the row is made.
                    const QString id = QString::fromStdString(product.id);
                    return {.key = QStringLiteral("pending-") + id,
                            .title = QString::fromStdString(product.name),
                            .subtitle = {QString::fromStdString(product.submittedBy)},
                            .onTap = [this, id] { open(id); }};
                },
                AppLocalizations::of(this).catNoPending());
            // The empty text is looked up when the list is built, not captured from the
            // constructor, whose localizations object is gone by then.
            return scrolledBody(list, listColumn());
        });
    body->addWidget(m_loader, 1);
}

void PendingProductsScreen::open(const QString& productId)
{
    // This page may be gone by the time the editor closes, so the callback holds a guarded pointer
    // and restarts the loader only if the page still exists.
    const QPointer<PendingProductsScreen> self(this);
    push(this, new ProductEditScreen(m_providers, productId.toStdString()), [self] {
        if (self)
            self->m_loader->restart();
    });
}

} // namespace pos::app
