// The roads into the cart: an item, a scanned line and a change of batch.
#include "pos_app/screens/till/cart_entry.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/settled_value.h"
#include "pos_core/rule_violation.h"

#include <QPointer>

namespace pos::app {

namespace {

// The medicine profile and eligible batches, or the refusal's text.
struct Choice {
    // Exactly one of the two is set once lotChoice has returned; addAnswered and changeLot test
    // the refusal first and then read choice without a further check.
    std::optional<LotChoice> choice;
    std::optional<QString> refusal;
};

// Turns a RuleViolation into text for the cashier. Any other exception passes through to whoever
// awaits the add or the change.
QCoro::Task<Choice> lotChoice(const AppLocalizations& l, Providers& providers,
                              std::string variantId)
{
    const auto services = co_await settledValue(providers, posServicesProvider);
    Choice found;
    try {
        LotChoice choice = co_await services->pharmacy().choiceFor(std::move(variantId));
        found.choice = std::move(choice);
    } catch (const core::RuleViolation& refused) {
        found.refusal = pharmacyMessage(l, refused.code());
    }
    co_return found;
}

// An item without a medicine profile counts as not tracked and needs no batch.
bool isLotTracked(const LotChoice& choice)
{
    return choice.profile && choice.profile->lotTracked;
}

// The rest of an add once the pharmacy rules have answered.
QCoro::Task<std::optional<QString>> addAnswered(QPointer<QWidget> shown, Providers& providers,
                                                core::CartItem item, Choice found)
{
    if (found.refusal)
        co_return found.refusal;
    // The owner may have gone while the rules were asked. Then nothing is added, and there is no
    // one to tell.
    if (!shown)
        co_return std::nullopt;
    if (!isLotTracked(*found.choice)) {
        providers.notifier(cartProvider).addWhenFree(item);
        co_return std::nullopt;
    }
    // An empty result means that no batch was picked, and the cart stays as it is. The owner is
    // tested again afterwards, since the picker can stay open for long.
    const auto lot =
        co_await chooseLot(shown, QString::fromStdString(item.productName()), found.choice->lots);
    if (lot && shown)
        providers.notifier(cartProvider).addWhenFree(item.withLot(asLineLot(*lot)));
    co_return std::nullopt;
}

} // namespace

// An empty result means there is no refusal to show, not that the item was added: a cancelled
// picker gives the same.
QCoro::Task<std::optional<QString>> addToCart(QWidget* owner, Providers& providers,
                                              core::CartItem item)
{
    // The pointer and the texts are taken before the first co_await, while the owner is sure to
    // exist.
    const QPointer<QWidget> shown(owner);
    const AppLocalizations l = AppLocalizations::of(owner);
    Choice found = co_await lotChoice(l, providers, item.variantId());
    co_return co_await addAnswered(shown, providers, std::move(item), std::move(found));
}

QCoro::Task<std::optional<QString>> addScannedToCart(QWidget* owner, Providers& providers,
                                                     ScannedCartLine scanned)
{
    // Neither an answer nor a refusal came with the scan, so the line takes the ordinary road,
    // which asks the rules.
    if (!scanned.choice && !scanned.refusal)
        co_return co_await addToCart(owner, providers, std::move(*scanned.line));
    const AppLocalizations l = AppLocalizations::of(owner);
    // From here on the rules are not asked a second time. If a refusal is present it decides, as
    // addAnswered looks at it before the choice.
    Choice found{.choice = std::move(scanned.choice)};
    if (scanned.refusal)
        found.refusal = pharmacyMessage(l, *scanned.refusal);
    co_return co_await addAnswered(owner, providers, std::move(*scanned.line), std::move(found));
}

QCoro::Task<std::optional<QString>> changeLot(QWidget* owner, Providers& providers,
                                              std::size_t lineIndex)
{
    const QPointer<QWidget> shown(owner);
    const AppLocalizations l = AppLocalizations::of(owner);
    // A copy of the cart, so the line read from it holds still while the rules and the picker are
    // awaited.
    const core::Cart cart = providers.read(cartProvider);
    if (lineIndex >= cart.items.size())
        co_return std::nullopt;
    const core::CartItem line = cart.items[lineIndex];
    const Choice found = co_await lotChoice(l, providers, line.variantId());
    if (found.refusal)
        co_return found.refusal;
    if (!shown || !isLotTracked(*found.choice))
        co_return std::nullopt;
    // The batch the line has now is handed to the picker; a line without one passes none.
    const std::optional<std::string> current =
        line.lot() ? std::optional(line.lot()->lotId) : std::nullopt;
    const auto lot = co_await chooseLot(shown, QString::fromStdString(line.productName()),
                                        found.choice->lots, current);
    // The cart may have become shorter while the picker was open, so the index is tested against
    // the present cart, not the copy.
    if (lot && shown && lineIndex < providers.read(cartProvider).items.size())
        providers.notifier(cartProvider).setLot(lineIndex, asLineLot(*lot));
    co_return std::nullopt;
}

} // namespace pos::app
