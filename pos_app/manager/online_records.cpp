// The online store as the back office reads it.
#include "pos_app/manager/online_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
namespace {

using namespace server_object;

// Maps the server's JSON for online orders, stores and products onto plain records. Each fromJson
// reads members through the shared lenient readers, which give defaults for absent values, while
// the helpers here handle flags, steps and the linked sale. Two word tables tie the enums to the
// server's spelling, and the status table serves both reading an order and asking for a list.
// Flags read by this helper need a real JSON true: 1, "true" and null are all false.
bool onlyTrue(const Json& object, std::string_view key)
{
    return pulled::member(object, key) == true;
}

// Passed to optionalObjectsOf as the reader of one entry of "items". The values are positional and
// must keep the order of OnlineOrderItem's members.
OnlineOrderItem itemOf(const Json& item)
{
    return {textFormOrEmpty(item, "product_name"), textFormOrEmpty(item, "variant_name"),
            quantityOrZero(item, "quantity"), minorUnitsOrZero(item, "line_total")};
}

// Read in both directions, by wordOf and by OnlineOrderStanding::of. A status added to the enum
// but not here would be read as cancelled, and its empty word would leave the order list
// unfiltered.
constexpr std::pair<OnlineOrderStatus, std::string_view> statusWords[] = {
    {OnlineOrderStatus::pending, "pending"},
    {OnlineOrderStatus::confirmed, "confirmed"},
    {OnlineOrderStatus::preparing, "preparing"},
    {OnlineOrderStatus::ready, "ready"},
    {OnlineOrderStatus::outForDelivery, "out_for_delivery"},
    {OnlineOrderStatus::delivered, "delivered"},
    {OnlineOrderStatus::rejected, "rejected"},
    {OnlineOrderStatus::cancelled, "cancelled"}};

// `other` has no row here: it is what stepOf keeps when no word matches.
constexpr std::pair<OrderAction, std::string_view> actionWords[] = {
    {OrderAction::confirm, "confirm"},   {OrderAction::reject, "reject"},
    {OrderAction::prepare, "prepare"},   {OrderAction::ready, "ready"},
    {OrderAction::dispatch, "dispatch"}, {OrderAction::deliver, "deliver"},
    {OrderAction::cancel, "cancel"}};

// The word is kept even when it is unknown, so a step the enum does not cover can still be sent
// back under the server's own name: "refund" gives `other` with the word "refund".
OrderStep stepOf(const Json& sent)
{
    OrderStep step{.action = OrderAction::other, .word = textForm(sent)};
    // The words in the table are distinct, so at most one row matches and the loop needs no early
    // exit.
    for (const auto& [action, word] : actionWords)
        if (step.word == word)
            step.action = action;
    return step;
}

std::vector<OrderStep> actionsOf(const Json& order)
{
    std::vector<OrderStep> actions;
    // Absent and null are sorted out first and mean no steps; pulled::list then deals with a value
    // that is no list.
    if (!pulled::member(order, "actions").is_null())
        for (const Json& action : pulled::list(order, "actions"))
            actions.push_back(stepOf(action));
    return actions;
}

// The sale being an object is what counts as a sale. One without a "number" gives an empty text,
// not none, so callers can still tell that the payment was taken.
std::optional<std::string> saleNumberOf(const Json& order)
{
    const Json& sale = pulled::member(order, "sale");
    if (!sale.is_object())
        return std::nullopt;
    return textFormOrEmpty(sale, "number");
}

} // namespace

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view wordOf(OnlineOrderStatus status)
{
    for (const auto& [known, word] : statusWords)
        if (known == status)
            return word;
    return {};
}

OnlineOrderStanding OnlineOrderStanding::of(const Json& status)
{
    // The JSON value is compared with each word exactly. A null, a number or "READY" in capitals
    // matches no row and falls through to cancelled.
    for (const auto& [known, word] : statusWords)
        if (status == word)
            return {known};
    return {OnlineOrderStatus::cancelled};
}

// Goes by the recognised action, not by the word, so a step read as `other` asks for no reason.
bool OrderStep::asksReason() const
{
    return action == OrderAction::reject || action == OrderAction::cancel;
}

// The values are positional and must follow the order of OnlineOrder's members; neighbouring texts
// share a type, so a swapped pair would still compile. A missing "payment_status" compares unequal
// to "paid" and leaves the order unpaid.
OnlineOrder OnlineOrder::fromJson(const Json& order)
{
    return OnlineOrder{textFormOrEmpty(order, "id"),
                       textFormOrEmpty(order, "reference"),
                       textFormOrEmpty(order, "customer_name"),
                       textFormOrEmpty(order, "customer_phone"),
                       optionalTextForm(order, "delivery_address"),
                       optionalTextForm(order, "customer_notes"),
                       OnlineOrderStanding::of(pulled::member(order, "status")),
                       pulled::member(order, "payment_status") == "paid",
                       minorUnitsOrZero(order, "total"),
                       optionalObjectsOf(order, "items", itemOf),
                       actionsOf(order),
                       onlyTrue(order, "can_collect"),
                       saleNumberOf(order)};
}

// The discount percent stays optional, unlike the other texts, so a null from the server remains
// distinct from an empty text.
OnlineStore OnlineStore::fromJson(const Json& store)
{
    return OnlineStore{
        onlyTrue(store, "is_published"),     textFormOrEmpty(store, "slug"),
        textFormOrEmpty(store, "url"),       textFormOrEmpty(store, "name"),
        textFormOrEmpty(store, "country"),   textFormOrEmpty(store, "contact_phone"),
        textFormOrEmpty(store, "whatsapp"),  textFormOrEmpty(store, "about"),
        onlyTrue(store, "discount_enabled"), optionalTextForm(store, "discount_percent")};
}

OnlineStoreRow OnlineStoreRow::fromJson(const Json& row)
{
    const Json& location = pulled::member(row, "location");
    // Both references point into `row`; the texts are copied into the record before it is
    // returned. A store that is no object gives none, so OnlineStore::fromJson is called with
    // objects alone.
    const Json& store = pulled::member(row, "store");
    return OnlineStoreRow{textFormOrEmpty(location, "id"), textFormOrEmpty(location, "name"),
                          store.is_object() ? std::optional(OnlineStore::fromJson(store))
                                            : std::nullopt};
}

// The flags differ in their defaults: with all three absent the product is active, but has no
// image and is not published.
OnlineProduct OnlineProduct::fromJson(const Json& row)
{
    return OnlineProduct{textFormOrEmpty(row, "id"),        textFormOrEmpty(row, "name"),
                         minorUnitsOrZero(row, "price"),    onlyTrue(row, "has_image"),
                         trueUnlessFalse(row, "is_active"), onlyTrue(row, "online_published")};
}

} // namespace pos::app
