// The settings endpoints of the fake back office.
#include "tests/support/fake_settings.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <string>

namespace pos::test {
namespace {

// The number a text or number stands for; none for anything else.
std::optional<double> numberIn(const Json& value)
{
    // A JSON number is taken as it is; the pattern below applies to text alone.
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    // Text must be plain digits with an optional fraction: "12.5" passes, while "", ".5", "1e3"
    // and "-5" do not. The check comes before std::stod, which throws on text without a number and
    // ignores whatever follows one.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(QString::fromStdString(text)).hasMatch())
        return std::nullopt;
    return std::stod(text);
}

// Strict about the type: 5 passes, but 5.0 and the text "5" do not. Callers test this before
// reading the integer, since reading one from null or text would throw.
bool isWhole(const Json& value)
{
    return value.is_number_integer();
}

// The paper width as the templates are kept: its text.
std::string widthText(const Json& width)
{
    // The number 80 and the text "80" both become the key "80", so a request may send either.
    return width.is_string() ? width.get<std::string>() : width.dump();
}

// A kept width of digits goes out as the number it is, as the server stores it.
Json widthValue(const std::string& width)
{
    // "80" goes out as the number 80, while a width with any other character stays text.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(QString::fromStdString(width)).hasMatch() ? Json(std::stoi(width))
                                                                  : Json(width);
}

} // namespace

// Keeps references to the server's business and to the catalogue, so both must outlive this
// object. The catalogue must have installed its routes by now, because one of them is wrapped
// below.
FakeSettings::FakeSettings(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/,
                           FakeCatalogue& catalogue)
    : m_business(server.business()), m_catalogue(catalogue)
{
    addRoutes(server);
}

void FakeSettings::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                      Handler handler)
{
    // Binding `this` leaves a callable that takes just the request. That is why all handlers share
    // one signature, even those that do not look at the request.
    server.on(method, path, std::bind_front(handler, this));
}

void FakeSettings::addRoutes(FakeBusinessServer& server)
{
    on(server, "GET", QStringLiteral("pos-settings"), &FakeSettings::posSettings);
    on(server, "PUT", QStringLiteral("pos-settings"), &FakeSettings::savePosSettings);
    on(server, "GET", QStringLiteral("receipt-templates"), &FakeSettings::receiptTemplates);
    on(server, "PUT", QStringLiteral("receipt-templates"), &FakeSettings::saveReceiptTemplate);
    on(server, "GET", QStringLiteral("business/currency"), &FakeSettings::currency);
    on(server, "PUT", QStringLiteral("business/currency"), &FakeSettings::saveCurrency);
    on(server, "PATCH", QStringLiteral("locations/*"), &FakeSettings::updateLocation);
    // The catalogue adds the store; its code, address and phone are kept here.
    const FakeBusinessServer::Route addStore = server.route("POST", QStringLiteral("locations"));
    // The catalogue's handler was fetched before this registration, so `addStore` leads to it and
    // not back to this wrapper. The name is checked first, so a store without one never reaches
    // the catalogue.
    server.on("POST", QStringLiteral("locations"),
              [this, addStore](const RecordedRequest& request) {
                  const Json body = BodyFields(request).body();
                  if (textOf(body, "name").empty())
                      return nameRequired();
                  // The number of stores shows whether the catalogue took the new one. Without
                  // this check a refusal would write the code, address and phone onto the store
                  // that was last before. Fields the request leaves out are kept as null.
                  const std::size_t before = m_catalogue.locations.size();
                  FakeAnswer answer = addStore(request);
                  if (m_catalogue.locations.size() > before)
                      for (const char* key : {"code", "address", "phone"})
                          m_catalogue.locations.back()[key] = body.value(key, Json());
                  return answer;
              });
}

FakeAnswer FakeSettings::posSettings(const RecordedRequest&)
{
    return data(200, m_business.posSettings);
}

