// One online order and the calls that move it.
#include "pos_app/screens/back_office/online/online_order_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/online/collect_dialog.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/back_office/online/order_texts.h"
#include "pos_app/screens/till/till_dialog.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/state/collection_ids.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/glyphs.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

ThemedText* line(const QString& text, TextLook look = TextRole::bodyMedium,
                 ColorRef color = ColorRef::role(&ColorScheme::onSurface))
{
    auto* shown = new ThemedText(text, look, color);
    shown->setMaxLines(0);
    return shown;
}

ThemedText* amountText(std::int64_t amount, TextLook look)
{
    auto* shown = new ThemedText(formattedMoney(amount), look);
    shown->setLayoutDirection(Qt::LeftToRight);
    return shown;
}

std::vector<RowEntry> itemRows(const Json& order)
{
    std::vector<RowEntry> rows;
    const Json items = order.value("items", Json::array());
    if (!items.is_array())
        return rows;
    for (const Json& item : items) {
        if (!item.is_object())
            continue;
        rows.push_back(
            {.key = QStringLiteral("order-item-%1").arg(rows.size() + 1),
             .title = variantName(serverText(item.value("product_name", Json())),
                                  serverText(item.value("variant_name", Json()))),
             .subtitle = {QStringLiteral("× ") + serverText(item.value("quantity", Json()))},
             .trailing = formattedMoney(minorUnitsOf(item.value("line_total", Json())))});
    }
    return rows;
}

QWidget* totalRow(const AppLocalizations& l, std::int64_t total)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(line(l.total(), TextLook(TextRole::titleMedium).withWeight(QFont::Bold)), 1);
    QWidget* amount = amountText(total, TextLook(TextRole::titleMedium).withWeight(QFont::Bold));
    amount->setObjectName(QStringLiteral("order-total"));
    layout->addWidget(amount);
    return row;
}

QStringList actionsOf(const Json& order)
{
    QStringList actions;
    const Json listed = order.value("actions", Json::array());
    if (listed.is_array())
        for (const Json& action : listed)
            actions << serverText(action);
    return actions;
}

} // namespace

OnlineOrderScreen::OnlineOrderScreen(Providers& providers, QString orderId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_orderId(std::move(orderId))
{
    setObjectName(QStringLiteral("online-order"));
    const std::string id = m_orderId.toStdString();
    auto* loader = new ManagerLoader<Json>(
        providers,
        [id](const ManagerApi& api) -> QCoro::Task<std::optional<Json>> {
            co_return dataObjectOf(co_await api.getJson(
                ManagerApi::resourcePath(QStringLiteral("online-orders/"), id)));
        },
        [this](const Json& order, std::function<void()>) {
            return orderView(AppLocalizations::of(this), order,
                             [this, order](QString action) { press(action, order); });
        });
    m_loader = loader;
    const AppLocalizations l = AppLocalizations::of(this);
    fillWithPage(this,
                 {.title = l.grpOnline(),
                  .actions = {reloadButton(loader)},
                  .children = {static_cast<QWidget*>(loader)},
                  .maxWidth = 760});
}

QWidget* OnlineOrderScreen::orderView(const AppLocalizations& l, const Json& order,
                                      const std::function<void(QString)>& onAction)
{
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    ThemedText* reference =
        line(serverText(order.value("reference", Json())), TextRole::headlineSmall);
    reference->setObjectName(QStringLiteral("order-reference"));
    column->addWidget(reference);
    ThemedText* state = line(orderStateLine(l, order), TextRole::bodyMedium, muted);
    state->setObjectName(QStringLiteral("order-state"));
    column->addWidget(state);
    const QString phone = serverText(order.value("customer_phone", Json()));
    // The number reads left to right inside a right-to-left line too.
    const QString isolatedPhone = QChar(0x2066) + phone + QChar(0x2069);
    column->addWidget(line(serverText(order.value("customer_name", Json())) +
                           (phone.isEmpty() ? QString() : QStringLiteral("  ") + isolatedPhone)));
    for (const char* key : {"delivery_address", "customer_notes"})
        if (const Json value = order.value(key, Json()); !value.is_null())
            column->addWidget(line(serverText(value), TextRole::bodyMedium, muted));
    column->addWidget(dividerLine());
    auto* items = new RowList(QStringLiteral("order-items"));
    items->setRows(itemRows(order), {});
    column->addWidget(items);
    column->addWidget(totalRow(l, minorUnitsOf(order.value("total", Json()))));

    auto* actions = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, actions);
    for (const QString& action : actionsOf(order)) {
        QPushButton* button =
            actionButton(QStringLiteral("order-") + action, orderActionName(l, action),
                         actionAsksReason(action) ? "outlined" : "filled");
        QObject::connect(button, &QPushButton::clicked, button,
                         [onAction, action] { onAction(action); });
        flow->addWidget(button);
    }
    column->addWidget(actions);
    if (order.value("can_collect", false) == true) {
        QPushButton* collect =
            actionButton(QStringLiteral("order-collect"), l.opsCollect(), "filled");
        setButtonIcon(collect, glyphIcon(Glyph::wallet));
        keepIconBesideText(collect);
        QObject::connect(collect, &QPushButton::clicked, collect,
                         [onAction] { onAction(QStringLiteral("collect")); });
        column->addWidget(collect, 0, Qt::AlignLeading);
        column->addWidget(line(l.opsCollectAtTill(), TextRole::bodySmall, muted));
    }
    if (const Json sale = order.value("sale", Json()); sale.is_object()) {
        ThemedText* collected =
            line(l.opsCollected(nameIsolated(serverText(sale.value("number", Json())))));
        collected->setObjectName(QStringLiteral("order-collected"));
        column->addWidget(collected);
    }
    column->addStretch(1);
    return view;
}

