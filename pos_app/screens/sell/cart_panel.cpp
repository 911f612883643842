// The sell screen's cart panel and the till's keys.
#include "pos_app/screens/sell/cart_panel.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sell/cart_lines.h"
#include "pos_app/screens/sell/cart_roads.h"
#include "pos_app/screens/sell/cart_totals.h"
#include "pos_app/screens/sell/shortcut_help_dialog.h"
#include "pos_app/screens/sell/till_key_map.h"
#include "pos_app/screens/sell/till_keyboard.h"
#include "pos_app/screens/till/cart_entry.h"
#include "pos_app/screens/till/discount_dialog.h"
#include "pos_app/screens/till/held_sales_dialog.h"
#include "pos_app/screens/till/hold_dialog.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/seller.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/menu_placement.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Shows the cart and turns clicks and till keys into changes of it. build makes the widgets for a
// layout and a language; refresh prices the cart from cartProvider with m_limit and refills them,
// and the cart's listener, the limit's arrival and moves of the selection all lead there. Payment
// and the dialogs run as roads, coroutines started with startTask and wrapped in ticketed, whose
// RoadTicket holds m_roadOpen true so that a second road is turned away. The selection is a plain
// index into the cart's lines, so it is checked against the current line count before use.
QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

// A small outlined box with the key's name, after a desktop button's label.
QLabel* keyCap(const QString& keyName)
{
    auto* cap = new QLabel(keyName);
    cap->setObjectName(QStringLiteral("key-cap"));
    // The disabled rule greys the cap together with its button, as when pay is off for a cart
    // without a price.
    cap->setStyleSheet(QStringLiteral("QLabel { border: 1px solid palette(mid); border-radius: 4px;"
                                      " padding: 0 4px; font-size: 10px; }"
                                      " QLabel:disabled { color: palette(mid); }"));
    // Clicks that land on the cap fall through to the button beneath it.
    cap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return cap;
}

constexpr int keyedIconSize = 20;
// The margin and the gap enter the padding worked out in setKeyedLabel, and keyed lays the cap out
// with the same margin; changed in one place alone, the label and the cap could overlap.
constexpr int keyCapMargin = 10;
constexpr int keyCapGap = 8;
// Kept on a button with a key cap: the key's name and the style sheet it had before its label's
// room was added.
constexpr char keyNameProperty[] = "_pos_key_name";
constexpr char ownStyleProperty[] = "_pos_own_style";

// A keyed button's label. With a key cap, the cap stands at the button's end while the style
// centres the label and its icon between paddings as wide as the cap's room, so the label never
// runs under the cap. Set in the button's own style sheet: the theme's least width would replace
// a plain minimum.
void setKeyedLabel(QPushButton* button, const QString& label)
{
    // An unchanged label leaves the text, sheet and tooltip as they are, so refresh can call this
    // after every change at little cost.
    if (button->text() == label)
        return;
    button->setText(label);
    const QString keyName = button->property(keyNameProperty).toString();
    auto* cap = button->findChild<QLabel*>(QStringLiteral("key-cap"), Qt::FindDirectChildrenOnly);
    // A button without a cap (touch layout, or no key) needs just the text: no padding, no
    // tooltip.
    if (!cap)
        return;
    // With a cap 20 px wide, side is 10 + 20 + 8 = 38. A label of 100 px with an icon makes
    // content 100 + 20 + 8 = 128, so the sheet asks for 38 px of padding on both sides and a least
    // width of 128.
    const int side = keyCapMargin + cap->sizeHint().width() + keyCapGap;
    const int content = button->fontMetrics().horizontalAdvance(label) +
        (button->icon().isNull() ? 0 : keyedIconSize + keyCapGap);
    // Built from the saved sheet rather than the current one, which already carries the last rule:
    // appending to that would make it longer with every new amount.
    const QString sheet = button->property(ownStyleProperty).toString() +
        QStringLiteral(" QPushButton { padding: 0 %1px; min-width: %2px; }").arg(side).arg(content);
    // A new sheet polishes the button and its cap again: the pay button's amount changes with
    // every scan, mostly without changing its width (the figures are all as wide).
    if (button->styleSheet() != sheet)
        button->setStyleSheet(sheet);
    button->setToolTip(label + QStringLiteral(" (") + keyName + QStringLiteral(")"));
}

