// The product detail: the loader of the product and the locations, and what it shows of them.
#include "pos_app/screens/back_office/products/product_detail_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/products/product_edit_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_status_pill.h"
#include "pos_core/money.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Loads one product together with the business's locations and lays them out as labelled lines,
// variant by variant. ProductDetailScreen owns the loader and the two buttons; a finished load
// gives a ProductDetail, from which a ProductDetailView is built, and that view passes each
// variant to addVariant with the same list of locations. The view keeps no data of its own, so
// changes made in the editor appear only through another load. That is why edit() waits for the
// editor to close and then either reloads or closes the page.
struct ProductDetail {
    ProductInfo product;
    AllPages<Place> places;
};

QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

// One label and value line; the value at the end, figures left to right, in the error colour
// when `negative`.
QWidget* detailRow(const QString& key, const QString& label, ThemedText* value,
                   bool negative = false)
{
    // The caller creates `value` without a parent; adding it to this layout makes it a child of
    // the row, so it is deleted with the row.
    auto* row = new QWidget;
    row->setObjectName(key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* shownLabel = new ThemedText(label, TextRole::bodyLarge);
    shownLabel->setMaxLines(0);
    // The label has the stretch and the value has none, so spare width goes to the label and
    // pushes the value to the end of the line.
    line->addWidget(shownLabel, 1);
    // The value is named after its row: the row `variant-7-price` holds `variant-7-price-value`.
    value->setObjectName(key + QStringLiteral("-value"));
    if (negative)
        value->setColor(ColorRef::role(&ColorScheme::error));
    line->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

// Takes the values that are text rather than figures: the SKU, the word for no barcodes and the
// note on a pack without a price of its own.
ThemedText* textValue(const QString& text)
{
    return valueText(text, TextRole::bodyLarge);
}

// Takes prices, quantities and joined barcodes, in the same text role as textValue so that both
// kinds of row look alike.
ThemedText* figureValue(const QString& text)
{
    return numberText(text, TextRole::bodyLarge);
}

// An active product that awaits no approval gets no pill. Its row is then hidden, and a hidden
// widget takes neither room nor spacing in the column.
QWidget* tags(const AppLocalizations& l, const ProductInfo& product)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("product-tags"));
    auto* flow = new FlowLayout(8, 8, false, row);
    if (!product.isActive)
        flow->addWidget(new VaStatusPill(l.productInactive(), VaTone::neutral));
    if (product.awaitsApproval())
        flow->addWidget(new VaStatusPill(l.productPending(), VaTone::warning));
    row->setVisible(flow->count() > 0);
    return row;
}

// Appends one variant's block to `column`, which the caller shares between all variants. The
// object names carry the variant's id, so the same line of two variants can be told apart.
void addVariant(QVBoxLayout* column, const AppLocalizations& l, const VariantInfo& variant,
                const std::vector<Place>& places, std::optional<int> placesCutShortAt)
{
    const QString key = QStringLiteral("variant-") + QString::fromStdString(variant.id);
    column->addWidget(dividerLine());
    // An absent name and an empty one are treated alike: the block then starts with its price,
    // right under the divider.
    if (variant.name && !variant.name->empty()) {
        auto* name = valueText(QString::fromStdString(*variant.name), TextRole::titleMedium);
        name->setObjectName(key + QStringLiteral("-name"));
        column->addWidget(name);
    }
    column->addWidget(detailRow(key + QStringLiteral("-price"), l.priceLabel(),
                                figureValue(money(variant.price))));
    if (variant.sku)
        column->addWidget(detailRow(key + QStringLiteral("-sku"), l.skuLabel(),
                                    textValue(QString::fromStdString(*variant.sku))));
    QStringList codes;
    for (const std::string& code : variant.barcodes)
        codes << QString::fromStdString(code);
    // A variant without barcodes keeps this line and shows the word for none. Two codes 111 and
    // 222 show as `111, 222`.
    column->addWidget(
        detailRow(key + QStringLiteral("-barcodes"), l.barcodesLabel(),
                  codes.isEmpty() ? textValue(l.none()) : figureValue(codes.join(u", "))));
    // The pack's position, counted from 0, is part of its row's name: the second pack of variant 7
    // is `variant-7-pack-1`. Its price is optional, and a pack without one says that it is priced
    // from its units instead of showing an amount.
    for (std::size_t i = 0; i < variant.packSizes.size(); ++i) {
        const PackInfo& pack = variant.packSizes[i];
        column->addWidget(detailRow(key + QStringLiteral("-pack-") + QString::number(i),
                                    packText(l, QString::fromStdString(pack.name), pack.quantity),
                                    pack.price ? figureValue(money(*pack.price))
                                               : textValue(l.packPricedFromUnits())));
    }
    auto* heading = new ThemedText(l.stockByLocation(), TextRole::titleSmall,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant));
    column->addSpacing(8);
    column->addWidget(heading);
    // Without locations the loop below adds no rows, so this line stands under the heading in
    // their place.
    if (places.empty()) {
        auto* none = new ThemedText(l.noLocations(), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
        none->setObjectName(key + QStringLiteral("-no-locations"));
        column->addWidget(none);
    }
    for (const Place& place : places) {
        // Keeps its default value both when the variant carries no stock at all and when its stock
        // has no entry for this location, so a location gets its row in either case.
        core::Decimal quantity;
        if (variant.stock)
            if (const auto found = variant.stock->find(place.id); found != variant.stock->end())
                quantity = found->second;
        // A quantity below zero, such as -3, is passed on as negative, which makes detailRow use
        // the error colour.
        column->addWidget(detailRow(
            QStringLiteral("stock-%1-%2")
                .arg(QString::fromStdString(variant.id), QString::fromStdString(place.id)),
            QString::fromStdString(place.name), figureValue(formatQuantity(quantity)),
            quantity.isNegative()));
    }
    // What was cut short is the list of locations, not this variant, so the note is repeated in
    // each variant's block.
    if (placesCutShortAt)
        column->addWidget(firstPageNote(l, *placesCutShortAt));
}

} // namespace

