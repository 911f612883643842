// The new purchase order form.
#include "pos_app/screens/back_office/purchasing/purchase_order_form_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_button.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/purchasing/buying_form.h"
#include "pos_app/state/detached_task.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

// Saving waits for the first line.
QPushButton* saveButton(const QString& text, const QString& key, ButtonLook look)
{
    QPushButton* button = pageButton(text, key, look);
    button->setEnabled(false);
    return button;
}

} // namespace

PurchaseOrderFormScreen::PurchaseOrderFormScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("purchase-order-form"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).purNewOrder()).body;
    body->addWidget(
        buyingChoicesLoader(providers,
                            [this](const BuyingChoices& choices) { return orderForm(choices); }),
        1);
}

QWidget* PurchaseOrderFormScreen::orderForm(const BuyingChoices& choices)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_form = new BuyingForm(m_providers, choices,
                            {.supplierKey = QStringLiteral("po-supplier"),
                             .placeKey = QStringLiteral("po-location"),
                             .placeLabel = l.purDeliverTo(),
                             .noteKey = QStringLiteral("po-note"),
                             .noteLabel = l.opsNote()},
                            [this] { linesChanged(); });
    m_draft = saveButton(l.purSaveDraft(), QStringLiteral("po-draft"), ButtonLook::outlined);
    m_send = saveButton(l.purSaveAndOrder(), QStringLiteral("po-send"), ButtonLook::filled);
    connect(m_draft, &QPushButton::clicked, this, [this] { startDetached(save(false)); });
    connect(m_send, &QPushButton::clicked, this, [this] { startDetached(save(true)); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_draft);
    buttons->addWidget(m_send);
    m_form->column()->addLayout(buttons);
    m_form->column()->addStretch(1);
    return m_form;
}

void PurchaseOrderFormScreen::linesChanged()
{
    const bool any = m_form->lines()->count() > 0;
    m_draft->setEnabled(any);
    m_send->setEnabled(any);
}

QCoro::Task<> PurchaseOrderFormScreen::save(bool send)
{
    const std::optional<std::vector<CostLineItem>> items = m_form->lines()->items();
    if (!items)
        co_return;
    const QPointer<PurchaseOrderFormScreen> self(this);
    // Both buttons are held until the form closes or the save failed: either would make the
    // order again.
    const DisabledWhileRunning heldDraft(m_draft);
    const DisabledWhileRunning heldSend(m_send);
    const QString note = m_form->note();
    const Json body = {{"supplier_id", idOrNull(m_form->supplierId())},
                       {"location_id", idOrNull(m_form->placeId())},
                       {"notes", note.isEmpty() ? Json() : Json(note.toStdString())},
                       {"items", CostLinesEditor::itemsJson(*items)}};
    const std::string key = m_form->requestKey();
    auto orderId = std::make_shared<std::string>();
    const bool saved = co_await runCall(
        this, m_providers, [body, key, orderId](const ManagerApi& api) -> QCoro::Task<> {
            const Json answer = co_await api.postJson(QStringLiteral("purchase-orders"), body, key);
            *orderId = serverText(memberOf(memberOf(answer, "data"), "id")).toStdString();
        });
    if (!saved || !self)
        co_return;
    if (send)
        // A refused send leaves the order a draft, told in the snack bar; the form closes on it.
        co_await runCall(this, m_providers, [orderId](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(ManagerApi::resourcePath(QStringLiteral("purchase-orders/"),
                                                           *orderId, QStringLiteral("/order")));
        });
    if (self)
        closePage(self);
}

} // namespace pos::app
