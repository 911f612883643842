// The variant forms and the requests made of their answers.
#include "pos_app/screens/back_office/products/variant_forms.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_core/decimal.h"

#include <algorithm>

namespace pos::app {
namespace {

// A form and the function that reads its answer meet only through these keys, so both sides must
// use the same one. The variant and pack forms share the name and price keys.
const QString nameKey = QStringLiteral("name");
const QString skuKey = QStringLiteral("sku");
const QString priceKey = QStringLiteral("price");
const QString barcodeKey = QStringLiteral("barcode");
const QString quantityKey = QStringLiteral("quantity");

// A field the form didn't have reads the same as one left empty. `variantFieldsOf` depends on this
// when an edit form has no barcode field.
QString textIn(const FormAnswer& answer, const QString& key)
{
    const auto found = answer.texts.find(key);
    return found == answer.texts.end() ? QString() : found->second;
}

// Only a truly empty text counts as not typed; a single space is kept. Callers that want blanks
// ignored trim first, as `barcodeOf` does.
std::optional<std::string> textIfTyped(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

// A quantity the server sent as a field shows it; one that does not read as it came.
QString shownQuantity(const QString& sent)
{
    const auto quantity = core::Decimal::tryParse(sent.toStdString());
    return quantity ? quantityFieldText(*quantity) : sent;
}

// A missing amount stays apart from zero: no entry gives no value, while an entered 0 gives 0.
std::optional<std::int64_t> amountIn(const FormAnswer& answer, const QString& key)
{
    const auto found = answer.amounts.find(key);
    return found == answer.amounts.end() ? std::nullopt : std::optional(found->second);
}

// Each place has two fields in one form, so the suffix keeps them apart: the id "7" gives
// "7|level" here and "7|quantity" from `quantityKeyOf`. `reorderForm` and `reorderRulesOf` both
// build their keys this way.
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

// Serves both adding and editing: without a variant the fields start empty, with one they hold its
// values. A variant without a name shows an empty field.
Form variantForm(const AppLocalizations& l, const std::optional<EditedVariant>& variant)
{
    Form form;
    form.text(nameKey, l.accName(), variant ? variant->name.value_or(QString()) : QString())
        .text(skuKey, l.catSku(), variant ? variant->sku : QString())
        .amount(priceKey, l.accPrice(),
                variant ? std::optional(variant->price) : std::optional<std::int64_t>());
    // A first barcode can be given only while adding. For an existing variant, codes are handled
    // by the chips on its card.
    if (!variant)
        form.text(barcodeKey, l.catBarcode());
    return form;
}

// Reads the answers of both uses of `variantForm`. An emptied name or SKU becomes no value, not an
// empty string.
catalogue_api::VariantFields variantFieldsOf(const FormAnswer& answer)
{
    return {.name = textIfTyped(textIn(answer, nameKey)),
            .sku = textIfTyped(textIn(answer, skuKey)),
            .price = amountIn(answer, priceKey),
            .barcode = textIfTyped(textIn(answer, barcodeKey))};
}

// " 123 " becomes "123", and a text of blanks alone becomes no code.
std::optional<std::string> barcodeOf(const QString& code)
{
    return textIfTyped(code.trimmed());
}

Form packForm(const AppLocalizations& l)
{
    Form form;
    form.text(nameKey, l.accName())
        .quantity(quantityKey, l.catUnitsInPack())
        .amount(priceKey, l.accPrice(), {}, false);
    return form;
}

// Name and quantity go on as the form gave them, an empty one as an empty string; only the price
// can be absent. The quantity stays text, so nothing is rounded on the way.
catalogue_api::PackFields packFieldsOf(const FormAnswer& answer)
{
    return {.name = textIn(answer, nameKey).toStdString(),
            .quantity = textIn(answer, quantityKey).toStdString(),
            .price = amountIn(answer, priceKey)};
}

Form reorderForm(const AppLocalizations& l, const EditedVariant& variant,
                 const std::vector<Place>& places)
{
    // Maps each location to its level to avoid a search per place. The pointers lead into
    // `variant`, which outlives this call. If a location came twice, `emplace` would keep the
    // first.
    std::map<QString, const VariantReorderLevel*> levels;
    for (const VariantReorderLevel& level : variant.reorderLevels)
        levels.emplace(level.locationId, &level);
    Form form;
    for (const Place& place : places) {
        const QString name = nameIsolated(QString::fromStdString(place.name));
        const auto found = levels.find(QString::fromStdString(place.id));
        // Null for a place where the variant has no level yet; both of its fields then start
        // empty.
        const VariantReorderLevel* level = found == levels.end() ? nullptr : found->second;
        form.quantity(
                levelKey(place), l.catReorderAtPlace({.place = name, .field = l.catReorderLevel()}),
                level ? shownQuantity(level->level) : QString(), false, QuantityRange::zeroOrAbove)
            .quantity(quantityKeyOf(place),
                      l.catReorderAtPlace({.place = name, .field = l.catReorderQuantity()}),
                      level ? shownQuantity(level->quantity) : QString(), false,
                      QuantityRange::zeroOrAbove);
    }
    return form;
}

std::vector<catalogue_api::ReorderRule> reorderRulesOf(const std::map<QString, QString>& values,
                                                       const EditedVariant& variant,
                                                       const std::vector<Place>& places)
{
    std::vector<catalogue_api::ReorderRule> rules;
    for (const Place& place : places) {
        const QString level = valueIn(values, levelKey(place));
        // The level decides whether a place has a rule. Clearing it drops the rule, even if a
        // quantity is still typed beside it.
        if (level.isEmpty())
            continue;
        // A level without a quantity is kept with "0": level "3" and an empty quantity give the
        // rule 3 and 0.
        const QString quantity = valueIn(values, quantityKeyOf(place));
        rules.push_back(
            {.locationId = place.id,
             .level = level.toStdString(),
             .quantity = quantity.isEmpty() ? std::string("0") : quantity.toStdString()});
    }
    // Levels at locations outside `places` had no fields, so they are added back as they came and
    // saving doesn't lose them. With places A and B and old levels at A and C, clearing A and
    // typing "3" for B gives rules for B and C.
    for (const VariantReorderLevel& level : variant.reorderLevels)
        if (std::ranges::none_of(places, [&](const Place& place) {
                return QString::fromStdString(place.id) == level.locationId;
            }))
            rules.push_back({.locationId = level.locationId.toStdString(),
                             .level = level.level.toStdString(),
                             .quantity = level.quantity.toStdString()});
    return rules;
}

} // namespace pos::app
