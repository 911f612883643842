// One purchase order: its lines and what arrived of them, and the steps its status allows
// (send, receive, close, cancel), each sent as one write.
#include "pos_app/screens/back_office/purchasing/purchase_order_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_status.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Shows one purchase order and sends the steps taken on it. The loader fetches the order and
// orderPage builds the page from it, with a field on each line that can still receive goods and
// the buttons its status allows. What is typed lives in m_arrived by line id, apart from the
// fields, which are made anew with each page. A button starts act or receive, and both send
// through the one ScreenWrite, which is given the loader too. receive first turns the typed texts
// into receipt lines through receiptItems.
constexpr int arrivedWidth = 110;

} // namespace

// True for a blank field or a zero. Text that does not read gives none, which is not equal to "0",
// so "abc" answers false and is left for the validator to refuse. The wider range is needed
// because a zero must read here.
bool arrivedNothing(const QString& text)
{
    return text.trimmed().isEmpty() ||
        typedQuantity(text, QuantityRange::zeroOrAbove) == QLatin1String("0");
}

PurchaseOrderScreen::PurchaseOrderScreen(Providers& providers, QString orderId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_orderId(orderId.toStdString())
{
    setObjectName(QStringLiteral("purchase-order-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).purOrders()).body;
    m_loader = new ManagerLoader<PurchaseOrder>(
        providers,
        [id = m_orderId](const ManagerApi& api) -> QCoro::Task<std::optional<PurchaseOrder>> {
            // The id is captured by value, so loading does not reach into the screen.
            co_return co_await purchasing_api::purchaseOrder(api, id);
        },
        [this](const PurchaseOrder& order, std::function<void()>) {
            return scrolledBody(orderPage(order), unpadded());
        });
    body->addWidget(m_loader, 1);
    // Made after the loader, because it takes the loader's pointer as it is at this moment.
    m_write = new ScreenWrite(
        this, providers,
        [this] {
            // Gathered anew at each call, since every page built replaces the actions row and the
            // fields; a list made once would point at widgets of an earlier page.
            QList<QWidget*> held{m_actions};
            for (const auto& [id, field] : m_fields)
                held << field;
            return held;
        },
        m_loader);
}

QWidget* PurchaseOrderScreen::orderPage(const PurchaseOrder& order)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // These fields belong to the page being replaced. m_arrived is left alone on purpose: a reload
    // then shows the figures as typed.
    m_fields.clear();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    auto* heading =
        new ThemedText(RowList::shownFacts({QString::fromStdString(order.number),
                                            QString::fromStdString(order.supplierName)}),
                       TextRole::headlineSmall);
    heading->setObjectName(QStringLiteral("po-heading"));
    heading->setMaxLines(0);
    column->addWidget(heading);
    auto* status = new ThemedText(purchaseOrderStatusName(l, order.status), TextRole::titleMedium,
                                  ColorRef::role(&ColorScheme::onSurfaceVariant));
    status->setObjectName(QStringLiteral("po-status"));
    column->addWidget(status);
    // lineRow also enters its field in m_fields, so after this loop the map holds exactly the
    // lines that can receive.
    for (const PurchaseOrder::Line& line : order.lines)
        column->addWidget(lineRow(order, line));
    column->addWidget(actions(order));
    column->addStretch(1);
    return page;
}

QWidget* PurchaseOrderScreen::lineRow(const PurchaseOrder& order, const PurchaseOrder::Line& line)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString lineId = QString::fromStdString(line.id);
    const QString key = QStringLiteral("po-line-") + lineId;
    auto* row = new QWidget;
    row->setObjectName(key);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = valueText(QString::fromStdString(line.label), TextRole::bodyLarge);
    title->setObjectName(key + QStringLiteral("-title"));
    title->setMaxLines(2);
    auto* progress =
        new ThemedText(l.purLineProgress({.ordered = qty(line.ordered),
                                          .received = qty(line.received),
                                          .unitCost = shownAmount(line.unitCost)}),
                       TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant));
    progress->setObjectName(key + QStringLiteral("-progress"));
    progress->setMaxLines(0);
    texts->addWidget(title);
    texts->addWidget(progress);
    layout->addLayout(texts, 1);
    // A line that has fully arrived gets no field, and neither does any line while the order takes
    // no deliveries. Having no field is also what keeps a line out of the receipt.
    if (order.status.takesDeliveries() && qty(line.outstanding) != QLatin1String("0")) {
        // Filled from the outstanding quantity only the first time. With 6 outstanding the field
        // starts at 6; if 4 is typed and the page is built again, the entry exists and 4 is shown.
        if (!m_arrived.contains(lineId))
            m_arrived[lineId] = quantityFieldText(line.outstanding);
        auto* arrived = new FormField(l.purArrived(), QStringLiteral("receive-") + lineId,
                                      [l](const QString& text) -> std::optional<QString> {
                                          // Blank and zero are accepted, as they mean that nothing
                                          // came on this line; anything else must read as a
                                          // quantity.
                                          if (arrivedNothing(text) || typedQuantity(text))
                                              return std::nullopt;
                                          return l.quantityInvalid();
                                      });
        arrived->setFixedWidth(arrivedWidth);
        arrived->setText(m_arrived[lineId]);
        arrived->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        arrived->edit()->setLayoutDirection(Qt::LeftToRight);
        // Keeps the raw text, even one that does not read yet, so a rebuilt page shows just what
        // was typed. The line id is captured by value because the slot outlives this call.
        connect(arrived->edit(), &QLineEdit::textEdited, this,
                [this, lineId](const QString& text) { m_arrived[lineId] = text; });
        m_fields[lineId] = arrived;
        layout->addWidget(arrived, 0, Qt::AlignTop);
    }
    return row;
}

