// The products list: the scan field, the search shown, the unmatched code and the pages read.
#include "pos_app/screens/back_office/products/products_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/open_over_list.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/products/product_cards.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/screens/back_office/products/product_row.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Any Unicode white space counts, tabs included. `find` uses it to tell words from a possible
// code: "oat milk" has a blank and "12345" has none.
bool hasBlank(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.isSpace(); });
}

// "products-empty": what an empty list says, in the middle of the place the list would take.
QWidget* emptyList(const QString& text)
{
    auto* message =
        new ThemedText(text, TextRole::bodyLarge, ColorRef::role(&ColorScheme::onSurfaceVariant));
    message->setObjectName(QStringLiteral("products-empty"));
    message->setAlignment(Qt::AlignHCenter);
    return emptyListRoom(message);
}

} // namespace

// The loader's callbacks use `m_card`, `m_search` and `m_offered`, so the loader is made after the
// card's slot. `refreshClear` comes last, once the clear button exists and has its place in the
// page.
ProductsScreen::ProductsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_finds(new NewestRead(this))
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("products"));

    auto* add = new QPushButton(l.addProductTitle());
    add->setObjectName(QStringLiteral("products-add"));
    add->setToolTip(l.addProductTitle());
    add->setAutoDefault(false);
    setButtonIcon(add, Icon::plus);
    // Adding from the header passes no code, unlike the card for an unmatched code, which hands
    // its code to the same screen.
    connect(add, &QPushButton::clicked, this,
            [this] { open(new AddProductScreen(m_providers, std::nullopt)); });

    m_scan = new ScanField(
        providers, [this](const QString& code) { startTask(this, m_providers, find(code)); },
        l.productSearchLabel(), true);
    // Made without a text, since `refreshClear` writes the label from the current search.
    m_clear = themedButton(QStringLiteral("products-clear"), QString(), ButtonLook::text);
    setButtonIcon(m_clear, Icon::cross);
    connect(m_clear, &QPushButton::clicked, this, [this] { showAll(); });
    m_card = new ViewSlot;

    m_loader = new ManagerLoader<Found>(
        providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<Found>> {
            // The loader asks once the client is there, when this screen may have gone.
            if (!self)
                co_return std::nullopt;
            // Search and offer are copied before the wait, so the answer carries what it was asked
            // for even if a newer find changes the members meanwhile. After the `co_await` the
            // screen may have gone, and `self` is not used again.
            Found found{self->m_search, self->m_offered, {}};
            found.first = co_await catalogue_api::products(api, found.search.toStdString(), 1);
            co_return found;
        },
        [this](const Found& found, std::function<void()>) { return foundList(found); });

    QVBoxLayout* body = framePage(this, l.productsTitle(), {add}).body;
    body->setContentsMargins(24, 8, 24, 0);
    body->setSpacing(8);
    body->addWidget(m_scan);
    body->addWidget(m_clear, 0, Qt::AlignLeading);
    body->addWidget(m_card);
    // The stretch gives the list the height left over by the field, the clear button and the card.
    body->addWidget(m_loader, 1);
    refreshClear();
}

QCoro::Task<> ProductsScreen::find(QString text)
{
    // The old offer is withdrawn before the lookup starts. A list still loading for an earlier
    // search then finds that its offer differs from `m_offered` and can't bring its card back.
    m_offered.reset();
    showCard(std::nullopt);
    const std::optional<ReadOutcome<std::optional<BarcodeHit>>> found =
        co_await m_finds->run<std::optional<BarcodeHit>>(
            m_providers, [code = text.toStdString()](const ManagerApi& api) {
                return catalogue_api::lookup(api, code);
            });
    // The result has three layers: no outcome at all means this find no longer counts, a failure
    // means the lookup went wrong, and an empty hit means that no product has the code.
    if (!found)
        co_return;
    // A failure leaves the search and its list as they were. With no hit the text becomes the
    // search: "12345" is also offered as a code to add, "oat milk" is not.
    if (found->failure)
        showAccountingError(this, found->failure);
    else if (const std::optional<BarcodeHit>& hit = *found->value)
        open(new ProductDetailScreen(m_providers, hit->productId));
    else
        listAnew(text, hasBlank(text) ? std::nullopt : std::optional(text));
}

void ProductsScreen::showAll()
{
    // A lookup still under way has to be dropped first, or its late answer could open a product or
    // replace the full list.
    m_finds->drop();
    listAnew(QString(), std::nullopt);
}

void ProductsScreen::listAnew(QString search, std::optional<QString> offered)
{
    // The members must be set before `restartAtTop`, because the loader's read takes its search
    // and offer from them.
    m_search = std::move(search);
    m_offered = std::move(offered);
    showCard(std::nullopt);
    refreshClear();
    m_loader->restartAtTop();
}

void ProductsScreen::open(QWidget* page)
{
    // `m_search` stays as it is, so the list read after the page closes shows the same search.
    openOverList(m_loader, page);
    // The list read again on the way back offers no code: the page may have added it.
    m_offered.reset();
    showCard(std::nullopt);
}

QWidget* ProductsScreen::foundList(const Found& found)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool none = found.first.items.empty();
    // The card is judged on its own find's answer, never on rows of another search: a newer
    // find, or a page opened since, has taken the offer back.
    showCard(none && found.offered == m_offered ? found.offered : std::nullopt);
    // An empty list without a search means there are no products to show; with one it means that
    // nothing matched. The two get different texts.
    if (none)
        return emptyList(found.search.isEmpty() ? l.productsEmpty() : l.productsNoMatch());
    // The first page is already in `found`; the first callback reads the others. It uses the
    // search kept with that page, not `m_search`, so pages of two searches can't mix in one list.
    auto* list = pagedRowList<ProductInfo>(
        m_providers, QStringLiteral("products-list"), found.first,
        [search = found.search.toStdString()](const ManagerApi& api, int page) {
            return catalogue_api::products(api, search, page);
        },
        [this, l](const ProductInfo& product) {
            // The row's handler copies the id, since `product` is only a reference lent to this
            // callback.
            return productRow(l, product, [this, id = product.id] {
                open(new ProductDetailScreen(m_providers, id));
            });
        },
        QString());
    return scrolledBody(list, unpadded());
}

void ProductsScreen::showCard(std::optional<QString> unmatched)
{
    // An unchanged offer keeps the card already on screen, so reading the same list again doesn't
    // rebuild it.
    if (m_unmatched == unmatched)
        return;
    m_unmatched = std::move(unmatched);
    m_card->showView(nullptr);
    if (!m_unmatched)
        return;
    // The handler has its own copy of the code, because `m_unmatched` changes with the next search
    // or opened page.
    m_card->showView(
        unknownBarcodeCard(AppLocalizations::of(this), *m_unmatched, [this, code = *m_unmatched] {
            open(new AddProductScreen(m_providers, code));
        }));
}

void ProductsScreen::refreshClear()
{
    // Hidden while no search is set, as there is nothing to clear. Call this after each change of
    // `m_search`; the constructor and `listAnew` do.
    m_clear->setVisible(!m_search.isEmpty());
    // A button reads "&" as the mark of its shortcut key; the search is shown as typed.
    m_clear->setText(AppLocalizations::of(this).productSearchClear(m_search).replace(
        u'&', QStringLiteral("&&")));
}

} // namespace pos::app
