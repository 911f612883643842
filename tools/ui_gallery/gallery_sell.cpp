// Sample catalogue and cart for the sell screen's gallery blocks.
#include "tools/ui_gallery/gallery_sell.h"

#include "pos_app/screens/sell/sell_screen.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/sell_catalog.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QAbstractButton>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Draws the sell screen over a small catalogue held in memory and a cart set in advance. One
// product table feeds both: SampleCatalog turns its rows into catalogue items, and the cart
// functions turn the same items into cart lines, so names and prices agree on both sides of the
// screen. SellSample puts catalogue, held sales and cart into its own container and only then
// builds the screen. sellBlocks combines a cart, a window size and, on the phone, the cart opened
// in front.
QString text(Language language, const char* english, const char* arabic)
{
    return sampleText(language, english, arabic);
}

struct Product {
    const char* id;
    const char* english;
    const char* arabic;
    std::int64_t price;
    const char* stock; // null: no stock row
};

// sampleCart takes rows 0, 1, 3 and 4 by position, so a row added or moved before them changes the
// cart. The stock covers the cases to draw: plenty, little, a fraction, zero and no stock row.
constexpr Product products[] = {
    {"v-1", "Paracetamol 500 mg", "باراسيتامول 500 ملغ", 350, "120"},
    {"v-2", "Amoxicillin 250 mg capsules", "أموكسيسيلين 250 ملغ كبسولات", 1250, "48"},
    {"v-3", "Hand soap", "صابون اليدين", 250, "0"},
    {"v-4", "Vitamin C 1000 mg effervescent", "فيتامين سي 1000 ملغ فوار", 890, "12.5"},
    {"v-5", "Carrier bag", "كيس تسوق", 20, nullptr},
    {"v-6", "Bandage 5 cm", "ضمادة 5 سم", 150, "7"},
    {"v-7", "Cough syrup 100 ml", "شراب السعال 100 مل", 640, "31"},
    {"v-8", "Sunscreen SPF 50", "واقي شمس 50", 1990, "4"},
};

// Its answers depend on the language and the table alone, so one instance can serve a whole view.
class SampleCatalog : public SellCatalog {
public:
    explicit SampleCatalog(Language language) : m_language(language) {}

    QCoro::Task<std::vector<Category>> categories() override
    {
        co_return std::vector<Category>{
            Category("c-1", std::nullopt, text(m_language, "Medicines", "أدوية").toStdString()),
            Category("c-2", std::nullopt,
                     text(m_language, "Personal care", "العناية الشخصية").toStdString()),
            Category("c-3", std::nullopt, text(m_language, "Home", "المنزل").toStdString()),
            // As many as a pharmacy keeps: more than the row has room for at the till's size.
            Category("c-4", std::nullopt,
                     text(m_language, "Cough, cold and allergy", "السعال والبرد والحساسية")
                         .toStdString()),
            Category("c-5", std::nullopt,
                     text(m_language, "Vitamins and supplements", "الفيتامينات والمكملات")
                         .toStdString()),
            Category("c-6", std::nullopt,
                     text(m_language, "First aid", "الإسعافات الأولية").toStdString()),
            Category("c-7", std::nullopt,
                     text(m_language, "Baby care", "العناية بالطفل").toStdString()),
        };
    }
    // The search text and the category are ignored: whatever the screen asks for, it gets all the
    // products in table order.
    QCoro::Task<std::vector<CatalogItem>> items(std::string, std::optional<std::string>) override
    {
        std::vector<CatalogItem> items;
        for (const Product& product : products)
            items.push_back(item(product));
        co_return items;
    }
    // No barcode is known here, so a scan finds no product.
    QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string) override
    {
        co_return std::nullopt;
    }

    // A plain function and not a task, so the carts can be built from the same products without
    // waiting on a coroutine.
    CatalogItem item(const Product& product) const
    {
        CatalogItem made;
        made.variantId = product.id;
        made.name = text(m_language, product.english, product.arabic).toStdString();
        made.price = product.price;
        // Without a stock row the field stays unset, which differs from a stock of zero: the
        // carrier bag has none, the hand soap has "0".
        if (product.stock)
            made.stock = core::Decimal::parse(product.stock);
        return made;
    }

private:
    Language m_language;
};

// Each line shows a different state: a quantity of 2, a lot with its expiry date, a discount of 10
// percent, and a product without a stock row. The cart itself has no discount.
core::Cart sampleCart(Language language)
{
    const SampleCatalog catalog(language);
    core::CartItem first =
        catalog.item(products[0]).toCartItem().withQuantity(core::Decimal::parse("2"));
    core::CartItem second =
        catalog.item(products[1])
            .toCartItem()
            .withLot(core::LineLot{.lotId = "l-1", .lotNumber = "A-17", .expiresOn = "2027-04-30"});
    core::CartItem third = catalog.item(products[3])
                               .toCartItem()
                               .withLineDiscount(core::Discount{core::DiscountType::percent,
                                                                core::Decimal::parse("10")});
    core::CartItem fourth = catalog.item(products[4]).toCartItem();
    return core::Cart{.items = {first, second, third, fourth}, .cartDiscount = std::nullopt};
}

