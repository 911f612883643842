// Checkout dialog: typed amounts, the Rest buttons, cash received and change, and the completion.
#include "pos_app/screens/till/checkout_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/error_message.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

constexpr int contentWidth = 400;
// The key under which the cash amount is found among the payments; cash received and change hang
// on it.
constexpr const char* cashMethod = "cash";

// An outlined money field under its caption; only digits, "." and "," can be typed.
QLineEdit* moneyField(const QString& caption, const QString& key, QVBoxLayout* into)
{
    auto* field = new QLineEdit;
    field->setObjectName(key);
    field->setAccessibleName(caption);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The pattern limits the characters, not their order: "1,,2" can be typed. The text is
    // therefore still put through typedMoney wherever its amount is needed. The expression is
    // built once and shared by all money fields.
    static const QRegularExpression allowed(QStringLiteral("[0-9.,]*"));
    field->setValidator(new QRegularExpressionValidator(allowed, field));
    auto* label = new ThemedText(caption, TextRole::labelMedium,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    into->setSpacing(4);
    into->addWidget(label);
    into->addWidget(field);
    return field;
}

} // namespace

// Entries of 0 never reach payments, so a result of 0 means that no cash is paid.
std::int64_t CheckoutDialog::Entered::cash() const
{
    const auto found = std::ranges::find(payments, std::string(cashMethod), &core::Payment::method);
    return found == payments.end() ? 0 : found->amount;
}

// Builds one row per payment method, then the remaining amount, the cash part and the error line.
// The edit handlers are connected after the fields have their first texts, and refresh runs last
// because it writes to the widgets made before it.
CheckoutDialog::CheckoutDialog(QWidget* owner, std::int64_t total, CompleteSale onComplete,
                               std::optional<QString> approverName, std::optional<QString> title)
    : ResultDialog(owner, title ? *title : AppLocalizations::of(owner).paymentTitle(),
                   contentWidth),
      m_total(total), m_onComplete(std::move(onComplete))
{
    const AppLocalizations l = AppLocalizations::of(owner);
    content()->addWidget(new ThemedText(l.amountDue(), TextRole::labelLarge));
    auto* due = numberText(formattedAmount(total), TextRole::displaySmall);
    due->setObjectName(QStringLiteral("amount-due"));
    content()->addWidget(due);
    if (approverName) {
        auto* approved = new ThemedText(l.approvedBy(*approverName), TextRole::bodyMedium,
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
        approved->setObjectName(QStringLiteral("checkout-approver"));
        content()->addWidget(approved);
    }

    for (const auto& [method, label] : methodNames(l)) {
        auto* row = new QHBoxLayout;
        auto* column = new QVBoxLayout;
        QLineEdit* field =
            moneyField(label, QStringLiteral("amount-") + QString::fromStdString(method), column);
        row->addLayout(column, 1);
        QPushButton* rest = themedButton(QStringLiteral("rest-") + QString::fromStdString(method),
                                         l.paysRest(), ButtonLook::text);
        // The method is captured by value, as the list it comes from ends with the loop.
        connect(rest, &QPushButton::clicked, this, [this, method] { restOn(method); });
        row->addWidget(rest, 0, Qt::AlignBottom);
        content()->addLayout(row);
        m_amounts.emplace_back(method, field);
    }
    // The first method starts with the whole total, so a sale paid in one way needs no typing
    // there. This relies on methodNames giving at least one method.
    m_amounts.front().second->setText(plainAmountText(total));

    m_remaining = new TotalRow(l.remainingDue(), total, false);
    m_remaining->setObjectName(QStringLiteral("remaining-due"));
    content()->addWidget(m_remaining);

    m_cashReceived = new QWidget;
    auto* received = new QVBoxLayout(m_cashReceived);
    received->setContentsMargins(0, 0, 0, 0);
    m_tendered = moneyField(l.tenderedLabel(), QStringLiteral("tendered"), received);
    m_tendered->setText(plainAmountText(total));
    onEnter(m_tendered, [this] { complete(); });
    auto* changeRow = new QHBoxLayout;
    changeRow->addWidget(new ThemedText(l.change(), TextRole::bodyLarge), 1);
    m_change = numberText(QString(), TextRole::headlineSmall);
    m_change->setObjectName(QStringLiteral("change"));
    changeRow->addWidget(m_change, 0, Qt::AlignTrailing | Qt::AlignVCenter);
    received->addSpacing(8);
    received->addLayout(changeRow);
    content()->addWidget(m_cashReceived);

    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("checkout-error"));
    content()->addWidget(m_error);

    // textEdited reports what the person types but not setText. The till can thus prefill fields
    // without setting off these handlers, and restOn has to do the same three steps itself.
    for (const auto& [method, field] : m_amounts)
        connect(field, &QLineEdit::textEdited, this, [this] {
            setError(std::nullopt);
            followCash();
            refresh();
        });
    connect(m_tendered, &QLineEdit::textEdited, this, [this] {
        // From the first keystroke the amount belongs to the person, and followCash leaves it
        // alone.
        m_tenderedTyped = true;
        setError(std::nullopt);
        refresh();
    });

    addAction(l.cancel(), "checkout-cancel", false, [this] { reject(); });
    addAction(l.completeSale(), "checkout-complete", true, [this] { complete(); });
    refresh();
    // refresh has just decided whether the cash part shows. The dialog itself is not on screen
    // yet, so isVisible would be false here; isVisibleTo asks whether the part will show along
    // with the dialog.
    if (m_cashReceived->isVisibleTo(this)) {
        m_tendered->setFocus();
        m_tendered->selectAll();
    } else {
        m_amounts.front().second->setFocus();
    }
}