// Reads the seller's discount limit and hands it to set. The panel comes as a QPointer because it
// can be destroyed while the seller is being read; set captures the bare panel, so it is called
// just when the pointer still holds. A limit that fails to parse ends in the same catch as a
// failed read.
QCoro::Task<> readLimit(QPointer<CartPanel> panel, Providers& providers,
                        std::function<void(core::Decimal)> set)
{
    try {
        const StaffMember seller = co_await currentSeller(providers);
        const core::Decimal limit = core::Decimal::parse(seller.discountLimitPercent());
        if (panel)
            set(limit);
    } catch (...) {
        // Without the row the limit stays 0: every discount asks for approval.
    }
}

} // namespace

// Marks the panel's one road as under way until the road ends, however it ends.
class RoadTicket {
public:
    explicit RoadTicket(CartPanel* panel) : m_panel(panel) { panel->m_roadOpen = true; }
    // Moving the ticket into the coroutine's frame empties the source, so the temporary's
    // destructor finds no panel and leaves m_roadOpen true.
    RoadTicket(RoadTicket&& other) noexcept : m_panel(std::exchange(other.m_panel, nullptr)) {}
    RoadTicket(const RoadTicket&) = delete;
    RoadTicket& operator=(const RoadTicket&) = delete;
    RoadTicket& operator=(RoadTicket&&) = delete;
    ~RoadTicket()
    {
        if (m_panel)
            m_panel->m_roadOpen = false;
    }

private:
    // Cleared by Qt when the panel is destroyed, so a road that outlives its panel ends without
    // writing to it.
    QPointer<CartPanel> m_panel;
};

namespace {

// The ticket lives in the coroutine's frame, so the road counts as open until it ends.
QCoro::Task<> ticketed([[maybe_unused]] RoadTicket ticket, QCoro::Task<> road)
{
    // An exception from the road leaves through this task too, so the failure reaches whoever runs
    // the ticketed task.
    co_await std::move(road);
}

} // namespace

