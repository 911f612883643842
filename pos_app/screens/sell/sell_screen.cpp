// The sell screen: catalogue reloads, Enter, scans and the three arrangements.
#include "pos_app/screens/sell/sell_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/screens/sell/cart_panel.h"
#include "pos_app/screens/sell/cart_summary_bar.h"
#include "pos_app/screens/sell/catalog_panel.h"
#include "pos_app/screens/till/held_sales_dialog.h"
#include "pos_app/screens/till/cart_entry.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/current_page.h"
#include "pos_app/ui/focus_keeper.h"
#include "pos_app/ui/page_stack.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Gives the cart's fixed width beside the catalogue. The desktop arrangement has one width
// whatever the window's class; otherwise an expanded window gives 400 and a narrower one 320. The
// phone arrangement never asks, as the cart fills the view there.
int cartWidth(const WindowLayout& layout)
{
    if (layout.layout == SellLayout::desktop)
        return 460;
    return layout.width == LayoutClass::expanded ? 400 : 320;
}

QCoro::Task<> heldSalesRoad(QWidget* owner, Providers& providers)
{
    co_await (new HeldSalesDialog(owner, providers))->run();
}

} // namespace

// Counts a reload, Enter or scan as under way for as long as it runs.
class PendingWork {
public:
    // Counts nest: Enter on a known barcode holds one count in submit and a second in the add it
    // awaits, so m_pending goes 1, 2, 1, 0 and idle() holds only once both have ended.
    explicit PendingWork(SellScreen* screen) : m_screen(screen) { ++screen->m_pending; }
    // A copy would count down a second time without having counted up.
    PendingWork(const PendingWork&) = delete;
    PendingWork& operator=(const PendingWork&) = delete;
    // The screen may be destroyed while a coroutine is suspended, so the count is touched only if
    // the QPointer still finds it.
    ~PendingWork()
    {
        if (m_screen)
            --m_screen->m_pending;
    }

private:
    QPointer<SellScreen> m_screen;
};

SellScreen::SellScreen(Providers& providers, QWidget* parent) : AdaptiveView(providers, parent)
{
    setObjectName(QStringLiteral("sell-screen"));
    m_working = new QWidget;
    m_working->setObjectName(QStringLiteral("sell-working"));
    auto* workingLayout = new QVBoxLayout(m_working);
    workingLayout->setContentsMargins(0, 0, 0, 0);
    // Where the panels wait while an arrangement does not show them.
    m_parked = new QWidget(m_working);
    // Hiding the parent keeps parked panels out of sight without changing their own state.
    m_parked->hide();
    m_pages = new PageStack(m_working, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);

    m_catalog = new CatalogPanel(
        CatalogActions{
            .edited = [this](const QString& text) { edited(text); },
            .submitted =
                [this](const QString& text) {
                    startTask(this, this->providers(), submit(this, this->providers(), text));
                },
            .categoryChosen = [this](const std::optional<std::string>& id) { chooseCategory(id); },
            .tapped =
                [this](const CatalogItem& item) {
                    startTask(this, this->providers(),
                              add(this, this->providers(), item.toCartItem()));
                },
            .heldSales = [this] { openHeldSales(); },
            .cameraScan = [this] { cameraScan(); },
        },
        m_parked);
    m_cart = new CartPanel(
        providers, [this] { return isCurrent(); }, [this] { focusSearch(); }, m_parked);
    m_summary = new CartSummaryBar(
        providers, [this] { showCartView(true); }, m_parked);

    m_cartChanges = providers.listen(cartProvider, [this] { cartChanged(); });
    m_heldChanges = providers.listen(heldSalesProvider, [this] { refreshHeldCount(); });
    // The grid follows the stock rows: a sale or a pull reads the same text and category again,
    // into the same tiles, so the grid stays where it was scrolled.
    m_catalogChanges = providers.listen(catalogChangesProvider, [this] {
        // Without data, or with a count still at zero, there is no write to follow; the first
        // listing comes from the startLoad at the end of the constructor.
        const auto& writes = this->providers().read(catalogChangesProvider);
        if (writes.hasData() && writes.value() > 0)
            startLoad();
    });
    m_platformChanges = providers.listen(platformInfoProvider, [this] { refreshCamera(); });
    // Scans reach the cart from the screen's start to its end, whatever has the focus and
    // whatever dialog is open over the screen.
    const std::shared_ptr<AppBarcodeSource>& source = providers.read(barcodeSourceProvider);
    m_scans = connect(
        source.get(), &AppBarcodeSource::scanned, this, [this](const hw::BarcodeScan& scan) {
            startTask(this, this->providers(), scanned(this, this->providers(), scan.code()));
        });
    // These read the current values once and need m_catalog, so they come after the panels are
    // made.
    refreshHeldCount();
    refreshCamera();
    startLoad();
}

