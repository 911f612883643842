// Paying the cart and saving it as a quotation.
#include "pos_app/screens/sell/cart_roads.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/screens/till/checkout_dialog.h"
#include "pos_app/screens/till/receipt_dialog.h"
#include "pos_app/screens/till/save_quotation_dialog.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/cart_write_guard.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/seller.h"
#include "pos_app/state/staff_approval.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_context.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/rule_violation.h"

#include <QPointer>

#include <memory>

namespace pos::app {

namespace {

// Carries a priced cart to a recorded sale or a saved quotation, step by step in coroutines. Both
// roads first get the discount approved, then ask for the payment or the customer, record the cart
// under a CartWriteGuard, clear it, release the guard and request a sync. The widget that started
// a road may vanish at any wait, so it is watched through a QPointer. A cancelled or failed step
// leaves the cart as it was.
constexpr const char* overridePermission = "discounts.override";
constexpr const char* quotationPermission = "quotations.manage";

// Held from the moment the sale reads the cart until the recorded cart is emptied, so a scan in
// between waits and lands in the next sale instead of being cleared with this one.
using HeldCart = std::shared_ptr<std::optional<CartWriteGuard>>;

// Records the sale for the checkout. On success the guard stays in held, because payRoad has yet
// to clear the cart.
QCoro::Task<CompletedSale> completeFromCart(Providers& providers,
                                            std::optional<std::string> approverId,
                                            core::Decimal limit, HeldCart held,
                                            std::vector<core::Payment> payments,
                                            std::optional<std::int64_t> tendered)
{
    const TillContext context = co_await tillContext(providers);
    // The guard is in place before the request below copies the cart, so no write can slip in
    // between the copy and the clearing. It comes after the till's context, so the cart is not
    // held while that loads.
    held->emplace(providers);
    CompleteSaleRequest request{.approverId = std::move(approverId),
                                .cart = providers.read(cartProvider),
                                .maxDiscountPercent = limit,
                                .payments = std::move(payments),
                                .shift = context.shift,
                                .staffId = context.staff.userId,
                                .tendered = tendered};
    try {
        CompletedSale sale = co_await context.services->records().completeSale(std::move(request));
        co_return sale;
    } catch (...) {
        // A failed sale gives the cart back at once; another attempt takes a new guard and reads
        // the cart afresh.
        held->reset();
        throw;
    }
}

// A named callable: the checkout keeps a copy for as long as the completion runs.
struct SaleCompletion {
    Providers* providers;
    std::optional<std::string> approverId;
    core::Decimal limit;
    // Shared by all copies of this callable and by payRoad, so the guard set during completion is
    // the one payRoad releases.
    HeldCart held;

