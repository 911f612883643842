// The sale pane and the sale dialog.
#include "pos_app/screens/sales/sale_view.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/sales/sale_details.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"

#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

// The sale as its provider holds it now; none while loading, failed or unknown.
const StoreSaleView* loadedSale(Providers& providers, const std::string& saleId)
{
    const auto& value = providers.read(storeSaleProvider(saleId));
    const auto* sale = value.dataOrNull();
    // There are two layers to pass: whether the provider has data, and whether that data holds a
    // sale. The pointer leads into the provider's own value, so callers use it at once and keep
    // copies.
    return sale && *sale ? &**sale : nullptr;
}

QWidget* progress()
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("sale-loading"));
    // An empty range makes Qt show a busy bar without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

// Swaps `shown` for `next` inside `layout`; the old one goes once its events are done, since a
// press on one of its buttons may be what changed the sale.
void replaceShown(QLayout* layout, QWidget*& shown, QWidget* next)
{
    if (shown) {
        // Hidden right away because the deletion waits for the event loop; until then the old and
        // the new would both be seen.
        shown->hide();
        layout->removeWidget(shown);
        shown->deleteLater();
    }
    shown = next;
    layout->addWidget(next);
    // At once: added to a shown pane or dialog, it would otherwise appear one event-loop turn
    // later, leaving a blank frame.
    next->show();
}

} // namespace

SalePane::SalePane(Providers& providers, QWidget* parent) : QWidget(parent), m_providers(providers)
{
    setFixedWidth(paneWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Needs the layout made above, into which `rebuild` puts its surface. With no sale chosen yet,
    // this shows the invitation.
    rebuild();
}

void SalePane::setSaleId(const std::optional<std::string>& saleId)
{
    // Choosing the same sale again keeps what is shown, and with it the scroll position.
    if (saleId == m_saleId && m_shown)
        return;
    m_saleId = saleId;
    // Dropped explicitly because no new subscription takes its place when the choice is cleared;
    // the former sale would otherwise go on rebuilding the pane.
    m_saleChanges = {};
    if (m_saleId)
        m_saleChanges = m_providers.listen(storeSaleProvider(*m_saleId), [this] { rebuild(); });
    // Shows what the provider holds at this moment; the listener covers later changes.
    rebuild();
}

// Makes a complete new surface each time, for one of three states: no sale chosen, a sale without
// data, or a loaded sale.
void SalePane::rebuild()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* surface = new PaneSurface;
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    const StoreSaleView* sale = m_saleId ? loadedSale(m_providers, *m_saleId) : nullptr;
    if (!m_saleId) {
        auto* invitation = new ThemedText(l.chooseSale(), TextRole::bodyMedium,
                                          ColorRef::role(&ColorScheme::onSurfaceVariant));
        invitation->setObjectName(QStringLiteral("choose-sale"));
        invitation->setAlignment(Qt::AlignHCenter);
        invitation->setMaxLines(0);
        column->addStretch(1);
        column->addWidget(invitation);
        column->addStretch(1);
    } else if (!sale) {
        column->addStretch(1);
        column->addWidget(progress());
        column->addStretch(1);
    } else {
        surface->setObjectName(QStringLiteral("sale-pane"));
        auto* title =
            new ThemedText(l.saleTitle(QString::fromStdString(sale->number)), TextRole::titleLarge);
        title->setObjectName(QStringLiteral("sale-title"));
        column->addWidget(title);
        // Only the details scroll. The actions stay below the scroll area, so they remain in reach
        // however many lines the sale has.
        column->addWidget(verticalScroll(new SaleDetails(*sale, this)), 1);
        column->addWidget(new SaleActions(m_providers, *sale, this));
    }
    replaceShown(layout(), m_shown, surface);
}

// The dialog keeps one sale for its whole life, so unlike the pane it subscribes once.
SaleDialog::SaleDialog(QWidget* owner, Providers& providers, std::string saleId)
    : ScreenDialog(owner, QString(), SalePane::paneWidth), m_providers(providers),
      m_saleId(std::move(saleId))
{
    setObjectName(QStringLiteral("sale-dialog"));
    m_saleChanges = m_providers.listen(storeSaleProvider(m_saleId), [this] { rebuild(); });
    addAction(AppLocalizations::of(owner).back(), "sale-back", true, [this] { accept(); });
    rebuild();
}

void SaleDialog::rebuild()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const StoreSaleView* sale = loadedSale(m_providers, m_saleId);
    // The number is known only once the sale has loaded, so the title is blank until then.
    setTitle(sale ? l.saleTitle(QString::fromStdString(sale->number)) : QString());
    if (!sale) {
        replaceShown(content(), m_shown, progress());
        return;
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* details = verticalScroll(new SaleDetails(*sale, this));
    // A short sale gets just its own height and a long one is bounded: details 200 high ask for at
    // least 200, while details 900 high ask for 360, may grow to 420 and scroll beyond that.
    details->setMinimumHeight(std::min(details->widget()->sizeHint().height(), 360));
    details->setMaximumHeight(420);
    layout->addWidget(details);
    layout->addWidget(new SaleActions(m_providers, *sale, this));
    // Details and actions share one column, so a change of the sale replaces both together and
    // they cannot show different states of it.
    replaceShown(content(), m_shown, column);
}

} // namespace pos::app
