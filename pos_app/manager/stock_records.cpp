// The stock as the back office reads it.
#include "pos_app/manager/stock_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
namespace {

using namespace server_object;

// Reads the server's JSON into the plain records of the stock screens. Each fromJson fills its
// struct by position, so the order of the values must follow the order of the fields. Ids needed
// for a later call are read strictly and fail with a BadRow, while numbers, types and times are
// taken in their text form.
StockCountLine countLineOf(const Json& item)
{
    std::string variantId = pulled::text(item, "variant_id");
    // An empty id is refused like a missing one, because counted quantities are sent back under
    // the variant's id.
    if (variantId.empty())
        throw BadRow("a count line has an empty \"variant_id\"");
    // The three quantities share one type, so swapping them would still compile. They stay
    // optional to keep "not counted" apart from a count of zero.
    return StockCountLine{std::move(variantId), textOrEmpty(item, "name"),
                          optionalQuantity(item, "expected"), optionalQuantity(item, "counted"),
                          optionalQuantity(item, "difference")};
}

} // namespace

VariantLabel VariantLabel::fromJson(const Json& variant)
{
    const Json& product = pulled::member(variant, "product");
    return VariantLabel{textIfAny(product, "name").value_or(std::string()),
                        textIfAny(variant, "name").value_or(std::string())};
}

LowStockRow LowStockRow::fromJson(const Json& row)
{
    return LowStockRow{textOrEmpty(row, "name"), textOrEmpty(row, "location"),
                       quantityOrZero(row, "reorder_level"), quantityOrZero(row, "on_hand")};
}

LevelAtPlace LevelAtPlace::fromJson(const Json& row)
{
    // The variant's id and label come from the nested object, the location and quantity from the
    // row itself.
    const Json& variant = pulled::member(row, "variant");
    return LevelAtPlace{textFormOrEmpty(variant, "id"), VariantLabel::fromJson(variant),
                        textFormOrEmpty(row, "location_id"), quantityOrZero(row, "quantity")};
}

StockMovement StockMovement::fromJson(const Json& row)
{
    return StockMovement{textFormOrEmpty(row, "id"),
                         textFormOrEmpty(row, "type"),
                         VariantLabel::fromJson(pulled::member(row, "variant")),
                         textFormOrEmpty(row, "location_id"),
                         textFormOrEmpty(row, "occurred_at"),
                         optionalTextForm(row, "reason"),
                         quantityOrZero(row, "quantity")};
}

CountStanding CountStanding::of(const Json& status)
{
    // Comparing a Json with a literal is simply false for null or a number, so such a status falls
    // through to cancelled without throwing.
    if (status == "counting")
        return {CountStatus::counting};
    if (status == "completed")
        return {CountStatus::completed};
    // An unknown status thus leaves the count closed: "paused" gives cancelled, and isOpen() is
    // false.
    return {CountStatus::cancelled};
}

StockCountRow StockCountRow::fromJson(const Json& row)
{
    return StockCountRow{
        pulled::text(row, "id"), textFormOrEmpty(row, "number"), textOrEmpty(row, "location"),
        CountStanding::of(pulled::member(row, "status")), textFormOrEmpty(row, "items_count")};
}

StockCount StockCount::fromJson(const Json& count)
{
    return StockCount{textFormOrEmpty(count, "number"), textOrEmpty(count, "location"),
                      CountStanding::of(pulled::member(count, "status")),
                      optionalObjectsOf(count, "items", countLineOf)};
}

} // namespace pos::app
