// Rebuilding a held sale's cart.
#include "pos_app/pos/held_cart.h"

#include "pos_app/pos/catalog.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_core/decimal.h"
#include "pos_core/discount.h"
#include "pos_core/json_member.h"
#include "pos_core/json.h"
#include "pos_core/json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pos::app {

namespace {

// A quantity is stored as decimal text; a number is read through its text.
core::Decimal heldQuantity(const Json& value)
{
    // A stored 1.5 is dumped as "1.5" and parsed from that, so string and number forms go through
    // the same decimal parser.
    return core::Decimal::parse(value.is_string() ? value.get<std::string>() : value.dump());
}

// The lot id is kept even without a stored batch, so the line still names its batch when number
// and expiry are unknown.
core::LineLot heldLot(const std::string& lotId, const std::optional<LotOption>& stored)
{
    if (!stored)
        return core::LineLot{.lotId = lotId};
    return core::LineLot{
        .lotId = lotId, .lotNumber = stored->lotNumber, .expiresOn = stored->expiresOn.toString()};
}

} // namespace

// The held sale is taken by value and so lives in the coroutine across its suspensions. The
// database and the guard are references and must outlive the task.
QCoro::Task<ResumedCart> resumedCart(AppDatabase& database, PharmacyGuard& pharmacy, HeldSale held)
{
    const Json lines = core::parseJson(held.lines());
    ResumedCart resumed;
    Catalog catalog(database);
    // Lines are awaited one after another, which keeps the cart in the held order.
    for (const Json& line : lines) {
        const std::string variantId = line.at("variant_id").get<std::string>();
        const core::Decimal quantity = heldQuantity(line.at("quantity"));
        std::optional<std::string> packSizeId = core::textMember(line, "pack_size_id");
        auto item = co_await catalog.cartItemFor(variantId, std::move(packSizeId), quantity);
        // A dropped line is skipped before its batch and discount are read, so neither is looked
        // up for an item that will not be in the cart.
        if (!item) {
            ++resumed.dropped;
            continue;
        }
        if (const auto lotId = core::textMember(line, "lot_id")) {
            const auto stored = co_await pharmacy.storedLot(variantId, *lotId);
            item = item->withLot(heldLot(*lotId, stored));
        }
        if (const Json* discount = core::findMember(line, "line_discount"))
            item = item->withLineDiscount(core::discountFromJson(*discount));
        resumed.cart.items.push_back(std::move(*item));
    }
    // The cart discount is restored as it was held, even when some lines were dropped.
    if (held.cartDiscount()) {
        const Json discount = core::parseJson(*held.cartDiscount());
        resumed.cart.cartDiscount = core::discountFromJson(discount);
    }
    co_return resumed;
}

// Only the shape of the lines is checked, not the catalogue, so the count includes lines that
// resuming would drop. An empty list counts as 0, which differs from no result.
std::optional<int> heldLineCount(const HeldSale& held)
{
    try {
        const Json lines = core::parseJson(held.lines());
        if (!lines.is_array() ||
            !std::all_of(lines.begin(), lines.end(), [](const Json& l) { return l.is_object(); }))
            return std::nullopt;
        return static_cast<int>(lines.size());
    } catch (const core::JsonTextError&) {
        return std::nullopt;
    }
}

} // namespace pos::app
