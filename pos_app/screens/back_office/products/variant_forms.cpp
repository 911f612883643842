// The variant forms and their bodies.
#include "pos_app/screens/back_office/products/variant_forms.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

const QString nameKey = QStringLiteral("name");
const QString skuKey = QStringLiteral("sku");
const QString priceKey = QStringLiteral("price");
const QString barcodeKey = QStringLiteral("barcode");
const QString quantityKey = QStringLiteral("quantity");

QString textIn(const FormAnswer& answer, const QString& key)
{
    const auto found = answer.texts.find(key);
    return found == answer.texts.end() ? QString() : found->second;
}

Json textOrNull(const QString& text)
{
    return text.isEmpty() ? Json() : Json(text.toStdString());
}

Json amountOrNull(const FormAnswer& answer, const QString& key)
{
    const auto found = answer.amounts.find(key);
    return found == answer.amounts.end() ? Json() : Json(found->second);
}

QString levelKey(const Place& place)
{
    return QString::fromStdString(place.id) + QStringLiteral("|level");
}

QString quantityKeyOf(const Place& place)
{
    return QString::fromStdString(place.id) + QStringLiteral("|quantity");
}

QString valueIn(const std::map<QString, QString>& values, const QString& key)
{
    const auto found = values.find(key);
    return found == values.end() ? QString() : found->second;
}

} // namespace

Form variantForm(const AppLocalizations& l, const std::optional<EditedVariant>& variant)
{
    Form form;
    form.text(nameKey, l.accName(), variant ? variant->name.value_or(QString()) : QString())
        .text(skuKey, l.catSku(), variant ? variant->sku : QString())
        .amount(priceKey, l.accPrice(),
                variant ? std::optional(variant->price) : std::optional<std::int64_t>());
    if (!variant)
        form.text(barcodeKey, l.catBarcode());
    return form;
}

Json variantBody(const FormAnswer& answer)
{
    Json body = {{"name", textOrNull(textIn(answer, nameKey))},
                 {"sku", textOrNull(textIn(answer, skuKey))},
                 {"price", amountOrNull(answer, priceKey)}};
    if (const QString code = textIn(answer, barcodeKey); !code.isEmpty())
        body["barcodes"] = Json::array({code.toStdString()});
    return body;
}

Json barcodeBody(const QString& code)
{
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() ? Json{{"generate", true}} : Json{{"code", trimmed.toStdString()}};
}

Form packForm(const AppLocalizations& l)
{
    Form form;
    form.text(nameKey, l.accName())
        .text(quantityKey, l.catUnitsInPack(), {}, TextKind::decimalNumber)
        .amount(priceKey, l.accPrice(), {}, false);
    return form;
}

Json packBody(const FormAnswer& answer)
{
    return {{"name", textIn(answer, nameKey).toStdString()},
            {"quantity", textIn(answer, quantityKey).toStdString()},
            {"price", amountOrNull(answer, priceKey)}};
}

std::vector<FormDialogField> reorderFields(const AppLocalizations& l, const EditedVariant& variant,
                                           const std::vector<Place>& places)
{
    std::map<QString, const VariantReorderLevel*> levels;
    for (const VariantReorderLevel& level : variant.reorderLevels)
        levels.emplace(level.locationId, &level);
    std::vector<FormDialogField> fields;
    for (const Place& place : places) {
        const QString name = nameIsolated(QString::fromStdString(place.name));
        const auto found = levels.find(QString::fromStdString(place.id));
        const VariantReorderLevel* level = found == levels.end() ? nullptr : found->second;
        fields.push_back({levelKey(place),
                          l.catReorderAtPlace({.place = name, .field = l.catReorderLevel()}),
                          level ? level->level : QString(), TextKind::decimalNumber});
        fields.push_back({quantityKeyOf(place),
                          l.catReorderAtPlace({.place = name, .field = l.catReorderQuantity()}),
                          level ? level->quantity : QString(), TextKind::decimalNumber});
    }
    return fields;
}

Json reorderBody(const std::map<QString, QString>& values, const std::vector<Place>& places)
{
    Json rules = Json::array();
    for (const Place& place : places) {
        const QString level = valueIn(values, levelKey(place));
        if (level.isEmpty())
            continue;
        const QString quantity = valueIn(values, quantityKeyOf(place));
        rules.push_back(
            {{"location_id", place.id},
             {"reorder_level", level.toStdString()},
             {"reorder_quantity", quantity.isEmpty() ? std::string("0") : quantity.toStdString()}});
    }
    return {{"rules", rules}};
}

} // namespace pos::app