void OnlineOrderScreen::press(const QString& action, const Json& order)
{
    if (m_running)
        return;
    if (action == u"collect")
        startRoad(this, m_providers, collect(minorUnitsOf(order.value("total", Json()))));
    else
        startRoad(this, m_providers, act(action));
}

void OnlineOrderScreen::setRunning(bool running)
{
    m_running = running;
    for (QPushButton* button : m_loader->findChildren<QPushButton*>())
        if (button->objectName().startsWith(QStringLiteral("order-")))
            button->setEnabled(!running);
}

QCoro::Task<> OnlineOrderScreen::act(QString action)
{
    const QPointer<OnlineOrderScreen> self(this);
    Json body = Json::object();
    if (actionAsksReason(action)) {
        const auto reason = co_await askText(this, AppLocalizations::of(this).opsWhy());
        if (!reason || !self)
            co_return;
        body = {{"reason", reason->toStdString()}};
    }
    // The action is the server's text: one encoded segment, never a path of its own.
    const std::string id = m_orderId.toStdString();
    const std::string step = action.toStdString();
    setRunning(true);
    const bool moved = co_await runCall(
        this, m_providers, [id, step, body](const ManagerApi& api) -> QCoro::Task<> {
            const QString order =
                ManagerApi::resourcePath(QStringLiteral("online-orders/"), id, QStringLiteral("/"));
            co_await api.postJson(ManagerApi::resourcePath(order, step), body);
        });
    if (!self)
        co_return;
    setRunning(false);
    if (moved)
        m_loader->reload();
}

QCoro::Task<> OnlineOrderScreen::collect(std::int64_t total)
{
    const QPointer<OnlineOrderScreen> self(this);
    const auto collection = co_await askCollection(this, total);
    if (!collection || !self)
        co_return;
    const std::string orderId = m_orderId.toStdString();
    const std::shared_ptr<CollectionIds> ids = m_providers.read(collectionIdsProvider);
    const Json body = collectionBody(ids->idFor(orderId), *collection, total);
    auto unanswered = std::make_shared<bool>(false);
    setRunning(true);
    const bool collected = co_await runCall(
        this, m_providers, [orderId, body, unanswered](const ManagerApi& api) -> QCoro::Task<> {
            try {
                co_await api.postJson(ManagerApi::resourcePath(QStringLiteral("online-orders/"),
                                                               orderId, QStringLiteral("/collect")),
                                      body);
            } catch (...) {
                *unanswered = managerFailureOf(std::current_exception()) == ManagerFailure::offline;
                throw;
            }
        });
    if (collected)
        ids->settled(orderId);
    if (!self)
        co_return;
    setRunning(false);
    const std::int64_t change = collection->given.value_or(total) - total;
    if (collected && change > 0)
        SnackBar::of(this)->showMessage(
            AppLocalizations::of(this).opsChange(formattedMoney(change)));
    // Without an answer the payment may have been taken: the order as the server has it now
    // says so, and a retry goes under the same id.
    if (collected || *unanswered)
        m_loader->reload();
}

} // namespace pos::app