// Reads the product and the locations only while it builds its widgets and keeps neither
// reference, so both may go once the constructor has returned.
ProductDetailView::ProductDetailView(const ProductInfo& product, const std::vector<Place>& places,
                                     std::optional<int> placesCutShortAt, QWidget* parent)
    : QWidget(parent)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* name = valueText(QString::fromStdString(product.name), TextRole::headlineSmall);
    name->setObjectName(QStringLiteral("product-name"));
    name->setMaxLines(0);
    column->addWidget(name);
    column->addWidget(tags(l, product));
    for (const VariantInfo& variant : product.variants)
        addVariant(column, l, variant, places, placesCutShortAt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrolledBody(content, {.maxWidth = 720}));
}

// Only a reference to `providers` is kept, and edit() uses it later, so it must outlive the
// screen.
ProductDetailScreen::ProductDetailScreen(Providers& providers, std::string productId,
                                         QWidget* parent)
    : QWidget(parent), m_providers(providers), m_productId(std::move(productId))
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("product-detail"));
    auto* loader = new ManagerLoader<ProductDetail>(
        providers,
        [id = m_productId](const ManagerApi& api) -> QCoro::Task<std::optional<ProductDetail>> {
            // The requests run one after the other. An exception from either one ends the task
            // before a ProductDetail exists, so a product is not shown without its locations.
            ProductInfo product = co_await catalogue_api::product(api, id);
            AllPages<Place> places = co_await settings_api::places(api);
            co_return ProductDetail{std::move(product), std::move(places)};
        },
        [](const ProductDetail& detail, std::function<void()>) -> QWidget* {
            return new ProductDetailView(detail.product, detail.places.items,
                                         cutShortAt(detail.places));
        });
    // The base type is enough for the reload in edit() and keeps the loader's template out of the
    // header.
    m_loader = loader;

    QToolButton* refresh = reloadButton(loader);
    refresh->setObjectName(QStringLiteral("product-refresh"));
    auto* editButton =
        themedButton(QStringLiteral("product-edit"), l.catEdit(), ButtonLook::outlined);
    connect(editButton, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, edit()); });

    framePage(this, l.productDetailTitle(), {refresh, editButton}).body->addWidget(loader, 1);
}

// Waits until the editor closes and acts on its answer. True means that the product was rejected
// or deleted, so this page closes too. False or no answer at all leads to a reload, because
// details or variants may have been saved before the editor was left.
QCoro::Task<> ProductDetailScreen::edit()
{
    // The screen may be destroyed while the editor is open. The pointer turns null then, and it
    // has to be checked after the wait before any member is touched.
    const QPointer<ProductDetailScreen> self(this);
    const std::optional<bool> gone =
        co_await pushForResult<bool>(this, new ProductEditScreen(m_providers, m_productId));
    if (!self)
        co_return;
    if (gone.value_or(false))
        closePage(this);
    else
        m_loader->reload();
}

} // namespace pos::app
