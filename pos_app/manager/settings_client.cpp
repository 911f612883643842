// The settings calls of the back office.
#include "pos_app/manager/settings_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/typed_text.h"

namespace pos::app::settings_api {
namespace {

using namespace client_calls;

QString registerPath(const std::string& id)
{
    // Renaming a register and switching it on or off both patch this same path.
    return ManagerApi::resourcePath(QStringLiteral("registers/"), id);
}

// Listing and adding use this path as it is; `editLocation` builds its own, with a slash and the
// id.
const QString locationsPath = QStringLiteral("locations");

} // namespace

Json registerBody(const RegisterNaming& naming)
{
    // Adding and renaming share this body, so a rename always sends the prefix too: left blank, it
    // goes out as null rather than being left out.
    return {{"name", trimmedText(naming.name)},
            {"receipt_prefix", trimmedOrNull(naming.receiptPrefix)}};
}

Json locationBody(const LocationFields& fields)
{
    // All four keys are always sent, so an edit must be given every text, changed or not; one left
    // blank goes out as null. The type is not among them, and `addStore` adds it.
    return {{"name", trimmedOrNull(fields.name)},
            {"code", trimmedOrNull(fields.code)},
            {"address", trimmedOrNull(fields.address)},
            {"phone", trimmedOrNull(fields.phone)}};
}

Json namedStoreBody(const std::string& name)
{
    return {{"type", "store"}, {"name", trimmedText(name)}};
}

Json receiptTemplateBody(const ReceiptTemplate& saved)
{
    // The width goes out exactly as it was read, untrimmed, because it names the template being
    // saved.
    return {{"paper_width", saved.paperWidth},
            {"header", trimmedOrNull(saved.header)},
            {"footer", trimmedOrNull(saved.footer)},
            {"tax_number", trimmedOrNull(saved.taxNumber)},
            {"show_logo", saved.showLogo}};
}

Json posSettingsBody(const PosSettingsSave& saved)
{
    // Made an object explicitly: a default Json value is null, so a save without any roles would
    // otherwise send null instead of {}.
    Json limits = Json::object();
    // The percent stays a text, so " 10 " is sent as "10" and a word is passed on too. If a role
    // appears twice, the later percent wins.
    for (const auto& [role, percent] : saved.discountLimits)
        limits[role] = trimmedText(percent);
    return {{"discount_limits", std::move(limits)},
            {"refund_approval_threshold", saved.refundApprovalThreshold},
            {"quotation_validity_days", saved.quotationValidityDays}};
}

QCoro::Task<PosSettings> posSettings(const ManagerApi& api)
{
    return fromData(ManagerJson::getJson(api, QStringLiteral("pos-settings")),
                    PosSettings::fromJson);
}

QCoro::Task<> savePosSettings(const ManagerApi& api, PosSettingsSave saved)
{
    // The body is built from `saved` before the task is handed back; the other writes here do the
    // same with their arguments.
    return ignoringAnswer(
        ManagerJson::putJson(api, QStringLiteral("pos-settings"), posSettingsBody(saved)));
}

QCoro::Task<std::vector<ReceiptTemplate>> receiptTemplates(const ManagerApi& api)
{
    // A coroutine of its own, unlike `posSettings`, because the answer has to be checked before
    // its records are read.
    const Json answer = co_await ManagerJson::getJson(api, QStringLiteral("receipt-templates"));
    // An answer that is no object would read as no templates at all.
    if (!answer.is_object())
        throw BadRow("a list answer is not an object");
    co_return recordsOfPage<ReceiptTemplate>(answer);
}

QCoro::Task<> saveReceiptTemplate(const ManagerApi& api, ReceiptTemplate saved)
{
    return ignoringAnswer(
        ManagerJson::putJson(api, QStringLiteral("receipt-templates"), receiptTemplateBody(saved)));
}

QCoro::Task<BusinessCurrency> currency(const ManagerApi& api)
{
    return fromData(ManagerJson::getJson(api, QStringLiteral("business/currency")),
                    BusinessCurrency::fromJson);
}

QCoro::Task<> setCurrency(const ManagerApi& api, std::string code)
{
    // The nested braces make an object with the single key "code".
    return ignoringAnswer(
        ManagerJson::putJson(api, QStringLiteral("business/currency"), Json{{"code", code}}));
}

QCoro::Task<AllPages<StoreLocation>> locations(const ManagerApi& api)
{
    // The same list as in `places`, read as full settings records instead.
    return allRecords<StoreLocation>(everyPage(api, locationsPath));
}

QCoro::Task<AllPages<Place>> places(const ManagerApi& api)
{
    // The sales report goes through this list to ask for each store's figures, so its order is
    // also the order of the stores there.
    return allRecords<Place>(everyPage(api, locationsPath));
}

QCoro::Task<> addStore(const ManagerApi& api, LocationFields fields)
{
    Json body = locationBody(fields);
    // Added after the shared fields, so it is the last key: the JSON type keeps keys in the order
    // they are inserted.
    body["type"] = "store";
    return ignoringAnswer(ManagerJson::postJson(api, locationsPath, std::move(body)));
}

QCoro::Task<Place> addNamedStore(const ManagerApi& api, std::string name)
{
    // Unlike `addStore`, this reads the answer, so the caller gets the created place back and can
    // use it at once.
    return fromData(ManagerJson::postJson(api, locationsPath, namedStoreBody(name)),
                    Place::fromJson);
}

QCoro::Task<> editLocation(const ManagerApi& api, std::string id, LocationFields fields)
{
    // The patch carries no type, so an edit cannot turn a store into another kind of location.
    return ignoringAnswer(ManagerJson::patchJson(
        api, ManagerApi::resourcePath(QStringLiteral("locations/"), id), locationBody(fields)));
}

QCoro::Task<AllPages<RegisterRow>> registers(const ManagerApi& api)
{
    return allRecords<RegisterRow>(everyPage(api, QStringLiteral("registers")));
}

QCoro::Task<> addRegister(const ManagerApi& api, RegisterNaming naming, std::string locationId)
{
    Json body = registerBody(naming);
    // Sent only when a register is added; a rename leaves the store out of its body.
    body["location_id"] = locationId;
    return ignoringAnswer(ManagerJson::postJson(api, QStringLiteral("registers"), std::move(body)));
}

QCoro::Task<> renameRegister(const ManagerApi& api, std::string id, RegisterNaming naming)
{
    return ignoringAnswer(ManagerJson::patchJson(api, registerPath(id), registerBody(naming)));
}

QCoro::Task<> setRegisterActive(const ManagerApi& api, std::string id, bool active)
{
    // Only the flag is sent, so switching a register needs neither its name nor its prefix.
    return ignoringAnswer(
        ManagerJson::patchJson(api, registerPath(id), Json{{"is_active", active}}));
}

} // namespace pos::app::settings_api
