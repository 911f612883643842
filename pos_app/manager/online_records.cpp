// The online store as the back office reads it.
#include "pos_app/manager/online_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
namespace {

using namespace server_object;

bool onlyTrue(const Json& object, std::string_view key)
{
    return pulled::member(object, key) == true;
}

OnlineOrderItem itemOf(const Json& item)
{
    return {textFormOrEmpty(item, "product_name"), textFormOrEmpty(item, "variant_name"),
            quantityOrZero(item, "quantity"), minorUnitsOrZero(item, "line_total")};
}

std::vector<std::string> actionsOf(const Json& order)
{
    std::vector<std::string> actions;
    if (!pulled::member(order, "actions").is_null())
        for (const Json& action : pulled::list(order, "actions"))
            actions.push_back(textForm(action));
    return actions;
}

std::optional<std::string> saleNumberOf(const Json& order)
{
    const Json& sale = pulled::member(order, "sale");
    if (!sale.is_object())
        return std::nullopt;
    return textFormOrEmpty(sale, "number");
}

} // namespace

OnlineOrderStanding OnlineOrderStanding::of(const Json& status)
{
    const std::string text = status.is_null() ? std::string() : textForm(status);
    static const std::pair<const char*, OnlineOrderStatus> known[] = {
        {"pending", OnlineOrderStatus::pending},
        {"confirmed", OnlineOrderStatus::confirmed},
        {"preparing", OnlineOrderStatus::preparing},
        {"ready", OnlineOrderStatus::ready},
        {"out_for_delivery", OnlineOrderStatus::outForDelivery},
        {"delivered", OnlineOrderStatus::delivered},
        {"rejected", OnlineOrderStatus::rejected},
        {"cancelled", OnlineOrderStatus::cancelled}};
    for (const auto& [name, value] : known)
        if (text == name)
            return {value, text};
    return {OnlineOrderStatus::unknown, text};
}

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
    const Json& store = pulled::member(row, "store");
    return OnlineStoreRow{textFormOrEmpty(location, "id"), textFormOrEmpty(location, "name"),
                          store.is_object() ? std::optional(OnlineStore::fromJson(store))
                                            : std::nullopt};
}

OnlineProduct OnlineProduct::fromJson(const Json& row)
{
    return OnlineProduct{textFormOrEmpty(row, "id"),        textFormOrEmpty(row, "name"),
                         minorUnitsOrZero(row, "price"),    onlyTrue(row, "has_image"),
                         trueUnlessFalse(row, "is_active"), onlyTrue(row, "online_published")};
}

} // namespace pos::app
