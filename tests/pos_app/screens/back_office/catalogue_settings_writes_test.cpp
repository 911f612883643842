// The catalogue's, the product editor's and the settings' writes under one table of faults: a
// write the server recorded whose answer was lost, then sent again as the person sends it, is
// recorded once; a second press while it runs sends nothing.
#include "pos_app/screens/back_office/catalog/catalog_lists_screen.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/settings/business_settings_screen.h"
#include "pos_app/screens/back_office/settings/pos_settings_screen.h"
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"
#include "pos_app/screens/back_office/settings/registers_screen.h"
#include "tests/pos_app/screens/back_office/products/product_edit_fixture.h"
#include "tests/support/fake_devices.h"
#include "tests/support/fake_settings.h"

namespace pos::test {
namespace {

// FaultCase names the fixture in its function types, and the fixture takes FaultCase as its
// parameter type, so one of the two has to be declared ahead.
class CatalogueSettingsWritesTest;

// One row of the table. The test calls write twice and expects the same request with the same key
// both times, so it must work from the state a lost answer leaves behind and type the same values.
// The method and pathEnd together pick out both the faulted request and the tries that are
// counted.
struct FaultCase {
    const char* name;
    // Opens the screen, loaded.
    std::function<void(CatalogueSettingsWritesTest&)> open;
    // Presses what the person presses for the write, its dialog answered.
    std::function<void(CatalogueSettingsWritesTest&)> write;
    QByteArray method;
    const char* pathEnd;
    // What the server holds of what the write makes; for a write that replaces what it holds,
    // none: the tries the server handled count.
    std::function<std::size_t(CatalogueSettingsWritesTest&)> records;
    // Where the write's outcome is told, when not in the snack bar.
    std::function<QString(CatalogueSettingsWritesTest&)> told = nullptr;
};

// Runs one lost-answer test over ten different writes, each described by a FaultCase. The case
// opens its screen and performs its write through the helpers here, while the fixture counts what
// the server recorded and finds the tries among its requests. The helpers wait for a page, a
// button or a field before using it, because a write is followed by loads during which these may
// be held or replaced.
class CatalogueSettingsWritesTest : public ProductEditTest,
                                    public testing::WithParamInterface<FaultCase> {
public:
    // What the table's cases use.
    using ProductEditTest::catalogue;
    using ProductEditTest::openEditor;
    using ProductEditTest::press;
    using ProductEditTest::topDialog;
    using ProductEditTest::typeInto;
    using ProductEditTest::waitFor;

    template <class Screen>
    void openLoaded()
    {
        openRoot(new Screen(providers));
        // The empty check is needed because all_of holds over an empty list: a screen whose
        // loaders are not there yet would pass as loaded.
        ASSERT_TRUE(waitFor([&] {
            const auto loaders = top()->findChildren<app::ManagerLoaderBase*>();
            return !loaders.empty() && std::ranges::all_of(loaders, [](auto* loader) {
                return loader->shown() == app::ManagerLoaderBase::Shown::content;
            });
        }));
    }
    void pressWhenFree(const QString& name)
    {
        // The button is looked up anew at each try, so one that is replaced during a load is not
        // kept as a dangling pointer.
        ASSERT_TRUE(waitFor([&] {
            auto* button = onTop<QAbstractButton>(name);
            return button && button->isEnabled();
        })) << name.toStdString();
        clickOnTop(name);
    }
    void answer(const std::vector<std::pair<const char*, const char*>>& typed)
    {
        // Expects the dialog to be opened by the press before it. The fields are filled in the
        // order given, then the form is saved.
        ASSERT_TRUE(waitFor([] { return topDialog() != nullptr; }));
        for (const auto& [field, text] : typed)
            typeInto(QString::fromLatin1(field), QString::fromUtf8(text));
        press(QStringLiteral("form-save"));
    }

    void openNewProduct()
    {
        openRoot(new app::AddProductScreen(providers, std::nullopt));
        ASSERT_TRUE(waitFor([&] {
            auto* taxes = onTop<QComboBox>(QStringLiteral("product-tax"));
            // The tax list is the sign that the form is ready; it must hold two entries, so a
            // change in the number of taxes the fixture offers has to be followed here.
            return taxes && taxes->count() == 2;
        }));
    }
    // Once the field is there to take it: after a lost answer the page loads again.
    void typeOnPage(const QString& name, const QString& text)
    {
        ASSERT_TRUE(waitFor([&] { return field(name) && field(name)->isEnabled(); }))
            << name.toStdString();
        QLineEdit* edit = field(name);
        edit->setFocus();
        // On the second write the field may hold the earlier text. Without the selection "12.50"
        // could become "12.5012.50", and the request would no longer be the same.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The new product's form tells a failure on its error line; a success, in the snack bar.
    QString toldByNewProduct()
    {
        // When another screen is on top the cast gives null, and the snack bar is read instead.
        const auto line = qobject_cast<app::AddProductScreen*>(top())
            ? textOnTop(QStringLiteral("product-error"))
            : std::nullopt;
        return line && !line->isEmpty() ? *line : snack();
    }
    std::size_t recordsOf(const FaultCase& c)
    {
        if (c.records)
            return c.records(*this);
        // Every other request is a read, which the server always handles; a try of this write
        // answered again under its key is not handled.
        const qsizetype others = server.requests().size() - tries(c).size();
        // With three reads and no try, 3 handled - 3 others gives 0. After the lost answer it is 4
        // - 3 = 1. The second try raises the requests to 5 but is answered from its key, so 4 - 3
        // stays 1.
        return static_cast<std::size_t>(server.http().handledCount() - others);
    }
    QString toldBy(const FaultCase& c) { return c.told ? c.told(*this) : snack(); }
    QList<RecordedRequest> tries(const FaultCase& c) const
    {
        QList<RecordedRequest> sent;
        // The end of the path is enough to find the write, and the method keeps reads of the same
        // path out.
        for (const RecordedRequest& request : server.requests())
            if (request.method == c.method && request.path.endsWith(QLatin1String(c.pathEnd)))
                sent.append(request);
        return sent;
    }

    FakeDevices devices{server, backOffice};
    FakeSettings settings{server, backOffice, catalogue};
    CatalogueSettingsWritesTest()
    {
        // The receipt case types into receipt-tax-80 and presses receipt-save-80, and this is the
        // template stored under that 80.
        server.business().receipt["templates"] = {{"80", {{"header", "Corner"}}}};
    }
};

TEST_P(CatalogueSettingsWritesTest, AWriteWhoseAnswerWasLostIsRecordedOnceWhenSentAgain)
{
    const FaultCase& c = GetParam();
    c.open(*this);
    // Counted after the screen has loaded, because the fixture's data may already hold records of
    // the same kind.
    const std::size_t before = recordsOf(c);
    server.http().afterHandling(FakeAnswer::drop(), c.method, QString::fromLatin1(c.pathEnd), -1);
    c.write(*this);
    ASSERT_TRUE(waitFor([&] { return toldBy(c) == l.managerMaybeRecorded(); }))
        << toldBy(c).toStdString();
    EXPECT_EQ(recordsOf(c), before + 1) << "the server took it";
    // Lifted before the second write, or its answer would be lost as well.
    server.http().clearAfterHandling();
    app::SnackBar::of(&window.window())->dismiss();

    c.write(*this);
    // A message or a closed dialog alone could be left from the first write, so the second try
    // must also have been sent.
    ASSERT_TRUE(waitFor(
        [&] { return tries(c).size() >= 2 && (!toldBy(c).isEmpty() || topDialog() == nullptr); }));
    settle();
    // The success texts differ from screen to screen, so the check is that the outcome is no
    // longer in doubt.
    EXPECT_NE(toldBy(c), l.managerMaybeRecorded());
    EXPECT_EQ(recordsOf(c), before + 1) << "the same write again is answered as the first";
    for (const RecordedRequest& again : tries(c))
        EXPECT_EQ(again.header("Idempotency-Key"), tries(c)[0].header("Idempotency-Key"));
}

using T = CatalogueSettingsWritesTest;
// The order of the fields is that of FaultCase, and a null records function marks a write that
// replaces what is there. The name also becomes the test's name, so it must be unique.
const FaultCase faultCases[] = {
    {"a category added", [](T& t) { t.openLoaded<app::CatalogListsScreen>(); },
     [](T& t) {
         t.pressWhenFree(QStringLiteral("add-categories"));
         t.answer({{"form-name", "Vitamins"}});
     },
     "POST", "/categories", [](T& t) { return t.catalogue.categories.size(); }},
    {"a register added", [](T& t) { t.openLoaded<app::RegistersScreen>(); },
     [](T& t) {
         t.pressWhenFree(QStringLiteral("register-add"));
         ASSERT_TRUE(t.waitFor([] { return T::topDialog() != nullptr; }));
         // The register's store is picked before answer, which saves the form at its end.
         t.press(QStringLiteral("choose-loc-1"));
         t.answer({{"form-name", "Kiosk"}});
     },
     "POST", "/registers", [](T& t) { return t.devices.registers.size(); }},
    {"a store added", [](T& t) { t.openLoaded<app::BusinessSettingsScreen>(); },
     [](T& t) {
         t.pressWhenFree(QStringLiteral("business-new-store"));
         t.answer({{"form-name", "North"}});
     },
     "POST", "/locations", [](T& t) { return t.catalogue.locations.size(); }},
    {"a barcode added", [](T& t) { t.openEditor(); },
     [](T& t) {
         // The button belongs to variant v2, and the records are counted in variants[1] of the
         // first product. The two must point at the same variant or the count would not move.
         t.pressWhenFree(QStringLiteral("add-barcode-v2"));
         t.answer({{"form-code", "5000099"}});
     },
     "POST", "/barcodes",
     [](T& t) { return t.catalogue.products[0]["variants"][1]["barcodes"].size(); }},
    {"a pack added", [](T& t) { t.openEditor(); },
     [](T& t) {
         t.pressWhenFree(QStringLiteral("add-pack-v2"));
         t.answer({{"form-name", "Box"}, {"form-quantity", "6"}});
     },
     "POST", "/pack-sizes",
     [](T& t) { return t.catalogue.products[0]["variants"][1]["pack_sizes"].size(); }},
    {"the POS settings saved", [](T& t) { t.openLoaded<app::PosSettingsScreen>(); },
     [](T& t) {
         t.typeOnPage(QStringLiteral("pos-refund-threshold"), QStringLiteral("12.50"));
         t.pressWhenFree(QStringLiteral("pos-settings-save"));
     },
     "PUT", "/pos-settings", nullptr},
    {"a receipt template saved", [](T& t) { t.openLoaded<app::ReceiptSettingsScreen>(); },
     [](T& t) {
         t.typeOnPage(QStringLiteral("receipt-tax-80"), QStringLiteral("VAT 9"));
         t.pressWhenFree(QStringLiteral("receipt-save-80"));
     },
     "PUT", "/receipt-templates", nullptr},
    {"the currency changed", [](T& t) { t.openLoaded<app::BusinessSettingsScreen>(); },
     [](T& t) {
         t.pressWhenFree(QStringLiteral("business-currency"));
         t.answer({{"form-code", "eur"}});
     },
     "PUT", "/business/currency", nullptr},
    {"a store edited", [](T& t) { t.openLoaded<app::BusinessSettingsScreen>(); },
     [](T& t) {
         t.pressWhenFree(QStringLiteral("location-edit-loc-1"));
         t.answer({{"form-phone", "555 0101"}});
     },
     "PATCH", "/locations/loc-1", nullptr},
    {"a product added", [](T& t) { t.openNewProduct(); },
     [](T& t) {
         for (const auto& [field, text] : {std::pair{"product-name", "Zinc cream"},
                                           {"product-price", "3.20"},
                                           {"product-barcode", "5000777"}})
             t.typeOnPage(QString::fromLatin1(field), QString::fromLatin1(text));
         t.pressWhenFree(QStringLiteral("product-save"));
     },
     "POST", "/products", [](T& t) { return t.catalogue.products.size(); },
     [](T& t) { return t.toldByNewProduct(); }},
};

INSTANTIATE_TEST_SUITE_P(Writes, CatalogueSettingsWritesTest, testing::ValuesIn(faultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest takes letters, digits and underscores in a parameter's
                             // name, so "a category added" becomes "a_category_added". Two names
                             // that differ in punctuation alone would end up the same.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace pos::test
