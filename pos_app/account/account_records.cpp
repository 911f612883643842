// Reading the account endpoints' answers.
#include "pos_app/account/account_records.h"

#include "pos_app/device/pulled_row.h"

namespace pos::app {
namespace {

// Reads account answers into StoreInfo and AccountSignedIn, throwing BadRow where a required part
// is missing or malformed. Optional parts fall back to defaults that ask nothing further of the
// user. AccountFlow then branches on the flags and advances by taking changed copies.
bool isExactly(const Json& object, std::string_view key, bool value)
{
    const Json& found = pulled::member(object, key);
    return found.is_boolean() && found.get<bool>() == value;
}

std::vector<StoreInfo> storesOf(const Json& data)
{
    std::vector<StoreInfo> stores;
    // Null or absent gives no stores, while any other value must be a list.
    if (pulled::member(data, "stores").is_null())
        return stores;
    for (const Json& store : pulled::list(data, "stores"))
        stores.push_back(StoreInfo::fromJson(store));
    return stores;
}

bool questionsSetOf(const Json& data)
{
    const Json& value = pulled::member(data, "security_questions_set");
    // Absent counts as set, so an owner is not sent to the questions step when the server does not
    // mention them. A value such as "false" is refused instead of guessed at.
    if (value.is_null())
        return true;
    if (!value.is_boolean())
        throw BadRow("\"security_questions_set\" is neither true, false nor absent");
    return value.get<bool>();
}

} // namespace

StoreInfo StoreInfo::fromJson(const Json& store)
{
    if (!store.is_object())
        throw BadRow("a store is not an object");
    // With "is_active": 0 and "till": 1 the store is active and no till, since neither number is a
    // boolean.
    return StoreInfo{pulled::text(store, "id"), pulled::text(store, "name"),
                     !isExactly(store, "is_active", false), isExactly(store, "till", true)};
}

AccountSignedIn AccountSignedIn::fromJson(const Json& data)
{
    if (!data.is_object())
        throw BadRow("\"data\" is not an object");
    AccountSignedIn signedIn;
    signedIn.user = ManagerUser::fromJson(pulled::object(data, "user"));
    signedIn.home = pulled::optionalText(data, "home").value_or("pos");
    const Json& business = pulled::object(data, "business");
    signedIn.businessCode = pulled::text(business, "code");
    signedIn.businessName = pulled::text(business, "name");
    signedIn.stores = storesOf(data);
    signedIn.token = pulled::optionalText(data, "token");
    signedIn.twoFactorSetupToken = pulled::optionalText(data, "two_factor_setup_token");
    // Once a device is present its record is required but its token is not, so a token never comes
    // without a record.
    if (!pulled::member(data, "device").is_null()) {
        const Json& device = pulled::object(data, "device");
        signedIn.deviceToken = pulled::optionalText(device, "token");
        signedIn.device = pulled::object(device, "device");
    }
    signedIn.securityQuestionsSet = questionsSetOf(data);
    signedIn.passwordChangeRequired = isExactly(data, "password_change_required", true);
    return signedIn;
}

bool AccountSignedIn::managesBusiness() const
{
    // An unknown home counts as not managing.
    return home == "owner" || home == "manager" || home == "stock";
}

AccountSignedIn AccountSignedIn::withSecurityQuestionsSet() const
{
    AccountSignedIn copy = *this;
    copy.securityQuestionsSet = true;
    return copy;
}

AccountSignedIn AccountSignedIn::withPasswordChanged() const
{
    AccountSignedIn copy = *this;
    copy.passwordChangeRequired = false;
    return copy;
}

} // namespace pos::app
