// The list of products waiting for approval.
#include "pos_app/screens/back_office/products/pending_products_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/paged_row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/products/product_edit_screen.h"

#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

const QString productsPath = QStringLiteral("products");

ApiTexts pendingQuery()
{
    return {{QStringLiteral("approval"), QStringLiteral("pending")},
            {QStringLiteral("per_page"), QStringLiteral("100")}};
}

} // namespace

PendingProductsScreen::PendingProductsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("pending-products"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.catPendingProducts()).body;
    m_loader = new ManagerLoader<JsonPage>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<JsonPage>> {
            // Each row opens the product by its id: a row without one fails the load.
            JsonPage page = co_await readPage(api, productsPath, pendingQuery());
            page.items = withTextIds(std::move(page.items));
            co_return page;
        },
        [this](const JsonPage& first, std::function<void()>) {
            auto* list = new PagedRowList(
                m_providers, QStringLiteral("pending-list"), productsPath, pendingQuery(), first,
                [this](const Json& row) -> RowEntry {
                    const QString id = serverText(memberOf(row, "id"));
                    return {
                        .key = QStringLiteral("pending-") + id,
                        .title = serverText(memberOf(row, "name")),
                        .subtitle = {serverText(memberOf(memberOf(row, "submitted_by"), "name"))},
                        .onTap = [this, id] { open(id); }};
                },
                AppLocalizations::of(this).catNoPending());
            list->checkLaterPages(withTextIds);
            return scrolledBody(list, listColumn());
        });
    body->addWidget(m_loader, 1);
}

void PendingProductsScreen::open(const QString& productId)
{
    const QPointer<PendingProductsScreen> self(this);
    push(this, new ProductEditScreen(m_providers, productId.toStdString()), [self] {
        if (self)
            self->m_loader->restart();
    });
}

} // namespace pos::app