SellScreen::~SellScreen()
{
    // Cut here, before the members go: QObject's own destructor would drop the connection only
    // after they are destroyed, and a scan arriving in between would reach a half-destroyed
    // screen.
    disconnect(m_scans);
}

bool SellScreen::isCurrent() const
{
    return isCurrentPage(m_working);
}

// Builds a new arrangement, moves the long-lived panels into it and only then retires the old one.
// The panels are reparented, not remade, so the search text, the listing and the cart's state
// carry over.
void SellScreen::arrange(const WindowLayout& layout)
{
    const bool phone = layout.layout == SellLayout::phone;
    // The catalogue and the cart move into the new arrangement: the search keeps its focus.
    const FocusKeeper keeper(m_catalog->searchField());
    m_catalog->setSellLayout(layout.layout);
    // Only the phone passes a way back to the products; beside the catalogue the cart gets an
    // empty function.
    m_cart->setSellLayout(layout.layout,
                          phone ? std::function<void()>([this] { showCartView(false); })
                                : std::function<void()>());

    auto* arrangement = new QWidget;
    if (phone) {
        m_phoneViews = new QStackedWidget;
        auto* products = new QWidget;
        auto* productColumn = new QVBoxLayout(products);
        productColumn->setContentsMargins(0, 0, 0, 0);
        productColumn->setSpacing(0);
        productColumn->addWidget(m_catalog, 1);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(16, 0, 16, 16);
        bar->addWidget(m_summary);
        productColumn->addLayout(bar);
        m_phoneViews->addWidget(products);
        // Undoes the setFixedWidth of a wider arrangement, which set both minimum and maximum;
        // without this the cart would keep, say, 400 pixels on the phone.
        m_cart->setMinimumWidth(0);
        m_cart->setMaximumWidth(QWIDGETSIZE_MAX);
        m_phoneViews->addWidget(m_cart);
        // Page 0 is the products and page 1 the cart, in the order they were added. The flag
        // outlives the stack, so a window that goes wide and back returns to the same view.
        m_phoneViews->setCurrentIndex(m_cartViewShown ? 1 : 0);
        auto* column = new QVBoxLayout(arrangement);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_phoneViews);
    } else {
        // The stack belongs to the arrangement about to be retired; showCartView checks this
        // pointer and must not reach the old one.
        m_phoneViews = nullptr;
        // The bar has no place here, so it is parked; left in the old arrangement it would be
        // retired along with it.
        m_summary->setParent(m_parked);
        auto* row = new QHBoxLayout(arrangement);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_catalog, 1);
        row->addWidget(tillDivider(true));
        m_cart->setFixedWidth(cartWidth(layout));
        row->addWidget(m_cart);
    }
    QWidget* old = m_arrangement;
    m_working->layout()->addWidget(arrangement);
    m_arrangement = arrangement;
    // By now every panel has a new parent, so retiring the old arrangement cannot take one with
    // it.
    retire(old);
    if (phone) {
        // The stack shows one of its views; showing both would lay the cart over the products.
        m_summary->setVisible(!providers().read(cartProvider).items.empty());
    } else {
        // QStackedWidget hides the pages that are not current, and that hidden state stays with a
        // panel moved out of it, so both are shown explicitly.
        m_catalog->show();
        m_cart->show();
    }
    if (!m_focusedOnce)
        m_catalog->searchField()->setFocus();
}

