// The cash movement dialog: an amount and a reason for cash put in or taken out, recorded in one
// write; taking out more than the drawer should hold needs a manager's approval first, and the
// approver is recorded with the movement.
#include "pos_app/screens/shift/cash_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/counted_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"
#include "pos_core/money.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

namespace {

QString titleOf(const AppLocalizations& l, core::CashMovementType type)
{
    return type == core::CashMovementType::cashIn ? l.cashInTitle() : l.cashOutTitle();
}

} // namespace

CashDialog::CashDialog(QWidget* owner, Providers& providers, core::CashMovementType type)
    : ResultDialog(owner, titleOf(AppLocalizations::of(owner), type), 340), m_providers(providers),
      m_type(type), m_amount(new QLineEdit), m_error(new ErrorText)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    m_amount->setObjectName(QStringLiteral("cash-amount"));
    m_amount->setAccessibleName(l.amountLabel());
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* reason = new CountedField(l.reasonLabel(), reasonLimit, "cash-reason");
    m_reason = reason->field();
    onEnter(m_reason, [this] { startTask(this, m_providers, record()); });
    m_error->setObjectName(QStringLiteral("cash-error"));
    content()->addWidget(captioned(l.amountLabel(), m_amount));
    content()->addWidget(reason);
    content()->addWidget(m_error);
    addAction(l.cancel(), "cash-cancel", false, [this] { finish(false); });
    addAction(l.save(), "cash-save", true, [this] { startTask(this, m_providers, record()); });
    m_amount->setFocus();
}

QCoro::Task<> CashDialog::record()
{
    const AppLocalizations l = AppLocalizations::of(this);
    // The amount first, so an empty form asks for the amount.
    const auto amount = typedMoney(m_amount->text());
    if (!amount || *amount < 1) {
        m_error->setText(l.amountInvalid());
        co_return;
    }
    const std::string reason = m_reason->text().trimmed().toStdString();
    if (reason.empty()) {
        m_error->setText(l.reasonRequired());
        co_return;
    }
    setBusy(true);
    m_error->setText(std::nullopt);
    QPointer<CashDialog> self(this);
    Providers& providers = m_providers;
    const core::CashMovementType type = m_type;
    try {
        const auto services = co_await settledValue(providers, posServicesProvider);
        const auto shift = co_await settledValue(providers, openShiftProvider);
        const auto& staff = providers.read(staffSessionProvider);
        if (!shift || !staff)
            throw core::StateError("No open shift or no cashier signed in.");
        TakeOut takeOut{.allowed = true};
        if (type == core::CashMovementType::cashOut)
            takeOut = co_await mayTakeOut(*amount);
        if (!takeOut.allowed) {
            if (self)
                self->setBusy(false);
            co_return;
        }
        co_await services->records().moveCash(*amount, reason, *shift, staff->userId, type,
                                              takeOut.approverId);
    } catch (...) {
        if (self)
            self->failed(errorMessage(l, std::current_exception()));
        co_return;
    }
    if (self)
        self->finish(true);
}

// More than the drawer should hold is a slip of the keys or cash gone missing: it is refused,
// naming what the drawer holds, unless a manager approves with their PIN (a manager at the till
// too, so the owner's own slip is caught as well).
QCoro::Task<CashDialog::TakeOut> CashDialog::mayTakeOut(std::int64_t amount)
{
    const QPointer<CashDialog> self(this);
    const auto summary = co_await settledValue(m_providers, shiftSummaryProvider);
    if (!self)
        co_return TakeOut{};
    const std::int64_t expected = summary ? summary->expectedCash : 0;
    if (amount <= expected)
        co_return TakeOut{.allowed = true};
    const AppLocalizations l = AppLocalizations::of(this);
    const QString refusal = l.cashOutOverDrawer(formattedAmount(expected));
    m_error->setText(refusal);
    const auto approver = co_await (new ApprovalDialog(this, m_providers, "shifts.manage",
                                                       l.cashOutApprovalTitle(), refusal))
                              ->run();
    if (!self || !approver)
        co_return TakeOut{};
    co_return TakeOut{.allowed = true, .approverId = approver->userId};
}

void CashDialog::failed(const std::optional<QString>& message)
{
    setBusy(false);
    m_error->setText(message);
}

} // namespace pos::app
