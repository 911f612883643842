// One online order and the calls that move it.
#include "pos_app/screens/back_office/online/online_order_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/online/collect_dialog.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/back_office/online/order_texts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/collection_ids.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/pending_orders.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Shows one online order and runs the steps and the payment on delivery that the order allows. A
// ManagerLoader fetches the order by its id and orderView() lays it out, with buttons that call
// back into act() and collect(). Both describe their work as a Write for m_write: an optional
// question first, then the call, then what follows success. The question and the call share their
// values through shared pointers, because the answer is known only after the Write has been put
// together.
ThemedText* line(const QString& text, TextLook look = TextRole::bodyMedium,
                 ColorRef color = ColorRef::role(&ColorScheme::onSurface))
{
    auto* shown = new ThemedText(text, look, color);
    shown->setMaxLines(0);
    return shown;
}

ThemedText* amountText(std::int64_t amount, TextLook look)
{
    auto* shown = new ThemedText(formattedAmount(amount), look);
    // Keeps the parts of an amount in left-to-right order when the screen itself runs right to
    // left.
    shown->setLayoutDirection(Qt::LeftToRight);
    return shown;
}

std::vector<RowEntry> itemRows(const OnlineOrder& order)
{
    std::vector<RowEntry> rows;
    // The row key comes from the position, counted from 1, so the same product ordered on two
    // lines still gets two different keys.
    for (const OnlineOrderItem& item : order.items)
        rows.push_back({.key = QStringLiteral("order-item-%1").arg(rows.size() + 1),
                        .title = variantName(QString::fromStdString(item.productName),
                                             QString::fromStdString(item.variantName)),
                        .subtitle = {QStringLiteral("× ") + qty(item.quantity)},
                        .trailing = formattedAmount(item.lineTotal)});
    return rows;
}

QWidget* totalRow(const AppLocalizations& l, std::int64_t total)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    // The label takes the stretch, which pushes the amount to the far end of the row, whichever
    // way the row runs.
    layout->addWidget(line(l.total(), TextLook(TextRole::titleMedium).withWeight(QFont::Bold)), 1);
    QWidget* amount = amountText(total, TextLook(TextRole::titleMedium).withWeight(QFont::Bold));
    amount->setObjectName(QStringLiteral("order-total"));
    layout->addWidget(amount);
    return row;
}

} // namespace