QWidget* PurchaseOrderScreen::actions(const PurchaseOrder& order)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("po-actions"));
    // Points at the newest row, so that the write holds the buttons on show.
    m_actions = row;
    // The steps wrap onto a second line in a narrow window.
    auto* buttons = new FlowLayout(8, 8, false, row);
    buttons->setContentsMargins(0, 8, 0, 0);
    // The helper captures by reference and is used only within this call. The slot it connects
    // copies `step`, which has to last as long as the button.
    const auto add = [&](const QString& text, const char* key, bool filled,
                         std::function<QCoro::Task<>()> step) {
        QPushButton* button = themedButton(QString::fromLatin1(key), text,
                                           filled ? ButtonLook::filled : ButtonLook::outlined);
        connect(button, &QPushButton::clicked, this,
                [this, step] { startTask(this, m_providers, step()); });
        buttons->addWidget(button);
    };
    using purchasing_api::OrderStep;
    // A draft can be sent or cancelled, and an order in the ordered state can still be cancelled.
    // Once partly received it can no longer be cancelled, only closed short.
    const bool draft = order.status.status == PurchaseOrderStatus::draft;
    const bool receiving = order.status.takesDeliveries();
    if (draft)
        add(l.purSendOrder(), "po-order", true, [this] { return act(OrderStep::order); });
    if (receiving) {
        // The order is copied into the slot, since the click comes after this call has returned
        // and the reference may no longer hold.
        add(l.purReceive(), "po-receive", true, [this, order] { return receive(order, false); });
        add(l.purReceiveAndClose(), "po-receive-close", false,
            [this, order] { return receive(order, true); });
    }
    if (order.status.status == PurchaseOrderStatus::partiallyReceived)
        add(l.purCloseShort(), "po-close-short", false, [this, l] {
            // Closing short and cancelling pass a question and its two button words; sending and
            // receiving start without one.
            return act(OrderStep::close,
                       Asked{l.purCloseShortConfirm(), {l.purCloseShort(), l.confirmNotYet()}});
        });
    if (draft || order.status.status == PurchaseOrderStatus::ordered)
        add(l.opsActionCancel(), "po-cancel", false, [this, l] {
            return act(OrderStep::cancel,
                       Asked{l.purCancelConfirm(), {l.opsActionCancel(), l.confirmKeepIt()}});
        });
    return row;
}

// Builds one write for a step that needs nothing but the order's id. The id and the step are
// captured by value, so the call does not depend on the screen.
QCoro::Task<> PurchaseOrderScreen::act(purchasing_api::OrderStep action, std::optional<Asked> asked)
{
    Write step{.call = [id = m_orderId, action](const ManagerApi& api) -> QCoro::Task<> {
        co_await purchasing_api::stepOrder(api, id, action);
    }};
    if (asked)
        step.first = [this, asked = *asked] {
            return confirmDialog(this, asked.question, asked.words);
        };
    co_await m_write->run(std::move(step));
}

// None means a field does not read, an empty list that nothing arrived; receive treats the two
// differently.
std::optional<std::vector<purchasing_api::ArrivedLine>>
PurchaseOrderScreen::receiptItems(const PurchaseOrder& order)
{
    bool readable = true;
    for (const auto& [id, field] : m_fields)
        if (field)
            readable = field->validate() && readable;
    if (!readable)
        return std::nullopt;
    std::vector<purchasing_api::ArrivedLine> items;
    // Goes through the order's lines, not the map, so the receipt keeps their order and can take
    // the variant and pack size from each.
    for (const PurchaseOrder::Line& line : order.lines) {
        const QString lineId = QString::fromStdString(line.id);
        // m_arrived may still hold text for a line that has lost its field since, so the field
        // decides, not the text.
        if (!m_fields.contains(lineId))
            continue;
        const QString& arrived = m_arrived[lineId];
        // Such a line is left out, not sent as zero: with "4", "" and "0" typed on three lines,
        // the receipt carries only the first.
        if (arrivedNothing(arrived))
            continue;
        const std::optional<QString> sent = typedQuantity(arrived);
        if (!sent)
            return std::nullopt;
        // The line's own id goes along with the variant, so two lines of the same product stay
        // apart.
        items.push_back({line.variantId, line.id, line.packSizeId, sent->toStdString()});
    }
    return items;
}

// Takes the order by value because a coroutine can outlive the caller's copy.
QCoro::Task<> PurchaseOrderScreen::receive(PurchaseOrder order, bool closeShort)
{
    std::optional<std::vector<purchasing_api::ArrivedLine>> items = receiptItems(order);
    // An empty receipt is dropped, unless the order is to be closed: then it still goes out,
    // carrying only the wish to close. So closing works with every field blank, while plain
    // receiving does nothing.
    if (!items || (items->empty() && !closeShort))
        co_return;
    // Complete before the write starts; the call holds its own copy, and later typing does not
    // change it.
    const purchasing_api::OrderReceipt receipt{order.supplierId, order.locationId, m_orderId,
                                               closeShort, std::move(*items)};
    co_await m_write->run({.call = [receipt](const ManagerApi& api) -> QCoro::Task<> {
                               co_await purchasing_api::receiveOrder(api, receipt);
                           },
                           .done = AppLocalizations::of(this).purReceivedDone(),
                           // The fields start again from what is still outstanding.
                           .succeeded = [this] { m_arrived.clear(); }});
}

} // namespace pos::app
