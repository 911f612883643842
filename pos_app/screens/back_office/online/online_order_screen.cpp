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
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/online/collect_dialog.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/back_office/online/order_texts.h"
#include "pos_app/screens/till/till_dialog.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/state/pending_orders.h"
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
    m_write = new ScreenWrite(
        this, providers,
        [this] {
            QList<QWidget*> held;
            for (QPushButton* button : m_loader->findChildren<QPushButton*>())
                if (button->objectName().startsWith(QStringLiteral("order-")))
                    held << button;
            return held;
        },
        loader);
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
    if (action == u"collect")
        startRoad(this, m_providers, collect(minorUnitsOf(order.value("total", Json()))));
    else
        startRoad(this, m_providers, act(action));
}

void OnlineOrderScreen::pendingChanged()
{
    // The badge of waiting orders asks again at once, not at its next turn.
    m_providers.invalidate(pendingOrdersProvider);
}

QCoro::Task<> OnlineOrderScreen::act(QString action)
{
    const auto body = std::make_shared<Json>(Json::object());
    Write move{.call = [id = m_orderId.toStdString(), step = action.toStdString(),
                        body](const ManagerApi& api) -> QCoro::Task<> {
                   // The action is the server's text: one encoded segment, never a path of its own.
                   const QString order = ManagerApi::resourcePath(QStringLiteral("online-orders/"),
                                                                  id, QStringLiteral("/"));
                   co_await api.postJson(ManagerApi::resourcePath(order, step), *body);
               },
               .succeeded = [this] { pendingChanged(); }};
    if (actionAsksReason(action))
        move.first = [this, body,
                      question = AppLocalizations::of(this).opsWhy()]() -> QCoro::Task<bool> {
            const auto reason = co_await askText(this, question);
            if (!reason)
                co_return false;
            *body = {{"reason", reason->toStdString()}};
            co_return true;
        };
    co_await m_write->run(std::move(move));
}

QCoro::Task<> OnlineOrderScreen::collect(std::int64_t total)
{
    const std::string orderId = m_orderId.toStdString();
    const std::shared_ptr<CollectionIds> ids = m_providers.read(collectionIdsProvider);
    const auto given = std::make_shared<std::optional<std::int64_t>>();
    const auto body = std::make_shared<Json>();
    const AppLocalizations l = AppLocalizations::of(this);
    co_await m_write->run(
        {.call = [orderId, body](const ManagerApi& api) -> QCoro::Task<> {
             co_await api.postJson(ManagerApi::resourcePath(QStringLiteral("online-orders/"),
                                                            orderId, QStringLiteral("/collect")),
                                   *body);
         },
         .first = [this, total, ids, orderId, body, given]() -> QCoro::Task<bool> {
             const auto collection = co_await askCollection(this, total);
             if (!collection)
                 co_return false;
             // A retry after a lost answer goes under the same id, so it is taken once.
             *body = collectionBody(ids->idFor(orderId), *collection, total);
             *given = collection->given;
             co_return true;
         },
         .succeeded =
             [this, ids, orderId, given, total, l] {
                 pendingChanged();
                 ids->settled(orderId);
                 const std::int64_t change = given->value_or(total) - total;
                 if (change > 0)
                     SnackBar::of(this)->showMessage(l.opsChange(formattedMoney(change)));
             }});
}

} // namespace pos::app