    QCoro::Task<CompletedSale> operator()(std::vector<core::Payment> payments,
                                          std::optional<std::int64_t> tendered) const
    {
        return completeFromCart(*providers, approverId, limit, held, std::move(payments), tendered);
    }
};

// Drops the message when the owner is gone, so callers can pass a QPointer without testing it.
void snack(QWidget* owner, const QString& message, const QString& actionLabel = {},
           std::function<void()> action = {})
{
    if (owner)
        SnackBar::of(owner)->showMessage(message, actionLabel, std::move(action));
}

QString validUntil(const QuotationView& quotation)
{
    return QString::fromStdString(quotation.document.value("valid_until", std::string()));
}

// Takes the quotation by value: the coroutine may still be printing after the snack bar's action
// that started it has gone.
QCoro::Task<> printQuotation(QPointer<QWidget> owner, Providers& providers, QuotationView quotation)
{
    PrintRequest request = QuotationDocument{.quotation = std::move(quotation)};
    co_await printDocument(owner, providers, std::move(request));
}

} // namespace

// Finds who answers for the discounts. An empty Approver means no approval was needed; a seller
// with the permission approves without a dialog; otherwise somebody else must sign in the dialog.
// No value at all means the road must stop, because the dialog gave no approver or the owner is
// gone.
QCoro::Task<std::optional<Approver>> discountApproval(QWidget* owner, Providers& providers,
                                                      core::PricedCart priced)
{
    const QPointer<QWidget> shown(owner);
    if (!priced.needsApproval)
        co_return Approver{};
    const StaffMember seller = co_await currentSeller(providers);
    if (holdsPermission(seller, overridePermission))
        co_return Approver{.id = seller.id(), .name = QString::fromStdString(seller.name())};
    if (!shown)
        co_return std::nullopt;
    auto* dialog = new ApprovalDialog(shown, providers, overridePermission);
    const std::optional<StaffSession> approver = co_await dialog->run();
    if (!approver)
        co_return std::nullopt;
    co_return Approver{.id = approver->userId, .name = QString::fromStdString(approver->name)};
}

// Takes the approval, runs the checkout, then empties the cart and shows the receipt. The sale
// itself is recorded inside the dialog's run, through completion.
QCoro::Task<> payRoad(QWidget* owner, Providers& providers, core::PricedCart priced,
                      core::Decimal limit)
{
    const QPointer<QWidget> shown(owner);
    const std::optional<Approver> approver = co_await discountApproval(owner, providers, priced);
    if (!approver || !shown)
        co_return;
    const HeldCart held = std::make_shared<std::optional<CartWriteGuard>>();
    const SaleCompletion completion{
        .providers = &providers, .approverId = approver->id, .limit = limit, .held = held};
    auto* dialog = new CheckoutDialog(shown, priced.total, completion, approver->name);
    const std::optional<CompletedSale> sale = co_await dialog->run();
    if (!sale) {
        // The checkout ended without a sale, so any guard still held is released and the cart
        // keeps its lines.
        held->reset();
        co_return;
    }
    // Cleared while the guard is still held: released first, a waiting scan could get into the old
    // cart and be wiped with it.
    providers.notifier(cartProvider).clear();
    held->reset();
    requestSync(providers);
    co_await showSaleReceipt(shown.data(), providers, *sale);
}

// Checks the quotation permission before any dialog opens, so a cashier without it is told at once
// rather than after an approval and a customer form.
QCoro::Task<> quotationRoad(QWidget* owner, Providers& providers, core::PricedCart priced,
                            core::Decimal limit)
{
    const QPointer<QWidget> shown(owner);
    // Taken before the first wait, while the owner is sure to exist; the error messages later use
    // this copy.
    const AppLocalizations l = AppLocalizations::of(owner);
    const TillContext context = co_await tillContext(providers);
    const std::set<std::string> permissions =
        co_await context.services->records().permissionsOf(context.staff.userId);
    if (!permissions.contains(quotationPermission)) {
        snack(
            shown,
            errorMessage(
                l, std::make_exception_ptr(core::RuleViolation(core::rule_code::roleNotAllowed))));
        co_return;
    }
    const std::optional<Approver> approver = co_await discountApproval(owner, providers, priced);
    if (!approver || !shown)
        co_return;
    const std::optional<QuotationCustomer> customer =
        co_await (new SaveQuotationDialog(shown))->run();
    if (!customer || !shown)
        co_return;

    // Taken after the dialogs and right before the cart is read, so what was added while they were
    // open is part of the quotation.
    auto held = std::make_unique<CartWriteGuard>(providers);
    // A field left empty is sent as no value rather than as empty text.
    auto orNone = [](const QString& text) {
        return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
    };
    CreateQuotationRequest request{.approverId = approver->id,
                                   .cart = providers.read(cartProvider),
                                   .customerName = orNone(customer->name),
                                   .customerPhone = orNone(customer->phone),
                                   .maxDiscountPercent = limit,
                                   .staffId = context.staff.userId};
    std::optional<QuotationView> saved;
    std::exception_ptr failure;
    try {
        QuotationView view =
            co_await context.services->records().createQuotation(std::move(request));
        saved = std::move(view);
    } catch (...) {
        failure = std::current_exception();
    }
    // The guard is released before the message and the cart is not cleared, so the cashier can try
    // again.
    if (!saved) {
        held.reset();
        snack(shown, errorMessage(l, failure));
        co_return;
    }
    providers.notifier(cartProvider).clear();
    held.reset();
    requestSync(providers);
    const QString number = QString::fromStdString(saved->document.value("number", std::string()));
    // The print action can run long after this coroutine has ended, so it captures copies and a
    // pointer to the providers, not the locals.
    const QuotationView quotation = *saved;
    Providers* container = &providers;
    // Printing is tied to the window rather than to the panel, which may have been replaced by the
    // time the action is pressed.
    QPointer<QWidget> window = shown ? shown->window() : nullptr;
    snack(shown, l.quotationSaved({.number = number, .date = validUntil(quotation)}),
          l.printReceipt(), [container, window, quotation] {
              if (window)
                  startTask(window, *container, printQuotation(window, *container, quotation));
          });
}

} // namespace pos::app