// Every product once after the sample's lines: more than the cart's view holds at the till's
// size, so its lines scroll under their headings.
core::Cart longCart(Language language)
{
    const SampleCatalog catalog(language);
    core::Cart cart = sampleCart(language);
    // The lines are appended directly to the list, so a product already in the sample is not
    // merged with its first line: 4 lines and 8 products give 12 lines.
    for (const Product& product : products)
        cart.items.push_back(catalog.item(product).toCartItem());
    return cart;
}

// A sale not started yet: the cart says how to start one.
core::Cart emptyCart(Language)
{
    return {};
}

// What the cart shows in front of the screen.
enum class CartShown { beside, inFront };

// The screen over a container of its own, which lives as long as the view.
class SellSample : public QWidget {
public:
    SellSample(Language language, CartShown shown, core::Cart cart)
        : m_providers(std::make_unique<Providers>())
    {
        // The locale is set before the screen is added, so the screen inherits it as a child of
        // this widget.
        const QLocale locale = localeOf(language);
        setLocale(locale);
        // The general overrides come first and those for this screen follow; all are in place
        // before the screen can read a provider.
        offTheMachine(*m_providers);
        m_providers->overrideWith(
            heldSalesProvider,
            StreamProvider<std::vector<HeldSale>>(
                [](Ref, StreamSink<std::vector<HeldSale>> sink) -> QCoro::Task<> {
                    // An empty list is still sent: without a value the stream would leave its
                    // readers waiting.
                    sink.add({});
                    co_return;
                }));
        // The provider's lambda shares ownership of the catalogue, which therefore lives as long
        // as the container needs it, beyond the end of this constructor.
        const auto catalog = std::make_shared<SampleCatalog>(language);
        m_providers->overrideWith(
            sellCatalogProvider,
            Provider<std::shared_ptr<SellCatalog>>(
                [catalog](Ref) -> std::shared_ptr<SellCatalog> { return catalog; }));
        // The cart is filled before the screen is built, so the first layout already has its
        // lines.
        m_providers->notifier(cartProvider).setState(std::move(cart));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto* screen = new SellScreen(*m_providers);
        column->addWidget(screen);
        // The click on the summary bar is queued to run after construction, once the event loop
        // turns. The bar is looked up only then, and nothing happens if the layout has none.
        if (shown == CartShown::inFront)
            QMetaObject::invokeMethod(
                screen,
                [screen] {
                    if (auto* bar =
                            screen->findChild<QAbstractButton*>(QStringLiteral("cart-summary")))
                        bar->click();
                },
                Qt::QueuedConnection);
    }
    // The screen refers to the container, so it is deleted here, while m_providers still exists;
    // the base class would delete it only after the members are gone.
    ~SellSample() override { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }

private:
    std::unique_ptr<Providers> m_providers;
};

} // namespace

QList<GalleryBlock> sellBlocks()
{
    // Turns a cart function into a block maker. The cart is made when the block is drawn, in the
    // block's language, and not when the list is built; the inner lambda copies both arguments
    // because it outlives this call.
    const auto sample = [](CartShown shown, core::Cart (*cart)(Language)) {
        return [shown, cart](Language language) -> QWidget* {
            return new SellSample(language, shown, cart(language));
        };
    };
    // The phone size appears twice with the same cart, once as the screen opens and once with the
    // cart brought to the front.
    return {
        {QStringLiteral("sell-phone"), QSize(420, 820), sample(CartShown::beside, sampleCart),
         BlockKind::screen},
        {QStringLiteral("sell-phone-cart"), QSize(420, 820), sample(CartShown::inFront, sampleCart),
         BlockKind::screen},
        {QStringLiteral("sell-tablet"), QSize(800, 640), sample(CartShown::beside, sampleCart),
         BlockKind::screen},
        {QStringLiteral("sell-desktop"), QSize(1280, 760), sample(CartShown::beside, sampleCart),
         BlockKind::screen},
        {QStringLiteral("sell-desktop-long-cart"), QSize(1280, 720),
         sample(CartShown::beside, longCart), BlockKind::screen},
        // The till's 1280 window shows the screen beside the expanded sidebar.
        {QStringLiteral("sell-beside-sidebar"), QSize(1280, 720),
         [](Language l) {
             return besideTheSidebar(new SellSample(l, CartShown::beside, sampleCart(l)));
         },
         BlockKind::screen, 1280},
        {QStringLiteral("sell-empty-beside-sidebar"), QSize(1280, 720),
         [](Language l) {
             return besideTheSidebar(new SellSample(l, CartShown::beside, emptyCart(l)));
         },
         BlockKind::screen, 1280},
    };
}

} // namespace pos::gallery
