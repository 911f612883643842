// The business's registers, as the back office's settings read them.
#include "pos_app/manager/settings_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
namespace {

// A null "activation" or a null "device" gives none, while a device whose name is null gives an
// empty text, so a caller has to test for none, not for emptiness, to learn whether the register
// is held.
std::optional<std::string> holderOf(const nlohmann::ordered_json& row)
{
    const auto& activation = pulled::member(row, "activation");
    if (activation.is_null())
        return std::nullopt;
    // `pulled::object` checks that "activation" is an object before "device" is looked up in it,
    // so a text or a number there is refused instead of passing as an unheld register.
    const auto& device = pulled::member(pulled::object(row, "activation"), "device");
    if (device.is_null())
        return std::nullopt;
    return server_object::textOrEmpty(pulled::object(activation, "device"), "name");
}

} // namespace

RegisterRow RegisterRow::fromJson(const nlohmann::ordered_json& row)
{
    // Only the id must be there. The other texts may be absent, but one of another type still
    // fails the row.
    return RegisterRow{pulled::text(row, "id"),
                       server_object::textOrEmpty(row, "name"),
                       server_object::textOrEmpty(row, "location_id"),
                       server_object::textOrEmpty(row, "receipt_prefix"),
                       server_object::trueUnlessFalse(row, "is_active"),
                       holderOf(row)};
}

BusinessCurrency BusinessCurrency::fromJson(const nlohmann::ordered_json& data)
{
    const auto& locked = pulled::member(data, "locked");
    // The flag is compared as a JSON boolean, so 1 or "true" leaves the currency unlocked.
    return BusinessCurrency{server_object::textOrEmpty(data, "code"),
                            locked.is_boolean() && locked.get<bool>()};
}

StoreLocation StoreLocation::fromJson(const nlohmann::ordered_json& row)
{
    // The name and the optional texts are read differently: a number as "name" throws, while a
    // number as "code" or "phone" just gives none.
    return StoreLocation{pulled::text(row, "id"),
                         server_object::textOrEmpty(row, "name"),
                         server_object::textIfAny(row, "type"),
                         server_object::textIfAny(row, "code"),
                         server_object::textIfAny(row, "address"),
                         server_object::textIfAny(row, "phone"),
                         server_object::trueUnlessFalse(row, "is_active")};
}

ReceiptTemplate ReceiptTemplate::fromJson(const nlohmann::ordered_json& row)
{
    // Takes the text form, so a tax number sent as the number 12345 reads as "12345" and does not
    // fail the template.
    const auto text = [&row](const char* key) {
        const nlohmann::ordered_json& value = pulled::member(row, key);
        return value.is_null() ? std::string() : textForm(value);
    };
    const nlohmann::ordered_json& width = pulled::member(row, "paper_width");
    // 80 and "80" both pass and give the same name, "80".
    if (!width.is_string() && !width.is_number())
        throw BadRow("a receipt template has no paper width");
    return ReceiptTemplate{.paperWidth = textForm(width),
                           .header = text("header"),
                           .footer = text("footer"),
                           .taxNumber = text("tax_number"),
                           .showLogo = pulled::member(row, "show_logo") == true};
}

PosSettings PosSettings::fromJson(const nlohmann::ordered_json& data)
{
    PosSettings settings;
    // Null is let through before `pulled::object` asks for an object, so absent limits give an
    // empty list.
    if (!pulled::member(data, "discount_limits").is_null()) {
        const auto& limits = pulled::object(data, "discount_limits");
        // The role comes from the key and its percent is looked up again under it, so an
        // unreadable percent is reported with the role's name.
        for (const auto& [role, value] : limits.items())
            settings.discountLimits.emplace_back(role, server_object::quantityOrZero(limits, role));
    }
    settings.refundApprovalThreshold =
        server_object::minorUnitsOrZero(data, "refund_approval_threshold");
    // The default stands in only for an absent or null value: a 0 from the server stays 0 and does
    // not become 7.
    settings.quotationValidityDays =
        pulled::optionalWholeNumber(data, "quotation_validity_days").value_or(defaultQuotationDays);
    return settings;
}

} // namespace pos::app