// Reads the amount fields into payments and their sum. Empty fields and zeros are left out, so a
// form with nothing in it gives an empty list, while an entry that cannot be read makes the whole
// result empty.
std::optional<CheckoutDialog::Entered> CheckoutDialog::entered() const
{
    Entered result;
    for (const auto& [method, field] : m_amounts) {
        const QString text = field->text().trimmed();
        if (text.isEmpty())
            continue;
        const auto amount = typedMoney(text);
        if (!amount)
            return std::nullopt;
        if (*amount == 0)
            continue;
        // Amounts each within range can still add up beyond it; such entries are no payment.
        if (__builtin_add_overflow(result.sum, *amount, &result.sum))
            return std::nullopt;
        result.payments.push_back(core::Payment{.method = method, .amount = *amount});
    }
    return result;
}

// Keeps the prefilled cash received equal to the cash amount: with a total of 1000 and the cash
// lowered to 600, it becomes 600. With no cash or an unreadable entry the old text stays, as there
// is no amount to follow.
void CheckoutDialog::followCash()
{
    // Only the till's own prefill follows: what the person typed is what the customer handed
    // over, however the payment is split afterwards.
    if (m_tenderedTyped)
        return;
    const auto typed = entered();
    if (typed && typed->cash() > 0)
        m_tendered->setText(plainAmountText(typed->cash()));
}

// Derives everything shown from the fields: the remaining amount, whether the cash part is
// visible, and the change. It keeps no state, so it can be called after any edit.
void CheckoutDialog::refresh()
{
    const auto typed = entered();
    // While an entry cannot be read, the full total is shown as remaining. Payments beyond the
    // total give a negative amount.
    m_remaining->setAmount(typed ? m_total - typed->sum : m_total);
    const std::int64_t cash = typed ? typed->cash() : 0;
    const bool wasShown = m_cashReceived->isVisibleTo(this);
    m_cashReceived->setVisible(cash > 0);
    if (cash > 0 && !wasShown && isVisible())
        m_tendered->setFocus();
    QString change = QStringLiteral("—");
    const auto tendered = typedMoney(m_tendered->text().trimmed());
    // Change is counted against the cash part, not the total: with 1000 due, 400 by another method
    // and 600 in cash, 700 received gives 100. Too little or unreadable cash leaves the dash.
    if (cash > 0 && tendered && *tendered >= cash)
        change = shownAmount(*tendered - cash);
    m_change->setText(change);
}

// Puts on one method what the others leave open. With 1000 due and 400 entered elsewhere, the
// field gets 600. Its own present amount is not counted, so a second press gives the same result.
void CheckoutDialog::restOn(const std::string& method)
{
    std::int64_t others = 0;
    if (const auto typed = entered()) {
        for (const core::Payment& payment : typed->payments)
            if (payment.method != method)
                others += payment.amount; // within the checked sum of all of them
    }
    const std::int64_t rest = m_total - others;
    // The lookup cannot miss, because each Rest button is made in the same loop that adds its
    // method to m_amounts.
    const auto field =
        std::ranges::find(m_amounts, method, &decltype(m_amounts)::value_type::first);
    // When the others already cover the total, the field is emptied, and entered then skips it.
    field->second->setText(rest > 0 ? plainAmountText(rest) : QString());
    followCash();
    setError(std::nullopt);
    refresh();
}

void CheckoutDialog::complete()
{
    // Enter in the cash-received field must not start a second completion of the same sale.
    if (busy())
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    const auto typed = entered();
    const std::int64_t cash = typed ? typed->cash() : 0;
    // Cash received matters only when cash is paid. Otherwise whatever the hidden field holds is
    // ignored, and the completion gets no amount.
    const auto tendered =
        cash > 0 ? typedMoney(m_tendered->text().trimmed()) : std::optional<std::int64_t>();
    // Unreadable entries are dealt with before the comparison below, which needs both amounts to
    // exist.
    if (!typed || (cash > 0 && !tendered)) {
        setError(l.amountInvalid());
        return;
    }
    if (cash > 0 && *tendered < cash) {
        setError(l.tenderedShort());
        return;
    }
    // Must come before runCompletion: a task starts at once, and if the completion ended without
    // waiting, a later setBusy(true) would leave the dialog locked.
    setBusy(true);
    setError(std::nullopt);
    runCompletion(this, m_onComplete, typed->payments, tendered);
}

// Takes its arguments by value, since the dialog may be gone before the sale is complete. The
// completion itself does not depend on the dialog; the pointer is tested before the outcome is
// shown.
QCoro::Task<> CheckoutDialog::runCompletion(QPointer<CheckoutDialog> dialog,
                                            CompleteSale onComplete,
                                            std::vector<core::Payment> payments,
                                            std::optional<std::int64_t> tendered)
{
    std::exception_ptr failure;
    try {
        CompletedSale sale = co_await onComplete(std::move(payments), tendered);
        if (dialog) {
            dialog->setBusy(false);
            dialog->finish(std::move(sale));
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // After a failure the dialog stays open with its amounts untouched, and lifting busy lets the
    // person try again.
    if (dialog) {
        dialog->setBusy(false);
        dialog->setError(errorMessage(AppLocalizations::of(dialog), failure));
    }
}

void CheckoutDialog::setError(const std::optional<QString>& message)
{
    m_error->setText(message);
}

} // namespace pos::app
