// The new purchase order form.
#include "pos_app/screens/back_office/purchasing/purchase_order_form_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/purchasing/buying_form.h"
#include "pos_app/screens/back_office/purchasing/purchase_orders_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

// Saving waits for the first line.
QPushButton* saveButton(const QString& key, const QString& text, ButtonLook look)
{
    QPushButton* button = themedButton(key, text, look);
    // A new form has no lines, and linesChanged runs only on a change, so the disabled state has
    // to be set here.
    button->setEnabled(false);
    return button;
}

} // namespace

// The page frame and the loader come first; the form itself is built by orderForm when the choices
// arrive. Until then m_form is null, which is why the callbacks here look it up when they are
// called and do not capture its value.
PurchaseOrderFormScreen::PurchaseOrderFormScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{m_form}; }))
{
    setObjectName(QStringLiteral("purchase-order-form"));
    // The loader around the form reads only its choices: a corrected order refused because the
    // first try was recorded keeps the lines as typed, and offers the purchase orders.
    m_write->setRecordedShownBy([this] { return new PurchaseOrdersScreen(m_providers); });
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).purNewOrder()).body;
    ManagerLoaderBase* loader = buyingChoicesLoader(
        providers, [this](const BuyingChoices& choices) { return orderForm(choices); });
    body->addWidget(loader, 1);
    // Only product lines count as typed work: a chosen supplier or a note alone does not. Before
    // the choices have loaded there is no form, and the answer is false.
    guardTypedLines(this, providers, loader, m_write,
                    [this] { return m_form && m_form->lines()->count() > 0; });
}

QWidget* PurchaseOrderFormScreen::orderForm(const BuyingChoices& choices)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // linesChanged uses m_form and both buttons, so nothing may report a change until all three
    // are set. A line added by code would have to come after the buttons are made.
    m_form = new BuyingForm(m_providers, choices,
                            {.supplierKey = QStringLiteral("po-supplier"),
                             .placeKey = QStringLiteral("po-location"),
                             .placeLabel = l.purDeliverTo(),
                             .noteKey = QStringLiteral("po-note"),
                             .noteLabel = l.opsNote()},
                            [this] { linesChanged(); });
    m_draft = saveButton(QStringLiteral("po-draft"), l.purSaveDraft(), ButtonLook::outlined);
    m_send = saveButton(QStringLiteral("po-send"), l.purSaveAndOrder(), ButtonLook::filled);
    connect(m_draft, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, save(false)); });
    connect(m_send, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, save(true)); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_draft);
    buttons->addWidget(m_send);
    // The buttons go into the form's own column, so they scroll with the lines and follow the last
    // one; the stretch below keeps everything at the top.
    m_form->column()->addLayout(buttons);
    m_form->column()->addStretch(1);
    return m_form;
}

void PurchaseOrderFormScreen::linesChanged()
{
    // Runs on every change of the form, not just of its lines. Supplier and place have no say
    // here: an order without them can still be sent, with none as their ids.
    const bool any = m_form->lines()->count() > 0;
    m_draft->setEnabled(any);
    m_send->setEnabled(any);
}

// Saves in one write and, when asked to send, orders in a second one that needs the id the first
// brought back.
QCoro::Task<> PurchaseOrderFormScreen::save(bool send)
{
    const std::optional<std::vector<CostLineItem>> items = m_form->lines()->items();
    // An unreadable figure ends the save before any request, with the messages already under the
    // fields.
    if (!items)
        co_return;
    // Taken from the form once, before the write starts, and copied into the call, so edits made
    // meanwhile do not alter what is sent.
    const purchasing_api::NewPurchaseOrder order{chosenId(m_form->supplierId()),
                                                 chosenId(m_form->placeId()),
                                                 m_form->note().toStdString(), costLinesOf(*items)};
    // Shared by the two calls: the first writes the new id into it and the second reads it.
    // Holding it by pointer keeps it alive for a call still running after the screen has gone.
    auto orderId = std::make_shared<std::string>();
    const bool saved =
        co_await m_write->run({.call = [order, orderId](const ManagerApi& api) -> QCoro::Task<> {
            *orderId = co_await purchasing_api::createPurchaseOrder(api, order);
        }});
    // Without a saved order there is nothing to send, and the form stays open with its lines.
    if (!saved)
        co_return;
    const QPointer<PurchaseOrderFormScreen> self(this);
    // A refused send leaves the order a draft, told in the snack bar; the form closes on it.
    if (send)
        co_await m_write->run({.call = [orderId](const ManagerApi& api) -> QCoro::Task<> {
            co_await purchasing_api::stepOrder(api, *orderId, purchasing_api::OrderStep::order);
        }});
    // The second write suspends as well, and the screen may be gone when it resumes; the pointer
    // is null then and no page is closed.
    if (self)
        closePage(self);
}

} // namespace pos::app
