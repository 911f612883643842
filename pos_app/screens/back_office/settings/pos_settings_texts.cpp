// The POS settings between the server's answer, the fields and the body of a save.
#include "pos_app/screens/back_office/settings/pos_settings_texts.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/minor_units.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

constexpr int defaultQuotationDays = 7;

QString daysText(const Json& settings)
{
    const Json& days = memberOf(settings, "quotation_validity_days");
    if (days.is_null())
        return QString::number(defaultQuotationDays);
    return QString::number(figureOf(settings, "quotation_validity_days"));
}

} // namespace

QString limitText(const Json& value)
{
    if (value.is_null())
        return QStringLiteral("0");
    QString text = serverText(value);
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

PosSettingsTexts posSettingsTextsOf(const Json& settings)
{
    PosSettingsTexts texts;
    const Json& limits = memberOf(settings, "discount_limits");
    if (!limits.is_null() && !limits.is_object())
        throw core::TypeError("\"discount_limits\" is not an object");
    if (limits.is_object())
        for (const auto& [role, value] : limits.items())
            texts.limits.emplace_back(role, limitText(value));
    texts.refundThreshold = fromMinorText(figureOf(settings, "refund_approval_threshold"));
    texts.quotationDays = daysText(settings);
    return texts;
}

std::optional<Json> posSettingsBody(const PosSettingsTexts& texts)
{
    const auto threshold = typedMoney(texts.refundThreshold);
    const auto days = typedWholeNumber(texts.quotationDays);
    if (!threshold || !days)
        return std::nullopt;
    Json limits = Json::object();
    for (const auto& [role, text] : texts.limits)
        limits[role] = text.trimmed().toStdString();
    return Json{{"discount_limits", limits},
                {"refund_approval_threshold", *threshold},
                {"quotation_validity_days", *days}};
}

} // namespace pos::app
