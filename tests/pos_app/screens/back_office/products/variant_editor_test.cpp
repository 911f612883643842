// The product editor's variants against the fake business server on loopback: the cards, the
// body each form and button sends, the prices it refuses to guess, and the control a write
// holds while it runs.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/products/product_edit_fixture.h"
#include "tests/support/endless_pages.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// One thing a person does: a control of the editor pressed, or a field of its dialog typed
// into, or a dialog button pressed.
struct Step {
    enum Kind { tap, type, press } kind;
    const char* key;
    const char* text = "";
};

struct WriteCase {
    const char* name;
    std::vector<Step> steps;
    QByteArray method;
    const char* path;
    const char* body; // JSON, or empty for none
};

class VariantEditorTest : public ProductEditTest {
protected:
    void run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.key);
            const QString key = QString::fromLatin1(step.key);
            switch (step.kind) {
            case Step::tap:
                clickOnTop(key);
                break;
            case Step::type:
                if (*step.text)
                    typeInto(key, QString::fromUtf8(step.text));
                else if (auto* field = inDialog<QLineEdit>(key))
                    field->clear();
                break;
            case Step::press:
                press(key);
                break;
            }
            settle();
        }
    }
    QString shownText(const QString& key) const
    {
        auto* text = onTop<app::ThemedText>(key);
        return text ? text->text() : QString();
    }
};

class VariantWriteTest : public VariantEditorTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(VariantWriteTest, SendsTheBodyAndReloads)
{
    const WriteCase& write = GetParam();
    openEditor();
    const qsizetype before = loads();
    run(write.steps);
    ASSERT_TRUE(reloaded(before));
    const RecordedRequest sent = lastOf(write.method, QString::fromLatin1(write.path));
    ASSERT_EQ(sent.method, write.method);
    if (*write.body)
        EXPECT_EQ(sent.jsonBody().dump(), Json::parse(write.body).dump());
    else
        EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_EQ(writes(), 1);
}

