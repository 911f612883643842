// The transfers list: chips, a keyed loader and the rows.
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/filter_chip.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/open_over_list.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/screens/back_office/stock/transfer_detail_screen.h"
#include "pos_app/screens/back_office/stock/transfer_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pos::app {
namespace {

// Shows one status of transfers under a row of chips and replaces the whole list when a chip is
// pressed. A press goes through choose() to load(), which marks the chosen chip and puts a new
// loader in the slot; the loader fetches the transfers and then the places, carried together in
// one TransferList because a route needs the place names. Rows and the new-transfer button both go
// through pushThenReload(), which hands the page to the loader on show at that moment.
struct TransferList {
    ResultPage<TransferInfo> page;
    std::vector<Place> places;
};

// No status stands for all of them: "sent" gives "chip-sent", none gives "chip-all".
QString chipKey(const std::optional<std::string>& status)
{
    return QStringLiteral("chip-") + QString::fromStdString(status.value_or("all"));
}

} // namespace

TransfersScreen::TransfersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_filter(transfer_status::sent), m_list(new ViewSlot)
{
    setObjectName(QStringLiteral("transfers-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(24, 8, 24, 8);
    chipRow->setSpacing(8);
    // Cancelled has no chip of its own, so such transfers can come up under the last choice, which
    // asks for no status at all. The order here is also the order of m_chips, whose first entry
    // takes the focus below.
    const std::vector<std::pair<std::optional<std::string>, QString>> choices{
        {transfer_status::sent, l.transferStatusSent()},
        {transfer_status::draft, l.transferStatusDraft()},
        {transfer_status::received, l.transferStatusReceived()},
        {std::nullopt, l.transferStatusAll()}};
    for (const auto& [status, label] : choices) {
        QPushButton* button = filterChip(chipKey(status), label);
        connect(button, &QPushButton::clicked, this, [this, status] { choose(status); });
        chipRow->addWidget(button);
        m_chips.emplace_back(status, button);
    }
    chipRow->addStretch(1);

    QPushButton* add =
        themedButton(QStringLiteral("transfer-new"), l.newTransfer(), ButtonLook::filled);
    setButtonIcon(add, Icon::plus);
    connect(add, &QPushButton::clicked, this, [this] { newTransfer(); });

    framePage(this, l.transfersTitle(), {add}).body->addWidget(column({chips, m_list}, 0), 1);
    // The status chips come first on the page, before the list loads under them.
    focusWhenShown(this, m_chips.front().second);
    load();
}

// Raises the count before loading, so pressing the chosen chip again still gives the loader a new
// name: "transfers-sent-0" at first, then "transfers-sent-1".
void TransfersScreen::choose(std::optional<std::string> status)
{
    m_filter = std::move(status);
    ++m_loads;
    load();
}

void TransfersScreen::load()
{
    // Set for all the chips on each load, since a press toggles a checkable button by itself:
    // without this the chosen chip, pressed again, would go out.
    for (const auto& [status, button] : m_chips)
        button->setChecked(status == m_filter);
    // A copy for the loader to keep: read through m_filter, a reload of this loader could ask for
    // a status chosen later.
    const std::optional<std::string> filter = m_filter;
    auto* loader = new ManagerLoader<TransferList>(
        m_providers,
        [filter](const ManagerApi& api) -> QCoro::Task<std::optional<TransferList>> {
            auto page = co_await stock_api::transfers(api, filter);
            auto places = (co_await settings_api::places(api)).items;
            co_return TransferList{std::move(page), std::move(places)};
        },
        [this](const TransferList& list, std::function<void()>) -> QWidget* {
            const AppLocalizations l = AppLocalizations::of(this);
            std::vector<RowEntry> rows;
            for (const TransferInfo& transfer : list.page.items)
                rows.push_back(
                    {.key = QStringLiteral("transfer-") + QString::fromStdString(transfer.id),
                     .title = transferRouteText(l, transfer, list.places),
                     .subtitle = {transferStatusName(l, transfer.status)},
                     .onTap = [this, id = transfer.id] { open(id); }});
            auto* shown = new RowList(QStringLiteral("transfers"));
            shown->setRows(rows, l.transfersEmpty());
            QList<QWidget*> parts{shown};
            // One page is asked for, so a line under the rows says when the server has more.
            if (list.page.hasMore) {
                auto* more = paragraph(l.transfersMore(), TextRole::bodySmall);
                more->setObjectName(QStringLiteral("transfers-more"));
                parts << more;
            }
            return scrolledBody(parts, centredColumn(720));
        });
    loader->setObjectName(QStringLiteral("transfers-%1-%2")
                              .arg(QString::fromStdString(m_filter.value_or("all")))
                              .arg(m_loads));
    m_list->showView(loader);
}

void TransfersScreen::open(const std::string& id)
{
    pushThenReload(new TransferDetailScreen(m_providers, id));
}

void TransfersScreen::newTransfer()
{
    pushThenReload(new NewTransferScreen(m_providers));
}

void TransfersScreen::pushThenReload(QWidget* page)
{
    // Looked up at the press, because choose() puts another loader in the slot and a pointer kept
    // from earlier could be to one no longer shown.
    if (auto* list = qobject_cast<ManagerLoaderBase*>(m_list->current()))
        openOverList(list, page);
}

} // namespace pos::app