void SellScreen::showEvent(QShowEvent* event)
{
    AdaptiveView::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_catalog->searchField()->setFocus();
    }
}

SellScreen::Query SellScreen::currentQuery() const
{
    // Reads the field as it is now, so a reload uses the latest text and not the one a signal
    // carried; edited ignores its argument for this reason.
    return {.search = m_catalog->searchField()->text().toStdString(), .category = m_category};
}

void SellScreen::edited(const QString&)
{
    setMessage(std::nullopt);
    startLoad();
}

void SellScreen::chooseCategory(const std::optional<std::string>& category)
{
    m_category = category;
    startLoad();
}

void SellScreen::startLoad()
{
    startTask(this, providers(), load(this, providers()));
}

void SellScreen::setMessage(const std::optional<QString>& message)
{
    m_catalog->setMessage(message);
}

void SellScreen::showCartView(bool shown)
{
    // Remembered in every arrangement, though only the phone has a stack to switch.
    m_cartViewShown = shown;
    if (m_phoneViews)
        m_phoneViews->setCurrentIndex(shown ? 1 : 0);
}

void SellScreen::focusSearch()
{
    // On the phone the search field lies on the products page, which must be in front before the
    // field can take the focus.
    if (windowLayout().layout == SellLayout::phone)
        showCartView(false);
    m_catalog->searchField()->setFocus();
}

void SellScreen::cameraScan()
{
    m_pages->push(makeScreenPart(QStringLiteral("camera-scan"), providers()));
}

void SellScreen::openHeldSales()
{
    startTask(this, providers(), heldSalesRoad(this, providers()));
}

void SellScreen::refreshHeldCount()
{
    const auto& held = providers().read(heldSalesProvider);
    // Counts as zero until the held sales have been read, and also when reading them gave no data.
    m_catalog->setHeldCount(held.hasData() ? static_cast<int>(held.value().size()) : 0);
}

void SellScreen::refreshCamera()
{
    const auto& platform = providers().read(platformInfoProvider);
    m_catalog->setCameraOffered(platform &&
                                platform->inputs().contains(hw::InputCapability::camera));
}

void SellScreen::cartChanged()
{
    // Emptying the cart brings the products back to the front; the flag is cleared in the wide
    // arrangements too, so a later phone arrangement opens on the products.
    if (providers().read(cartProvider).items.empty() && m_cartViewShown)
        showCartView(false);
}

// Static, with a QPointer, because the screen may go while the listing is awaited. The screen must
// be alive at the call: it is used before the first co_await, and checked after it.
QCoro::Task<> SellScreen::load(QPointer<SellScreen> screen, Providers& providers)
{
    const PendingWork pending(screen);
    // Numbered before anything is awaited, so numbers follow the order of asking. If 5 and 6 are
    // under way and 6 ends first, m_applied becomes 6 and 5 is dropped; if 5 ends first it is
    // shown until 6 replaces it.
    const std::uint64_t number = ++screen->m_requested;
    const Query query = screen->currentQuery();
    const AppLocalizations l = AppLocalizations::of(screen);
    const std::shared_ptr<SellCatalog> catalog = providers.read(sellCatalogProvider);
    CatalogListing listed;
    std::exception_ptr failure;
    try {
        listed = co_await catalog->listing(query.search, query.category);
    } catch (...) {
        // Kept for later so that a failure passes the same check as a listing: one that is
        // outdated, or whose screen has gone, is not reported.
        failure = std::current_exception();
    }
    // Every keystroke starts a reload; an older one that ends late never replaces a newer.
    if (!screen || number <= screen->m_applied)
        co_return;
    if (failure) {
        // The grid keeps what it showed.
        screen->setMessage(errorMessage(l, failure));
        co_return;
    }
    screen->m_applied = number;
    // The query this listing answers, not the field's present text; submit compares the two to
    // tell whether the grid is up to date.
    screen->m_shown = query;
    screen->m_catalog->showCategories(listed.categories, query.category);
    screen->m_catalog->showItems(std::move(listed.items));
}