// The case's name with every sign but letters and digits as "_", as test names allow.
std::string caseName(const testing::TestParamInfo<WriteCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

using S = Step;
const WriteCase writeCases[] = {
    {"add a variant without a name or barcode",
     {{S::tap, "add-variant"},
      {S::type, "form-sku", " IBU-48 "},
      {S::type, "form-price", "4.80"},
      {S::press, "form-save"}},
     "POST",
     "products/p1/variants",
     R"({"name":null,"sku":"IBU-48","price":480})"},
    {"add a variant with a barcode",
     {{S::tap, "add-variant"},
      {S::type, "form-name", "48 tablets"},
      {S::type, "form-price", "0"},
      {S::type, "form-barcode", " 5000048 "},
      {S::press, "form-save"}},
     "POST",
     "products/p1/variants",
     R"({"name":"48 tablets","sku":null,"price":0,"barcodes":["5000048"]})"},
    {"edit an unnamed variant untouched",
     {{S::tap, "variant-edit-v2"}, {S::press, "form-save"}},
     "PATCH",
     "variants/v2",
     R"({"name":null,"sku":null,"price":450})"},
    {"switch off a variant whose state is missing",
     {{S::tap, "variant-switch-v2"}},
     "PATCH",
     "variants/v2",
     R"({"is_active":false})"},
    {"delete a variant",
     {{S::tap, "variant-delete-v2"}, {S::press, "confirm-yes"}},
     "DELETE",
     "variants/v2",
     ""},
    {"add an empty barcode",
     {{S::tap, "add-barcode-v2"}, {S::press, "form-save"}},
     "POST",
     "variants/v2/barcodes",
     R"({"generate":true})"},
    {"add a typed barcode",
     {{S::tap, "add-barcode-v1"}, {S::type, "form-code", " 5000002 "}, {S::press, "form-save"}},
     "POST",
     "variants/v1/barcodes",
     R"({"code":"5000002"})"},
    {"remove a barcode", {{S::tap, "barcode-bc-1-remove"}}, "DELETE", "barcodes/bc-1", ""},
    {"add a pack without a price",
     {{S::tap, "add-pack-v1"},
      {S::type, "form-name", "Tray"},
      {S::type, "form-quantity", " 2.50 "},
      {S::press, "form-save"}},
     "POST",
     "variants/v1/pack-sizes",
     R"({"name":"Tray","quantity":"2.5","price":null})"},
    {"add a pack with a price",
     {{S::tap, "add-pack-v1"},
      {S::type, "form-name", "Box"},
      {S::type, "form-quantity", "6"},
      {S::type, "form-price", "13.99"},
      {S::press, "form-save"}},
     "POST",
     "variants/v1/pack-sizes",
     R"({"name":"Box","quantity":"6","price":1399})"},
    {"remove a pack", {{S::tap, "pack-pk-1-remove"}}, "DELETE", "pack-sizes/pk-1", ""},
    {"set one level, clear another",
     {{S::tap, "reorder-v1"},
      {S::type, "form-loc-1|level", " 5 "},
      {S::type, "form-loc-2|level", ""},
      {S::press, "form-save"}},
     "PUT",
     "variants/v1/reorder-rules",
     R"({"rules":[{"location_id":"loc-1","reorder_level":"5","reorder_quantity":"0"}]})"},
    {"keep the level shown",
     {{S::tap, "reorder-v1"}, {S::press, "form-save"}},
     "PUT",
     "variants/v1/reorder-rules",
     R"({"rules":[{"location_id":"loc-2","reorder_level":"8","reorder_quantity":"20"}]})"},
    {"a quantity without a level",
     {{S::tap, "reorder-v2"}, {S::type, "form-loc-1|quantity", "12"}, {S::press, "form-save"}},
     "PUT",
     "variants/v2/reorder-rules",
     R"({"rules":[]})"},
};

INSTANTIATE_TEST_SUITE_P(Bodies, VariantWriteTest, testing::ValuesIn(writeCases), caseName);

TEST_F(VariantEditorTest, TheCardsShowTitlesPricesBarcodesPacksAndTheirButtons)
{
    openEditor();
    EXPECT_EQ(shownText(QStringLiteral("variant-title-v1")), QStringLiteral("24 tablets"));
    EXPECT_EQ(shownText(QStringLiteral("variant-title-v2")), QStringLiteral("Ibuprofen 200"));
    EXPECT_EQ(shownText(QStringLiteral("variant-sku-v1")), QStringLiteral("IBU-24"));
    EXPECT_TRUE(shownText(QStringLiteral("variant-price-v1")).contains(app::formattedAmount(2500)));
    EXPECT_TRUE(shownText(QStringLiteral("barcode-bc-1-label")).contains(u"5000001"));
    EXPECT_TRUE(shownText(QStringLiteral("pack-pk-1-label")).startsWith(u"Carton \u00D7 "));
    EXPECT_TRUE(shownOnTop(QStringLiteral("variant-delete-v1")));
    EXPECT_TRUE(shownOnTop(QStringLiteral("variant-delete-v2")));
    EXPECT_EQ(onTop(QStringLiteral("variant-switch-v1"))->toolTip(), l.accDeactivate());

    catalogue.products[0]["variants"].erase(1);
    catalogue.products[0]["variants"][0]["is_active"] = false;
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("add-barcode-v1"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(reloaded(before));
    EXPECT_FALSE(onTop(QStringLiteral("variant-delete-v1"))) << "a product keeps its one variant";
    EXPECT_EQ(onTop(QStringLiteral("variant-switch-v1"))->toolTip(), l.accActivate());
}

// A code the server sent without an id cannot be named to remove it: it shows without its
// remove mark, and the rest of the product opens and works.
TEST_F(VariantEditorTest, ABarcodeWithoutAnIdShowsWithoutItsRemoveMark)
{
    catalogue.products[0]["variants"][0]["barcodes"] = {{{"code", "5000009"}},
                                                        {{"id", "bc-1"}, {"code", "5000001"}}};
    openEditor();
    EXPECT_TRUE(shownText(QStringLiteral("barcode-unnamed-label")).contains(u"5000009"));
    EXPECT_FALSE(onTop(QStringLiteral("barcode-unnamed-remove")));
    EXPECT_TRUE(shownOnTop(QStringLiteral("barcode-bc-1-remove")));
    EXPECT_TRUE(shownOnTop(QStringLiteral("variant-title-v2")));
}

TEST_F(VariantEditorTest, TheReorderFormStartsFromTheLevelsOfEachLocation)
{
    openEditor();
    clickOnTop(QStringLiteral("reorder-v1"));
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-loc-1|level"))->text(), QString());
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-loc-2|level"))->text(), QStringLiteral("8"));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-loc-2|quantity"))->text(),
              QStringLiteral("20"));
}