// Sets up the column, the keyboard, the cart's subscription and the limit's reading, and builds
// last. A refresh that comes before that returns at once because m_content is still null.
CartPanel::CartPanel(Providers& providers, std::function<bool()> isCurrent,
                     std::function<void()> focusSearch, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_isCurrent(std::move(isCurrent)),
      m_focusSearch(std::move(focusSearch))
{
    setObjectName(QStringLiteral("cart-panel"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_keyboard = new TillKeyboard(
        this, [this] { return m_isCurrent(); },
        [this](const QKeyEvent& event) { return handleKey(event); });
    m_cart = providers.listen(cartProvider, [this] { refresh(); });
    // Prices depend on the limit: until it arrives the cart is priced with 0, and the refresh here
    // prices it again.
    startTask(this, providers, readLimit(this, providers, [this](core::Decimal limit) {
                  m_limit = limit;
                  refresh();
              }));
    build();
}

CartPanel::~CartPanel() = default;

// Both members are set before build, which reads them to choose the key caps, the headings and the
// back button. The selection belongs to the panel, not to the built content, so it survives the
// change.
void CartPanel::setSellLayout(SellLayout layout, std::function<void()> back)
{
    m_layout = layout;
    m_back = std::move(back);
    build();
}

// Labels are fixed when the widgets are made, so a new language or locale needs a full build;
// refresh alone would leave the old button texts.
void CartPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        build();
}

// The cart can shrink without the panel's doing, which leaves m_selection past the end: 2 in a
// cart of two lines reads as no selection. The stored index is not altered here, so callers should
// use this rather than m_selection to reach a line.
std::optional<std::size_t> CartPanel::selectedLine() const
{
    const std::size_t lines = m_providers.read(cartProvider).items.size();
    if (m_selection && *m_selection < lines)
        return m_selection;
    return std::nullopt;
}

// Pulls the index back to the last line: with 2 selected and two lines left, min(2, 1) gives 1.
// With no selection the first line becomes selected. The empty cart is handled first, since lines
// - 1 would wrap around on an unsigned 0.
void CartPanel::keepSelectionInCart()
{
    const std::size_t lines = m_providers.read(cartProvider).items.size();
    if (lines == 0) {
        m_selection.reset();
        return;
    }
    m_selection = std::min(m_selection.value_or(0), lines - 1);
}

// Makes a whole new content widget and swaps it for the old one. The part pointers (m_lines,
// m_totals, m_pay and the rest) are overwritten on the way, so nothing kept across a build may
// hold on to an earlier part.
void CartPanel::build()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool desktop = m_layout == SellLayout::desktop;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    if (m_back) {
        QPushButton* back =
            themedButton(QStringLiteral("cart-back"), l.backToProducts(), ButtonLook::text);
        back->setMinimumHeight(48);
        connect(back, &QPushButton::clicked, this, [this] { m_back(); });
        header->addWidget(back);
    }
    auto* title = new ThemedText(l.cartTitle(), TextRole::titleLarge);
    title->setObjectName(QStringLiteral("cart-title"));
    title->setMaxLines(1);
    if (m_back)
        title->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    header->addWidget(title, 1);
    column->addLayout(header);

    auto* empty = new ThemedText(l.cartEmpty(), TextRole::bodyLarge,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    empty->setObjectName(QStringLiteral("cart-empty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMaxLines(0); // the longer languages' hint wraps in the cart's width
    // The empty message and the lines' area both take the stretch; refresh shows one and hides the
    // other, so the totals and buttons stay at the bottom.
    m_empty = emptyListRoom(empty);
    column->addWidget(m_empty, 1);
    // The lines report an index and the panel decides what happens. A tap opens the line's
    // discount and a long press the change of batch.
    m_lines = new CartLines(
        desktop,
        CartLineActions{
            .tapped = [this](std::size_t i) { discount(i); },
            .menu = [this](std::size_t i, QPoint at) { lineMenu(i, at); },
            .longPressed = [this](std::size_t i) { changeBatch(i); },
            .stepQuantity = [this](std::size_t i, int delta) { stepQuantity(i, delta); },
        });
    m_scroll = new PageScrollArea;
    m_scroll->setObjectName(QStringLiteral("cart-lines"));
    m_scroll->setPage(m_lines);
    // The table's headings stand over its scroll area, right above its lines.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    // Null on the touch layout, so refresh tests the pointer before showing the headings.
    m_headings = desktop ? cartHeadings(l, m_scroll) : nullptr;
    if (m_headings)
        lines->addWidget(m_headings);
    lines->addWidget(m_scroll, 1);
    column->addLayout(lines, 1);
    column->addWidget(tillDivider());
    m_totals = new CartTotals(l, [this] { mendDiscount(); });
    column->addWidget(m_totals);
    column->addWidget(actions());

    // The new content is in the column and in m_content before the old one is retired. The refresh
    // comes last because it writes through the new part pointers, whose widgets are still
    // unfilled.
    QWidget* old = m_content;
    m_column->addWidget(content);
    m_content = content;
    retire(old);
    refresh();
}

// Prices the cart once and gives that result to the lines, the totals and the pay button, so they
// agree. A cart that cannot be priced still shows its lines, with a dash for the total and pay
// disabled.
void CartPanel::refresh()
{
    if (!m_content)
        return; // not built yet
    const AppLocalizations l = AppLocalizations::of(this);
    const core::Cart& cart = m_providers.read(cartProvider);
    const CartPricing pricing = priceOrNull(cart, m_limit);
    const bool hasLines = !cart.items.empty();
    m_lines->showLines(l, cart, pricing.priced, selectedLine());
    m_scroll->setVisible(hasLines);
    if (m_headings)
        m_headings->setVisible(hasLines);
    m_empty->setVisible(!hasLines);
    m_totals->showTotals(l, pricing, cart);
    m_lineActions->setVisible(hasLines);
    const QString total = pricing.priced ? money(pricing.priced->total) : QStringLiteral("\u2014");
    // The amount is isolated as left-to-right text so that its digits and signs keep their order
    // inside a right-to-left label.
    setKeyedLabel(m_pay, l.pay(ltrIsolated(total)));
    // Both conditions are needed: an empty cart may well have a price, and a cart with lines may
    // have none.
    m_pay->setEnabled(hasLines && pricing.priced.has_value());
}

// Makes a button whose label can later be changed with setKeyedLabel. The key name matters on the
// desktop alone; elsewhere, or when it is empty, there is no cap.
QPushButton* CartPanel::keyed(const QString& label, const QString& keyName, const char* objectName,
                              const QIcon& icon)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    // Tab can reach the button but a click does not focus it, so the keyboard focus stays where
    // the cashier was typing.
    button->setFocusPolicy(Qt::TabFocus);
    if (!icon.isNull()) {
        setButtonIcon(button, icon, keyedIconSize);
        keepIconBesideText(button);
    }
    if (m_layout == SellLayout::desktop && !keyName.isEmpty()) {
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(keyCapMargin, 0, keyCapMargin, 0);
        row->addStretch(1);
        row->addWidget(keyCap(keyName), 0, Qt::AlignVCenter);
        button->setProperty(keyNameProperty, keyName);
        // Saved after the icon calls, to keep whatever they put in the sheet, and before
        // setKeyedLabel, which reads it and replaces the sheet.
        button->setProperty(ownStyleProperty, button->styleSheet());
    }
    setKeyedLabel(button, label);
    return button;
}

// Builds the buttons under the totals and sets m_lineActions and m_pay, which refresh uses; build
// therefore calls this before its refresh.
QWidget* CartPanel::actions()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool desktop = m_layout == SellLayout::desktop;
    const int height = desktop ? 40 : 48;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The actions on the lines, shown while there are lines.
    m_lineActions = new QWidget;
    auto* clear = keyed(l.clearCart(), QString(), "cart-clear");
    clear->setProperty("variant", QStringLiteral("text"));
    connect(clear, &QPushButton::clicked, this,
            [this] { m_providers.notifier(cartProvider).clear(); });
    // A row holds a label, a key cap, an object name and the method its click runs. The methods
    // take no arguments, which is why the sale's discount goes through discountCart.
    const struct {
        QString label;
        QString key;
        const char* name;
        void (CartPanel::*road)();
    } roads[] = {
        {l.discountButton(), tillKeyCap(l, TillKey::cartDiscount), "cart-discount",
         &CartPanel::discountCart},
        {l.holdButton(), tillKeyCap(l, TillKey::hold), "cart-hold", &CartPanel::hold},
        {l.saveQuotationButton(), tillKeyCap(l, TillKey::quote), "cart-quote", &CartPanel::quote},
    };
    std::vector<QPushButton*> buttons{clear};
    for (const auto& road : roads) {
        auto* button = keyed(road.label, road.key, road.name);
        button->setProperty("variant", QStringLiteral("outlined"));
        connect(button, &QPushButton::clicked, this, road.road);
        buttons.push_back(button);
    }
    // Two to a row: the cart's panel is too narrow for four labels (and their key caps) side by
    // side in most languages.
    auto* grid = new QGridLayout(m_lineActions);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setMinimumHeight(height);
        // Index i goes to row i / 2 and column i % 2: clear at 0,0, discount at 0,1, hold at 1,0
        // and quotation at 1,1. Another entry would start a third row.
        grid->addWidget(buttons[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addWidget(m_lineActions);

    // Starts with a dash for its amount; the refresh that ends build puts the real total in.
    m_pay = keyed(l.pay(QStringLiteral("\u2014")), tillKeyCap(l, TillKey::pay), "cart-pay",
                  appIcon(Icon::wallet));
    m_pay->setProperty("variant", QStringLiteral("filled"));
    connect(m_pay, &QPushButton::clicked, this, &CartPanel::pay);
    if (desktop) {
        constexpr int payHeight = 48;
        QPushButton* help =
            themedButton(QStringLiteral("cart-keys"), QString(), ButtonLook::outlined);
        setButtonIcon(help, Icon::keyboard, 24);
        help->setToolTip(l.keyHelpTitle());
        help->setAccessibleName(l.keyHelpTitle());
        makeSquare(help, payHeight);
        connect(help, &QPushButton::clicked, this, &CartPanel::showHelp);
        // The pay button has a row of its own, beside the help: with the other buttons its
        // amount would be squeezed out of sight.
        auto* payRow = new QHBoxLayout;
        payRow->setSpacing(8);
        payRow->addWidget(help);
        m_pay->setMinimumHeight(payHeight);
        payRow->addWidget(m_pay, 1);
        column->addLayout(payRow);
    } else {
        m_pay->setMinimumHeight(64);
        QFont larger = m_pay->font();
        // Scales the current font, so 12 points become 15 and a larger base size is still
        // respected.
        larger.setPointSizeF(larger.pointSizeF() * 1.25);
        m_pay->setFont(larger);
        column->addWidget(m_pay);
    }
    return box;
}

// Adds delta to the line's quantity; a fraction survives, so 1.25 and one more make 2.25. The
// index is checked because it may come from a widget or a menu opened before the cart changed.
void CartPanel::stepQuantity(std::size_t index, int delta)
{
    auto& cart = m_providers.notifier(cartProvider);
    const core::Cart& now = m_providers.read(cartProvider);
    if (index >= now.items.size())
        return;
    const core::Decimal quantity =
        now.items[index].quantity().add(core::Decimal::fromInt(delta), 3);
    cart.setQuantity(index, quantity);
    // A step down may leave fewer lines, so the selection is brought back into the cart.
    if (delta < 0)
        keepSelectionInCart();
    refresh();
}

// The selection keeps its index, so the line after the removed one takes its place: remove 1 of
// four lines and the former 2 is now selected. Removing the last line moves the selection up by
// one.
void CartPanel::removeLine(std::size_t index)
{
    if (index >= m_providers.read(cartProvider).items.size())
        return;
    m_providers.notifier(cartProvider).remove(index);
    keepSelectionInCart();
    refresh();
}

// Prices the cart anew to learn which discount is refused, and does nothing when the cart can be
// priced after all. One call drops one discount; if another is refused next, the cart stays
// without a price and this can be called again.
void CartPanel::mendDiscount()
{
    const core::Cart& cart = m_providers.read(cartProvider);
    const CartPricing pricing = priceOrNull(cart, m_limit);
    if (pricing.priced)
        return;
    m_providers.notifier(cartProvider).setState(withoutRefusedDiscount(cart, pricing.refusedField));
}

// Selects the line, opens its menu and runs the chosen action. exec runs an event loop of its own,
// so the cart and the panel can both change before it returns; what was read earlier is checked
// again afterwards.
void CartPanel::lineMenu(std::size_t index, const QPoint& at)
{
    m_selection = index;
    refresh();
    const AppLocalizations l = AppLocalizations::of(this);
    const core::Cart& cart = m_providers.read(cartProvider);
    if (index >= cart.items.size())
        return;
    // On the heap: the panel may go while the menu is open (a sync that blocks the till swaps
    // the screen), and takes its child menu with it.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("cart-line-menu"));
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; }"));
    QAction* more = menu->addAction(l.lineOneMore());
    QAction* less = menu->addAction(l.lineOneLess());
    QAction* lineDiscount = menu->addAction(l.keyLineDiscount());
    // Offered for a line with a lot; otherwise null, and the comparison below tests it first.
    QAction* batch = cart.items[index].lot() ? menu->addAction(l.rvChangeBatch()) : nullptr;
    QAction* remove = menu->addAction(l.keyRemoveLine());
    const QPointer<CartPanel> self(this);
    keepMenuInWindow(menu, this);
    QAction* chosen = menu->exec(at);
    // Once the panel is gone, its members and its child menu are gone too, so this return comes
    // before any use of them.
    if (!self)
        return;
    menu->deleteLater();
    // Covers a menu closed without a choice and a line that left the cart while the menu was open.
    if (!chosen || index >= m_providers.read(cartProvider).items.size())
        return;
    if (chosen == more)
        stepQuantity(index, +1);
    else if (chosen == less)
        stepQuantity(index, -1);
    else if (chosen == lineDiscount)
        discount(index);
    else if (batch && chosen == batch)
        changeBatch(index);
    else if (chosen == remove)
        removeLine(index);
}

// Prices the cart at the moment of the click and passes that price on by value, so the road does
// not depend on what the panel shows later. A cart with no lines or no price does not start one.
void CartPanel::pay()
{
    const CartPricing pricing = priceOrNull(m_providers.read(cartProvider), m_limit);
    if (m_roadOpen || !pricing.priced || m_providers.read(cartProvider).items.empty())
        return;
    startTask(this, m_providers,
              ticketed(RoadTicket(this), payRoad(this, m_providers, *pricing.priced, m_limit)));
}

// Has the same conditions as pay, since a quotation also needs a priced cart.
void CartPanel::quote()
{
    const CartPricing pricing = priceOrNull(m_providers.read(cartProvider), m_limit);
    if (m_roadOpen || !pricing.priced || m_providers.read(cartProvider).items.empty())
        return;
    startTask(
        this, m_providers,
        ticketed(RoadTicket(this), quotationRoad(this, m_providers, *pricing.priced, m_limit)));
}

// Asks for lines but not for a price, so a cart with a refused discount can still be put on hold.
void CartPanel::hold()
{
    if (m_roadOpen || m_providers.read(cartProvider).items.empty())
        return;
    startTask(this, m_providers, ticketed(RoadTicket(this), holdCurrentCart(this, m_providers)));
}

// Fits the button table, whose methods take no arguments; no line means the discount is for the
// whole sale.
void CartPanel::discountCart()
{
    discount(std::nullopt);
}

// Opens the discount of one line, or of the sale when line is empty. It does not look at whether
// the cart has lines: handleKey checks that first, and the button is hidden while there are none.
void CartPanel::discount(std::optional<std::size_t> line)
{
    if (m_roadOpen)
        return;
    startTask(this, m_providers,
              ticketed(RoadTicket(this), applyDiscount(this, m_providers, m_limit, line)));
}

namespace {

QCoro::Task<> heldSalesRoad(QWidget* owner, Providers& providers)
{
    co_await (new HeldSalesDialog(owner, providers))->run();
}

QCoro::Task<> helpRoad(QWidget* owner)
{
    co_await (new ShortcutHelpDialog(owner))->run();
}

// A refusal text from changeLot is shown as a snack bar if the panel still exists; no text means
// there is nothing to report.
QCoro::Task<> batchRoad(QWidget* owner, Providers& providers, std::size_t index)
{
    const QPointer<QWidget> shown(owner);
    const std::optional<QString> refusal = co_await changeLot(owner, providers, index);
    if (refusal && shown)
        SnackBar::of(shown)->showMessage(*refusal);
}

} // namespace

// Needs no lines, unlike hold: held sales can be opened from an empty cart.
void CartPanel::heldSales()
{
    if (m_roadOpen)
        return;
    startTask(this, m_providers, ticketed(RoadTicket(this), heldSalesRoad(this, m_providers)));
}

void CartPanel::showHelp()
{
    if (m_roadOpen)
        return;
    startTask(this, m_providers, ticketed(RoadTicket(this), helpRoad(this)));
}

void CartPanel::changeBatch(std::size_t index)
{
    if (m_roadOpen)
        return;
    startTask(this, m_providers, ticketed(RoadTicket(this), batchRoad(this, m_providers, index)));
}

// Maps the key to an action and runs it. The result says whether the key is used up: hold, pay,
// quotation and the discounts take theirs even when there is nothing to act on, while the keys
// that move, step or remove lines are passed on when they have no line to work with.
bool CartPanel::handleKey(const QKeyEvent& event)
{
    // Whether a text field has the focus is part of the mapping, because the same key can be meant
    // for typing.
    const auto action = tillKeyOf(event, editsText(QApplication::focusWidget()));
    if (!action)
        return false;
    const bool hasLines = !m_providers.read(cartProvider).items.empty();
    const std::size_t lines = m_providers.read(cartProvider).items.size();
    // A selection past the end counts as none here, so the line actions below get an index that is
    // in the cart.
    const auto line = selectedLine();
    switch (*action) {
    case TillKey::lock:
        m_providers.notifier(staffSessionProvider).signOut();
        return true;
    case TillKey::focusSearch:
        m_focusSearch();
        return true;
    case TillKey::hold:
        if (hasLines)
            hold();
        return true;
    case TillKey::heldSales:
        heldSales();
        return true;
    case TillKey::lineDiscount:
        if (line)
            discount(*line);
        return true;
    case TillKey::cartDiscount:
        if (hasLines)
            discount(std::nullopt);
        return true;
    case TillKey::pay:
        if (hasLines)
            pay();
        return true;
    case TillKey::returns:
        m_providers.read(routerProvider)->go(QStringLiteral("/sales"));
        return true;
    case TillKey::quote:
        if (hasLines)
            quote();
        return true;
    case TillKey::nextLine:
        if (lines == 0)
            return false;
        // Stops at the last line: of three lines, 2 gives min(3, 2) = 2. Without a selection it
        // starts at the first.
        m_selection = line ? std::min(*line + 1, lines - 1) : 0;
        refresh();
        return true;
    case TillKey::previousLine:
        if (lines == 0)
            return false;
        // Stops at the first line, where *line - 1 would wrap around. Without a selection it
        // starts at the last.
        m_selection = line ? (*line == 0 ? 0 : *line - 1) : lines - 1;
        refresh();
        return true;
    case TillKey::moreOfLine:
    case TillKey::lessOfLine:
        if (!line)
            return false;
        stepQuantity(*line, *action == TillKey::moreOfLine ? +1 : -1);
        return true;
    case TillKey::removeLine:
        if (!line)
            return false;
        removeLine(*line);
        return true;
    case TillKey::help:
        showHelp();
        return true;
    }
    // Reached by an action that has no case above; its key counts as not taken.
    return false;
}

} // namespace pos::app