// Takes the line by value, so it lives in the coroutine and does not depend on a tile or listing
// that a reload may replace meanwhile.
QCoro::Task<> SellScreen::add(QPointer<SellScreen> screen, Providers& providers,
                              core::CartItem line)
{
    const PendingWork pending(screen);
    const std::optional<QString> refusal = co_await addToCart(screen, providers, std::move(line));
    // No refusal is an empty message, which clears whatever an earlier attempt left.
    if (screen)
        screen->setMessage(refusal);
}

// Enter tries the text as a barcode first, then as a search: with no barcode match, a grid of
// exactly one item adds that item. Several items add nothing and leave the choice to the cashier;
// none reports the code as unknown.
QCoro::Task<> SellScreen::submit(QPointer<SellScreen> screen, Providers& providers, QString text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        co_return;
    const PendingWork pending(screen);
    const std::shared_ptr<SellCatalog> catalog = providers.read(sellCatalogProvider);
    const std::optional<core::CartItem> line = co_await catalog->byBarcode(code.toStdString());
    if (!screen)
        co_return;
    QLineEdit* field = screen->m_catalog->searchField();
    // With "mil" typed and the grid still showing "mi", a single item there could be the wrong
    // product. Before the first listing m_shown is empty, which also differs, so Enter waits then
    // too.
    if (!line && screen->m_shown != screen->currentQuery()) {
        // The grid still shows an older text or category: wait for the current one.
        co_await load(screen, providers);
        if (!screen)
            co_return;
    }
    const std::vector<CatalogItem>& shown = screen->m_catalog->items();
    // Holds its own copy of the item, since clearing the search starts a reload that replaces the
    // list shown refers to.
    std::optional<core::CartItem> adding = line;
    if (!adding && shown.size() == 1)
        adding = shown.front().toCartItem();
    if (adding) {
        // Cleared and focused before the add is awaited, so the next product can be typed
        // meanwhile.
        field->clear();
        screen->startLoad();
        field->setFocus();
        co_await add(screen, providers, std::move(*adding));
        co_return;
    }
    if (shown.empty())
        screen->setMessage(AppLocalizations::of(screen).unknownBarcode(code));
    field->setFocus();
}

// Unlike Enter, a scan never falls back on the grid: a code without a line is reported as unknown
// and the search is left as it was.
QCoro::Task<> SellScreen::scanned(QPointer<SellScreen> screen, Providers& providers, QString code)
{
    const PendingWork pending(screen);
    const std::shared_ptr<SellCatalog> catalog = providers.read(sellCatalogProvider);
    ScannedCartLine found = co_await catalog->scannedLine(code.toStdString());
    if (!screen)
        co_return;
    if (!found.line) {
        screen->setMessage(AppLocalizations::of(screen).unknownBarcode(code));
        co_return;
    }
    // A code typed into the search, as a wedge scanner types it, is taken as a scan: it leaves
    // the search as Enter on it would.
    if (QLineEdit* field = screen->m_catalog->searchField(); field->text().trimmed() == code) {
        field->clear();
        screen->startLoad();
    }
    // Hands over the whole result of the scan, not just its line as add does.
    const std::optional<QString> refusal =
        co_await addScannedToCart(screen, providers, std::move(found));
    if (screen)
        screen->setMessage(refusal);
}

} // namespace pos::app