// The rules sent replace the variant's own: a level at a location the form does not show (one
// past the pages of locations read) goes back as it was, not erased.
TEST_F(VariantEditorTest, TheReorderFormKeepsTheLevelsAtLocationsItDoesNotShow)
{
    catalogue.products[0]["variants"][0]["reorder_levels"].push_back(
        {{"location_id", "loc-far"}, {"reorder_level", "3"}, {"reorder_quantity", "6"}});
    openEditor();
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("reorder-v1"));
    ASSERT_TRUE(dialogOpen());
    EXPECT_FALSE(inDialog(QStringLiteral("form-loc-far|level")));
    typeInto(QStringLiteral("form-loc-1|level"), QStringLiteral("5"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(lastOf("PUT", QStringLiteral("variants/v1/reorder-rules")).jsonBody(),
              Json::parse(R"({"rules":[
                  {"location_id":"loc-1","reorder_level":"5","reorder_quantity":"0"},
                  {"location_id":"loc-2","reorder_level":"8","reorder_quantity":"20"},
                  {"location_id":"loc-far","reorder_level":"3","reorder_quantity":"6"}]})"));
}

TEST_F(VariantEditorTest,
       TheReorderFormOfLocationsCutShortSaysSoUnderItsFieldsAndOneReadToItsEndDoesNot)
{
    const QString note = QStringLiteral("first-page-note");
    openEditor();
    clickOnTop(QStringLiteral("reorder-v1"));
    ASSERT_TRUE(dialogOpen());
    EXPECT_FALSE(inDialog(note)) << "read to its end";
    press(QStringLiteral("form-cancel"));

    serveEndlessPages(server, QStringLiteral("locations"), [](int page) -> Json {
        return {{"id", "p-" + std::to_string(page)}, {"name", "Place"}};
    });
    openEditor();
    clickOnTop(QStringLiteral("reorder-v1"));
    ASSERT_TRUE(dialogOpen());
    EXPECT_TRUE(inDialog(QStringLiteral("form-p-%1|level").arg(app::ManagerApi::maxPages)));
    auto* shown = inDialog<app::ThemedText>(note);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), l.firstPageOnly(app::ManagerApi::maxPages));
    press(QStringLiteral("form-cancel"));
}

// In Arabic each card's title reads in its own direction on the page's side: "24 tablets" keeps
// its figure first, an Arabic name reads right to left. The reorder form names each place in a
// sentence of the language, the place a piece of its own.
TEST_F(VariantEditorTest, InArabicTitlesKeepTheirOwnDirectionAndPlacesArePiecesOfTheLabels)
{
    const auto arabic = rightToLeft();
    catalogue.products[0]["variants"][1]["name"] = "شراب للأطفال";
    openEditor();
    const std::pair<const char*, Qt::LayoutDirection> titles[] = {
        {"variant-title-v1", Qt::LeftToRight}, {"variant-title-v2", Qt::RightToLeft}};
    for (const auto& [key, direction] : titles) {
        SCOPED_TRACE(key);
        auto* title = onTop<app::ThemedText>(QString::fromLatin1(key));
        ASSERT_TRUE(title);
        EXPECT_TRUE(title->isRightToLeft()) << "the title stands where the page puts it";
        EXPECT_EQ(title->textDirection(), direction);
    }

    clickOnTop(QStringLiteral("reorder-v1"));
    ASSERT_TRUE(dialogOpen());
    QStringList captions;
    for (const auto* text :
         inDialog(QStringLiteral("form-loc-1|level-field"))->findChildren<app::ThemedText*>())
        captions << text->text();
    EXPECT_TRUE(captions.contains(l.catReorderAtPlace(
        {.place = app::nameIsolated(QStringLiteral("Main street")), .field = l.catReorderLevel()})))
        << captions.join(u'|').toStdString();
}

// A price that does not read is not sent as 0, nor as null: the form stays open with what was
// typed and says why.
TEST_F(VariantEditorTest, APriceThatDoesNotReadKeepsTheFormOpenAndSendsNothing)
{
    const struct {
        const char* name;
        const char* opens;
        const char* price;
    } forms[] = {
        {"new variant, letters", "add-variant", "abc"},
        {"new variant, empty", "add-variant", ""},
        {"changed variant, letters", "variant-edit-v1", "x12"},
        {"changed variant, emptied", "variant-edit-v1", ""},
        {"pack, letters", "add-pack-v1", "abc"},
    };
    openEditor();
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        clickOnTop(QString::fromLatin1(form.opens));
        ASSERT_TRUE(dialogOpen());
        typeInto(QStringLiteral("form-name"), QStringLiteral("Typed name"));
        if (*form.price)
            typeInto(QStringLiteral("form-price"), QString::fromLatin1(form.price));
        else
            inDialog<QLineEdit>(QStringLiteral("form-price"))->clear();
        press(QStringLiteral("form-save"));
        settle();
        ASSERT_TRUE(dialogOpen());
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-name"))->text(),
                  QStringLiteral("Typed name"));
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-price"))->text(),
                  QString::fromLatin1(form.price));
        auto* error = inDialog<app::ErrorText>(QStringLiteral("form-price-error"));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->text(), l.amountInvalid());
        topDialog()->reject();
        settle();
    }
    EXPECT_EQ(writes(), 0);
}