OnlineOrderScreen::OnlineOrderScreen(Providers& providers, QString orderId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_orderId(std::move(orderId))
{
    setObjectName(QStringLiteral("online-order"));
    // The fetch captures its own copy of the id, so it does not reach back into the screen.
    const std::string id = m_orderId.toStdString();
    auto* loader = new ManagerLoader<OnlineOrder>(
        providers,
        [id](const ManagerApi& api) -> QCoro::Task<std::optional<OnlineOrder>> {
            co_return co_await online_api::order(api, id);
        },
        [this](const OnlineOrder& order, std::function<void()>) {
            // Built anew from the loaded order. The total is captured by value because the order
            // is only a reference here, and collect() has to ask for the very amount that was on
            // show.
            return orderView(
                AppLocalizations::of(this), order,
                {.step = [this](const OrderStep& step) { startTask(this, m_providers, act(step)); },
                 .collect = [this,
                             total =
                                 order.total] { startTask(this, m_providers, collect(total)); }});
        });
    m_loader = loader;
    const AppLocalizations l = AppLocalizations::of(this);
    fillWithPage(this,
                 {.title = l.grpOnline(),
                  .actions = {reloadButton(loader)},
                  .children = {static_cast<QWidget*>(loader)},
                  .maxWidth = 760});
    // The buttons are looked up when the list is asked for, since a reload replaces them. The name
    // prefix decides which are held: a new button in orderView() that starts a write needs a name
    // beginning with "order-" too.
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

// Works from its arguments alone and makes no call itself; what a tap does is decided by the
// callbacks in buttons.
QWidget* OnlineOrderScreen::orderView(const AppLocalizations& l, const OnlineOrder& order,
                                      const Buttons& buttons)
{
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    ThemedText* reference = line(QString::fromStdString(order.reference), TextRole::headlineSmall);
    reference->setObjectName(QStringLiteral("order-reference"));
    column->addWidget(reference);
    ThemedText* state = line(orderStateLine(l, order), TextRole::bodyMedium, muted);
    state->setObjectName(QStringLiteral("order-state"));
    column->addWidget(state);
    const QString phone = QString::fromStdString(order.customerPhone);
    // The number reads left to right inside a right-to-left line too.
    const QString isolatedPhone = QChar(0x2066) + phone + QChar(0x2069);
    // The test is on the bare phone, because the isolated text holds its two direction marks even
    // when there is no number.
    column->addWidget(line(QString::fromStdString(order.customerName) +
                           (phone.isEmpty() ? QString() : QStringLiteral("  ") + isolatedPhone)));
    // A fact the order does not have adds no line, so no gap is left for it.
    for (const std::optional<std::string>& fact : {order.deliveryAddress, order.customerNotes})
        if (fact)
            column->addWidget(line(QString::fromStdString(*fact), TextRole::bodyMedium, muted));
    column->addWidget(dividerLine());
    auto* items = new RowList(QStringLiteral("order-items"));
    items->setRows(itemRows(order), {});
    column->addWidget(items);
    column->addWidget(totalRow(l, order.total));

    auto* actions = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, actions);
    // The steps come with the order, so this view keeps no rule of its own about which step may
    // follow which state.
    for (const OrderStep& step : order.actions) {
        QPushButton* button =
            themedButton(QStringLiteral("order-") + QString::fromStdString(step.word),
                         orderActionName(l, step.action),
                         step.asksReason() ? ButtonLook::outlined : ButtonLook::filled);
        // The callback and the step are copied, because the loop's references and the arguments of
        // orderView() are gone when the button is clicked.
        QObject::connect(button, &QPushButton::clicked, button,
                         [run = buttons.step, step] { run(step); });
        flow->addWidget(button);
    }
    column->addWidget(actions);
    // Collecting is a flag of its own and not one of the steps, since it needs the payment dialog
    // and runs through collect().
    if (order.canCollect) {
        QPushButton* collect =
            themedButton(QStringLiteral("order-collect"), l.opsCollect(), ButtonLook::filled);
        setButtonIcon(collect, appIcon(Icon::wallet));
        keepIconBesideText(collect);
        QObject::connect(collect, &QPushButton::clicked, collect,
                         [run = buttons.collect] { run(); });
        column->addWidget(collect, 0, Qt::AlignLeading);
        column->addWidget(line(l.opsCollectAtTill(), TextRole::bodySmall, muted));
    }
    if (order.saleNumber) {
        ThemedText* collected =
            line(l.opsCollected(nameIsolated(QString::fromStdString(*order.saleNumber))));
        collected->setObjectName(QStringLiteral("order-collected"));
        column->addWidget(collected);
    }
    column->addStretch(1);
    return view;
}

// Run after a successful step and after a successful collection, as either may change how many
// orders are waiting.
void OnlineOrderScreen::pendingChanged()
{
    // The badge of waiting orders asks again at once, not at its next turn.
    m_providers.invalidate(pendingOrdersProvider);
}

// Runs one step of the order, with a reason where the step wants one. The step is taken by value
// so that it lasts through the awaits.
QCoro::Task<> OnlineOrderScreen::act(OrderStep step)
{
    // Written by the question and read by the call. Capturing the optional itself would give the
    // call a copy made before anything was typed; for a step without a question it stays empty.
    const auto reason = std::make_shared<std::optional<std::string>>();
    // The lambdas are coroutines that read their captures from the lambda object, so the Write
    // holding them has to live until they have finished.
    Write move{.call = [id = m_orderId.toStdString(), word = step.word,
                        reason](const ManagerApi& api) -> QCoro::Task<> {
                   co_await online_api::stepOrder(api, id, word, *reason);
               },
               .succeeded = [this] { pendingChanged(); }};
    // A step without a question leaves first unset. Where it is set, false reports that the
    // manager cancelled, and the reason is stored only on the way to true.
    if (step.asksReason())
        move.first = [this, reason,
                      question = AppLocalizations::of(this).opsWhy()]() -> QCoro::Task<bool> {
            const auto typed = co_await askText(this, question);
            if (!typed)
                co_return false;
            *reason = typed->toStdString();
            co_return true;
        };
    co_await m_write->run(std::move(move));
}

// Asks how the order was paid, sends the collection and then tells the cash change. The dialog's
// answer is split in two: taken is the record for the server, given is the amount needed for the
// change.
QCoro::Task<> OnlineOrderScreen::collect(std::int64_t total)
{
    const std::string orderId = m_orderId.toStdString();
    // The ids come from a provider and not from this screen, so an id that is still open does not
    // depend on the form staying open.
    const std::shared_ptr<CollectionIds> ids = m_providers.read(collectionIdsProvider);
    const auto given = std::make_shared<std::optional<std::int64_t>>();
    const auto taken = std::make_shared<online_api::Collection>();
    const AppLocalizations l = AppLocalizations::of(this);
    co_await m_write->run(
        {.call = [orderId, taken](const ManagerApi& api) -> QCoro::Task<> {
             // Read when the call runs, by which time the question has filled it in; before that
             // it is an empty record.
             co_await online_api::collect(api, orderId, *taken);
         },
         .first = [this, total, ids, orderId, taken, given]() -> QCoro::Task<bool> {
             const auto collection = co_await askCollection(this, total);
             if (!collection)
                 co_return false;
             // A retry after a lost answer goes under the same id, so it is taken once.
             *taken = collectionOf(ids->idFor(orderId), *collection, total);
             *given = collection->given;
             co_return true;
         },
         .succeeded =
             [this, ids, orderId, given, total, l] {
                 pendingChanged();
                 // The id is given up only after success. Doing so earlier would let a retry go
                 // out under a new id and be recorded as a second payment.
                 ids->settled(orderId);
                 // With a total of 5000, 6000 given makes a change of 1000 and shows the message.
                 // A card payment has no given amount, so the total stands in and the change is 0;
                 // 4000 given makes it negative, and neither shows one.
                 const std::int64_t change = given->value_or(total) - total;
                 if (change > 0)
                     SnackBar::of(this)->showMessage(l.opsChange(formattedAmount(change)));
             }});
}

} // namespace pos::app
