// Turns a product into a row of the products list: its name, short facts and price text.
#include "pos_app/screens/back_office/products/product_row.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/money.h"

#include <algorithm>
#include <set>

namespace pos::app {

// Condenses a product into the texts of one list row, with productRow taking its price text from
// productPriceText.
QString productPriceText(const AppLocalizations& l, const ProductInfo& product)
{
    // The set sorts and drops duplicates: 500, 300 and 500 become 300 and 500. The first is
    // therefore the lowest, and a size of one means that all variants share the price.
    std::set<std::int64_t> prices;
    for (const VariantInfo& variant : product.variants)
        prices.insert(variant.price);
    if (prices.empty())
        return {};
    const QString lowest = formattedAmount(*prices.begin());
    // The amount sits inside a sentence that may run right to left, so it is isolated to keep its
    // own direction.
    return prices.size() == 1 ? lowest : l.priceFrom(ltrIsolated(lowest));
}

RowEntry productRow(const AppLocalizations& l, const ProductInfo& product,
                    std::function<void()> onTap)
{
    std::vector<QString> facts;
    if (product.variants.size() >= 2)
        facts.push_back(l.productVariants(static_cast<std::int64_t>(product.variants.size())));
    if (!product.variants.empty())
        facts.push_back(QString::fromStdString(product.variants.front().sku.value_or("")));
    if (!product.isActive)
        facts.push_back(l.productInactive());
    if (product.awaitsApproval())
        facts.push_back(l.productPending());
    // Has to agree with productPriceText: true exactly when that gives the "from" sentence.
    // Without variants the test never runs, so front() is not called on an empty list.
    const bool severalPrices =
        std::ranges::any_of(product.variants, [&](const VariantInfo& variant) {
            return variant.price != product.variants.front().price;
        });
    return RowEntry{
        .key = QStringLiteral("product-row-") + QString::fromStdString(product.id),
        .title = QString::fromStdString(product.name),
        .subtitle = std::move(facts),
        .trailing = productPriceText(l, product),
        .trailingIsSentence = severalPrices,
        .disabled = !product.isActive,
        .onTap = std::move(onTap),
    };
}

} // namespace pos::app