// The edit form is filled in the language's own money signs and read back the same way, so an
// untouched price goes back as it came (25,00 in French is 2500, not 250000).
TEST_F(VariantEditorTest, AnUntouchedPriceGoesBackAsItCameInEveryLanguage)
{
    const auto restore = core::MoneyFormat::current();
    for (const char* language : {"en", "fr", "es"}) {
        SCOPED_TRACE(language);
        core::MoneyFormat::useLocale(language);
        catalogue.products = Json::array({edited()});
        catalogue.products[0]["variants"][0]["price"] = 250075;
        openEditor();
        clickOnTop(QStringLiteral("variant-edit-v1"));
        ASSERT_TRUE(dialogOpen());
        const qsizetype before = loads();
        press(QStringLiteral("form-save"));
        ASSERT_TRUE(reloaded(before));
        EXPECT_EQ(lastOf("PATCH", QStringLiteral("variants/v1")).jsonBody()["price"], 250075);
    }
    core::MoneyFormat::replaceCurrent(restore);
}

// Mended: each dialog's write kept a raw pointer to the control that opened it, and another
// write pressed while the dialog was open reloaded the editor and deleted that control, which
// the write then used (a use after free under the sanitizers). Now the dialog is asked while
// the editor's one write holds every control: the other press sends nothing.
class VariantDialogTest : public VariantEditorTest,
                          public testing::WithParamInterface<WriteCase> {};

TEST_P(VariantDialogTest, AnotherWritePressedWhileTheDialogIsOpenSendsNothing)
{
    const WriteCase& write = GetParam();
    openEditor();
    run({write.steps.front()});
    ASSERT_TRUE(dialogOpen());
    pressAnotherWrite();
    const qsizetype before = loads();
    run({write.steps.begin() + 1, write.steps.end()});
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(countOf(write.method, QString::fromLatin1(write.path)), 1);
    EXPECT_EQ(writes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, VariantDialogTest,
                         testing::Values(writeCases[0], writeCases[2], writeCases[4], writeCases[6],
                                         writeCases[8], writeCases[12]),
                         caseName);

// While the switch's write runs the switch is held: pressing it again sends nothing more.
TEST_F(VariantEditorTest, AHeldSwitchIsDisabledAndSendsOnePatch)
{
    const FakeBusinessServer::Route route = server.route("PATCH", QStringLiteral("variants/v1"));
    server.on("PATCH", QStringLiteral("variants/v1"), [route](const RecordedRequest& request) {
        FakeAnswer answer = route(request);
        answer.held();
        return answer;
    });
    openEditor();
    clickOnTop(QStringLiteral("variant-switch-v1"));
    ASSERT_TRUE(waitFor([&] { return countOf("PATCH", QStringLiteral("variants/v1")) == 1; }));
    auto* held = onTop<QAbstractButton>(QStringLiteral("variant-switch-v1"));
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->isEnabled());
    held->click();
    settle();
    const qsizetype before = loads();
    ASSERT_EQ(server.releaseHeld(), 1);
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(countOf("PATCH", QStringLiteral("variants/v1")), 1);
    EXPECT_EQ(catalogue.products[0]["variants"][0]["is_active"], false);
}

// An id is one segment of the path whatever it holds: a "/" in it can reach no other endpoint.
TEST_F(VariantEditorTest, IdsTravelAsOneSegmentOfThePath)
{
    catalogue.products[0]["id"] = "p/1";
    catalogue.products[0]["variants"][1]["id"] = "v/2";
    QWidget* root = openRoot();
    ASSERT_TRUE(app::push(root, new app::ProductEditScreen(providers, "p/1")));
    ASSERT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::content); }));
    EXPECT_EQ(countOf("GET", QStringLiteral("products/p%2F1")), 1);
    clickOnTop(QStringLiteral("variant-switch-v/2"));
    ASSERT_TRUE(waitFor([&] { return countOf("PATCH", QStringLiteral("variants/v%2F2")) == 1; }));
    // The write's reload, not the content still shown before it started.
    ASSERT_TRUE(waitFor([&] {
        return countOf("GET", QStringLiteral("products/p%2F1")) == 2 &&
            loaderShows(app::ManagerLoaderBase::Shown::content);
    }));
    clickOnTop(QStringLiteral("product-approve"));
    ASSERT_TRUE(
        waitFor([&] { return countOf("POST", QStringLiteral("products/p%2F1/approve")) == 1; }));
    EXPECT_EQ(catalogue.products[0]["variants"][1]["is_active"], false);
}

} // namespace
} // namespace pos::test
