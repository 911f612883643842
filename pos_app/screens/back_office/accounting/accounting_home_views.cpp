// Builds the accounting home's two views from a loaded overview alone (no server), so the home
// screen and the gallery draw the same thing: books off, and books on with their tiles.
#include "pos_app/screens/back_office/accounting/accounting_home_views.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/settings/settings_entry.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money_sum.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// One table of tiles feeds both the list of keys and the books-on view, and both filter it with
// the same test, so they agree in content and order. Figures travel as optional amounts from the
// overview through the money helpers to the row of cards, where a missing one becomes a dash. The
// views change nothing themselves: a click runs the callback they were given, and the caller
// decides what to start or open.
struct Tile {
    const char* key;
    Icon glyph;
    QString (AppLocalizations::*title)() const;
    bool managersOnly;
};

// The order here is the order on screen. Each key is also the tile's object name and the value
// handed to `onOpen`, so a new entry needs a matching branch in AccountingScreen::screenOf(),
// which opens the customers screen for keys it does not compare.
const Tile tiles[] = {
    {"accounting-reports", Icon::insights, &AppLocalizations::accReports, false},
    {"accounting-journals", Icon::billPage, &AppLocalizations::accJournals, false},
    {"accounting-accounts", Icon::ruleList, &AppLocalizations::accChart, false},
    {"accounting-expenses", Icon::receipt, &AppLocalizations::accExpenses, false},
    {"accounting-customers", Icon::twoPeople, &AppLocalizations::accCustomers, false},
    {"accounting-reconcile", Icon::checklist, &AppLocalizations::accReconciliation, true},
    {"accounting-periods", Icon::lock, &AppLocalizations::accPeriods, false},
};

// A manager gets every tile, anyone else only those not marked: for reconciliation without
// `canManage`, false || !true gives false.
bool offered(const Tile& tile, bool canManage)
{
    return canManage || !tile.managersOnly;
}

// The home's scrolling column, 24 pixels from every edge.
QWidget* scrolledColumn(QWidget* content)
{
    // The content must already have a layout. Its own margins are cleared so that they do not add
    // to the 24 pixels of the scrolled body.
    content->layout()->setContentsMargins(0, 0, 0, 0);
    return scrolledBody(content, {.margins = {24, 24, 24, 24}});
}

ThemedText* namedText(const char* key, const QString& text, TextLook look)
{
    ThemedText* shown = paragraph(text, look);
    shown->setObjectName(QLatin1String(key));
    return shown;
}

// A figure beyond 64 bits (a sum or a negation that no amount holds) shows as a dash: never as
// the wrong amount it would wrap round to.
QWidget* figureRow(const char* key,
                   const std::vector<std::pair<QString, std::optional<std::int64_t>>>& figures)
{
    auto* row = new QWidget;
    row->setObjectName(QLatin1String(key));
    QLayout* flow = figureFlow(row);
    for (const auto& [label, amount] : figures)
        flow->addWidget(
            new FigureCard(label, amount ? formattedAmount(*amount) : QStringLiteral("\u2014")));
    return row;
}

} // namespace

// With the present table a manager gets seven keys and anyone else six, without
// "accounting-reconcile".
std::vector<QString> accountingTileKeys(bool canManage)
{
    std::vector<QString> keys;
    for (const Tile& tile : tiles)
        if (offered(tile, canManage))
            keys.push_back(QLatin1String(tile.key));
    return keys;
}

QWidget* accountingOffView(const AppLocalizations& l, const AccountingOverview& overview,
                           std::function<void(QWidget* trigger)> onStart)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("accounting-off"));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(16);
    column->addWidget(namedText("accounting-start-title", l.accStartTitle(), TextRole::titleLarge));
    column->addWidget(namedText("accounting-start-help", l.accStartHelp(), TextRole::bodyMedium));
    // Without a preview the row is left out and the rest of the page stays. Supplier credit is
    // taken off the debt: payables of 50000 and a credit of 12000 give 38000 before formatting.
    if (const auto preview = overview.preview())
        column->addWidget(
            figureRow("accounting-preview",
                      {{l.accOpeningStock(), preview->inventory},
                       {l.accOwedToSuppliers(),
                        core::moneyDifference(preview->payables, preview->supplierCredit)}}));
    // Someone who may not manage the books gets no disabled button but a text in its place.
    if (overview.canManage()) {
        QPushButton* start =
            themedButton(QStringLiteral("accounting-start"), l.accStartTitle(), ButtonLook::filled);
        // The button is sender and context in one, so the connection ends with it. The callback is
        // moved into the handler, so the parameter must not be used after this line.
        QObject::connect(start, &QPushButton::clicked, start,
                         [start, onStart = std::move(onStart)] { onStart(start); });
        auto* row = new QHBoxLayout;
        row->addWidget(start);
        row->addStretch(1);
        column->addLayout(row);
    } else {
        column->addWidget(
            namedText("accounting-owner-starts", l.accOwnerStarts(), TextRole::bodyMedium));
    }
    column->addWidget(
        namedText("accounting-more-on-web", l.accOpeningMoreOnWeb(), TextRole::bodySmall));
    return scrolledColumn(page);
}

QWidget* accountingOnView(const AppLocalizations& l, const AccountingOverview& overview,
                          std::function<void(const QString& key)> onOpen)
{
    std::vector<std::pair<QString, std::optional<std::int64_t>>> figures;
    // Each active money account gets its own card, in the order of the chart and even at a zero
    // balance; the four totals follow in every case.
    for (const LedgerAccount& account : overview.accounts)
        if (account.active && account.isMoney())
            figures.emplace_back(QString::fromStdString(account.name), account.balance);
    // What is owed shows as a positive amount: those accounts keep credit (negative) balances.
    figures.emplace_back(l.accCustomersOwe(), overview.balanceOf("receivables"));
    // A payables balance of -38000 shows as 38000. The lowest 64-bit value has no positive
    // counterpart, which is why the negation can come back without an amount.
    figures.emplace_back(l.accYouOwe(), core::moneyNegated(overview.balanceOf("payables")));
    figures.emplace_back(l.accStockAtCost(), overview.balanceOf("inventory"));
    figures.emplace_back(l.accTaxPayable(), core::moneyNegated(overview.balanceOf("output_tax")));

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("accounting-on"));
    auto* column = new QVBoxLayout(page);
    // The tiles sit directly under one another, so the gap after the figures has to be added by
    // hand.
    column->setSpacing(0);
    column->addWidget(figureRow("accounting-figures", figures));
    column->addSpacing(16);
    for (const Tile& tile : tiles) {
        if (!offered(tile, overview.canManage()))
            continue;
        const QString key = QLatin1String(tile.key);
        // The title is a member pointer, because the static table knows no language; it is
        // resolved here with the texts passed in. Each tile keeps its own copy of the callback and
        // of its key.
        auto* entry = new SettingsEntry(appIcon(tile.glyph), (l.*tile.title)(), QString(), true, 56,
                                        [onOpen, key] { onOpen(key); });
        entry->setObjectName(key);
        column->addWidget(entry);
    }
    return scrolledColumn(page);
}

} // namespace pos::app