// Checks all three settings before it stores any, so a refused request leaves the old ones as they
// were. All three must be sent: a missing one reads as null and is refused.
FakeAnswer FakeSettings::savePosSettings(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const Json& limits = body.value("discount_limits", Json());
    if (!limits.is_object())
        return fieldError("discount_limits", "The discount limits must be a list of roles.");
    // The limits are rebuilt as numbers, so a role sent as "12.5" is kept as 12.5. The first bad
    // role ends the request, and its name is part of the field in the error.
    Json kept = Json::object();
    for (const auto& [role, value] : limits.items()) {
        const auto percent = numberIn(value);
        if (!percent || *percent > 100)
            return fieldError("discount_limits." + role,
                              "The discount limit must be between 0 and 100.");
        kept[role] = *percent;
    }
    const Json threshold = body.value("refund_approval_threshold", Json());
    if (!isWhole(threshold) || threshold.get<std::int64_t>() < 0)
        return fieldError("refund_approval_threshold",
                          "The refund approval threshold must be at least 0.");
    const Json days = body.value("quotation_validity_days", Json());
    if (!isWhole(days) || days.get<std::int64_t>() < 1 || days.get<std::int64_t>() > 365)
        return fieldError("quotation_validity_days",
                          "The quotation validity must be between 1 and 365 days.");
    // Replaces the settings as a whole: roles not in this request lose their limit.
    m_business.posSettings = {{"discount_limits", kept},
                              {"refund_approval_threshold", threshold},
                              {"quotation_validity_days", days}};
    return data(200, m_business.posSettings);
}

FakeAnswer FakeSettings::receiptTemplates(const RecordedRequest&)
{
    Json rows = Json::array();
    // Without any templates the answer is an empty list. A field a template lacks is shown as
    // null, so each row has the same keys.
    const Json templates = m_business.receipt.value("templates", Json::object());
    for (const auto& [width, kept] : templates.items()) {
        Json row = {{"paper_width", widthValue(width)}};
        for (const char* key : {"header", "footer", "tax_number", "show_logo"})
            row[key] = kept.value(key, Json());
        rows.push_back(row);
    }
    return data(200, rows);
}

// Changes a template that exists and never adds one: a width not yet kept is refused.
FakeAnswer FakeSettings::saveReceiptTemplate(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const Json& width = body.value("paper_width", Json());
    if (!width.is_string() && !width.is_number())
        return fieldError("paper_width", "The paper width field is required.");
    // A reference into the receipt, so the writes below change the business itself. If "templates"
    // is missing, this access creates it as null, which the object check then refuses.
    Json& templates = m_business.receipt["templates"];
    const std::string key = widthText(width);
    if (!templates.is_object() || !templates.contains(key))
        return fieldError("paper_width", "The selected paper width is invalid.");
    // The whole template is replaced: a field left out of the request becomes null and does not
    // keep its old value.
    for (const char* field : {"header", "footer", "tax_number", "show_logo"})
        templates[key][field] = body.value(field, Json());
    return data(200, templates[key]);
}

FakeAnswer FakeSettings::currency(const RecordedRequest&)
{
    return data(200,
                {{"code", m_business.currency.value("code", Json())}, {"locked", currencyLocked}});
}

FakeAnswer FakeSettings::saveCurrency(const RecordedRequest& request)
{
    // The lock comes before the code is read, so even sending the present currency again is
    // refused.
    if (currencyLocked)
        return fieldError("code", "The currency cannot change after the first sale.");
    const std::string code = textOf(BodyFields(request).body(), "code");
    // Nothing is converted to capitals: "USD" passes, "usd" is refused.
    static const QRegularExpression isoCode(QStringLiteral("^[A-Z]{3}$"));
    if (!isoCode.match(QString::fromStdString(code)).hasMatch())
        return fieldError("code", "The code must be three capital letters, such as USD.");
    m_business.currency["code"] = code;
    // Answers through the GET handler, so both calls return the same shape with the code just
    // stored.
    return currency(request);
}

FakeAnswer FakeSettings::updateLocation(const RecordedRequest& request)
{
    // The path must be exactly "locations" and an id; anything longer is answered as not found.
    // The pointer leads into the catalogue's own list, so the changes below show there at once.
    Json* place = segmentsOf(request).size() == 2
        ? rowById(m_catalogue.locations, pathSegment(request, 1))
        : nullptr;
    if (!place)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    // A name may be left out but not emptied. This is checked before the first write, so a refusal
    // changes nothing.
    if (body.contains("name") && textOf(body, "name").empty())
        return nameRequired();
    // Only the fields sent are changed. One sent as null is stored as null, which clears it, while
    // one left out keeps its value.
    for (const char* key : {"name", "code", "address", "phone"})
        if (body.contains(key))
            (*place)[key] = body[key];
    return data(200, *place);
}

} // namespace pos::test
