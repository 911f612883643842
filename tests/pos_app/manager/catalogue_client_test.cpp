// The catalogue's typed calls and the POS and receipt settings against the fakes on loopback:
// what each write sends, in the server's key order and with one-segment ids, what the records
// make of what the server sends, and of a hostile answer.
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/settings_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_product_editor.h"
#include "tests/support/fake_settings.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

namespace catalogue_api = app::catalogue_api;
namespace settings_api = app::settings_api;
using app::CatalogueList;

// Sets up a fake back office whose records put the typed calls to the test. Ids such as "u/1",
// "p/1" and "v/1" contain a slash, so each path built from them has to encode it to stay one
// segment. The catalogue, its lists, the product editor and the settings are separate fakes that
// answer on one server and share one catalogue, so a test can call any of the clients without
// further setup.
class CatalogueClientTest : public SignedInManager {
protected:
    CatalogueClientTest()
    {
        catalogue.categories = {{{"id", "cat-1"}, {"name", "Pain relief"}}};
        // The rate is a JSON number, which the client is expected to hand out as the text "16.5".
        catalogue.taxes = {{{"id", "tax-1"}, {"name", "VAT"}, {"rate", 16.5}}};
        // The second unit has no name and a null short name, to show that an incomplete entry does
        // not spoil the list.
        lists.units = {{{"id", "u/1"}, {"name", "Each"}, {"short_name", "ea"}},
                       {{"id", "u-2"}, {"short_name", nullptr}}};
        catalogue.products = {
            {{"id", "p/1"}, {"name", "Tea"}, {"variants", {{{"id", "v/1"}, {"price", 250}}}}}};
    }

    // Must stay ahead of the other three fakes: members are initialised in the order they are
    // declared, and each of those takes the catalogue.
    FakeCatalogue catalogue{server, backOffice};
    FakeCatalogLists lists{server, backOffice, catalogue};
    FakeProductEditor editor{server, backOffice, catalogue};
    FakeSettings settings{server, backOffice, catalogue};
};

// The expected texts fix the method, the encoded path, the query and the exact body, key order
// included. An id is encoded only in the path; inside a body "cat/1" and "loc/1" stay as they are.
TEST_F(CatalogueClientTest, EachWriteSendsItsBodyInTheServersOrderAndItsIdsAsOneSegment)
{
    // One set of fields serves three lists, and each list sends only what it knows: categories the
    // name, units the name and short name, taxes the name and rate.
    const catalogue_api::EntryFields fields{"Drops", "", "8.5"};
    // Where the fake holds no such variant, what was sent is what counts.
    const auto tried = [](QCoro::Task<> write) {
        // Only the API's own refusal is swallowed. Any other exception, such as a TypeError from
        // reading the answer, still fails the test.
        try {
            awaitTask(std::move(write));
        } catch (const app::ApiException&) {
        }
    };
    const std::vector<RequestCase> cases{
        {"a category: its name alone",
         [&] { awaitTask(catalogue_api::addEntry(api, CatalogueList::categories, fields)); },
         R"(POST categories? {"name":"Drops"})"},
        {"a unit: a short name left empty is null",
         [&] { awaitTask(catalogue_api::editEntry(api, CatalogueList::units, "u/1", fields)); },
         R"(PATCH units/u%2F1? {"name":"Drops","short_name":null})"},
        {"a tax: the rate as typed",
         [&] { awaitTask(catalogue_api::addEntry(api, CatalogueList::taxes, fields)); },
         R"(POST taxes? {"name":"Drops","rate":"8.5"})"},
        {"an entry deleted",
         [&] { awaitTask(catalogue_api::deleteEntry(api, CatalogueList::units, "u-2")); },
         "DELETE units/u-2? "},
        {"a product rejected with its reason",
         [&] { awaitTask(catalogue_api::rejectProduct(api, "p/1", "Duplicate")); },
         R"(POST products/p%2F1/reject? {"reason":"Duplicate"})"},
        {"a product approved", [&] { awaitTask(catalogue_api::approveProduct(api, "p/1")); },
         "POST products/p%2F1/approve? "},
        {"a product's details: the texts trimmed, a blank description null, ids or null",
         [&] {
             // The whole set of details is sent each time, with null for a brand or tax that is
             // not chosen, so the server can tell "none" from a field left out.
             awaitTask(catalogue_api::saveProductDetails(api, "p/1",
                                                         {.name = " Tea ",
                                                          .description = "  ",
                                                          .categoryId = "cat/1",
                                                          .brandId = std::nullopt,
                                                          .unitId = "u-2",
                                                          .taxId = std::nullopt,
                                                          .taxInclusive = false,
                                                          .active = true}));
         },
         R"(PATCH products/p%2F1? {"name":"Tea","description":null,"category_id":"cat/1",)"
         R"("brand_id":null,"unit_id":"u-2","tax_id":null,"tax_inclusive":false,"is_active":true})"},
        {"a variant switched off",
         [&] { awaitTask(catalogue_api::setVariantActive(api, "v/1", false)); },
         R"(PATCH variants/v%2F1? {"is_active":false})"},
        {"a variant added: none is null, the barcode a list of one",
         [&] {
             // A missing name is sent as null, whereas the barcode, given here as one text, is
             // wrapped in a list.
             tried(catalogue_api::addVariant(api, "p/1", {std::nullopt, "S-1", 450, "5001"}));
         },
         R"(POST products/p%2F1/variants? {"name":null,"sku":"S-1","price":450,"barcodes":["5001"]})"},
        {"a variant edited: no barcodes key without a barcode",
         [&] {
             // A price of 0 is a real price and is sent as 0, and the absent sku becomes null.
             // Without a barcode the key is left out altogether, so the edit says nothing about
             // the barcodes the variant has.
             tried(catalogue_api::editVariant(api, "v/1", {"Large", std::nullopt, 0, {}}));
         },
         R"(PATCH variants/v%2F1? {"name":"Large","sku":null,"price":0})"},
        {"a barcode given", [&] { tried(catalogue_api::addBarcode(api, "v/1", "5002")); },
         R"(POST variants/v%2F1/barcodes? {"code":"5002"})"},
        {"a barcode the server makes",
         [&] { tried(catalogue_api::addBarcode(api, "v/1", std::nullopt)); },
         R"(POST variants/v%2F1/barcodes? {"generate":true})"},
        {"a pack added under its variant, a price left empty null",
         [&] {
             // The quantity travels as the text typed, "12.5", and so passes through no
             // floating-point number on its way.
             tried(catalogue_api::addPack(api, "v/1", {"Box", "12.5", std::nullopt}));
         },
         R"(POST variants/v%2F1/pack-sizes? {"name":"Box","quantity":"12.5","price":null})"},
        {"reorder rules put whole, in the order given",
         [&] {
             // The order given is kept, loc-2 before loc/1, and levels and quantities go out as
             // texts. The call replaces the whole set, which is why the next case sends an empty
             // list and does not skip the request.
             tried(catalogue_api::setReorderRules(api, "v/1",
                                                  {{"loc-2", "8", "20"}, {"loc/1", "0.5", "0"}}));
         },
         R"(PUT variants/v%2F1/reorder-rules? {"rules":[)"
         R"({"location_id":"loc-2","reorder_level":"8","reorder_quantity":"20"},)"
         R"({"location_id":"loc/1","reorder_level":"0.5","reorder_quantity":"0"}]})"},
        {"no reorder rules at all", [&] { tried(catalogue_api::setReorderRules(api, "v/1", {})); },
         R"(PUT variants/v%2F1/reorder-rules? {"rules":[]})"},
        {"a receipt template: blanks null, the width as its name",
         [&] {
             // The fake business may hold no template of that width: what was sent counts.
             try {
                 // The tax number is not set here and goes out as null, as does the blank footer,
                 // while the header is trimmed to "Corner".
                 awaitTask(settings_api::saveReceiptTemplate(
                     api,
                     {.paperWidth = "80", .header = " Corner ", .footer = "  ", .showLogo = true}));
             } catch (const app::ApiException&) {
             }
         },
         R"(PUT receipt-templates? {"paper_width":"80","header":"Corner","footer":null,"tax_number":null,"show_logo":true})"},
    };
    expectRequests(cases);
}

// Read through both calls, the one for the list screens and the one for the forms, an entry must
// come out the same. A missing text is handled by its field: the name becomes empty, the short
// name becomes none.
TEST_F(CatalogueClientTest, ListEntriesReadTheirTextsInTheirTextFormAndTheFormsReadThemAlike)
{
    const auto units = awaitTask(catalogue_api::entries(api, CatalogueList::units));
    ASSERT_EQ(units.items.size(), 2u);
    EXPECT_EQ(units.items[0].shortName, "ea");
    EXPECT_FALSE(units.items[1].shortName) << "null is none";
    EXPECT_EQ(units.items[1].name, "") << "a nameless entry is still listed";
    EXPECT_FALSE(units.cutShort);
    const auto taxes = awaitTask(catalogue_api::entries(api, CatalogueList::taxes));
    ASSERT_EQ(taxes.items.size(), 1u);
    EXPECT_EQ(taxes.items[0].rate, "16.5") << "a number read as its text";
    // The new product's form reads the same list through the same reader.
    ASSERT_EQ(
        awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::taxes)).items.size(),
        1u);
    EXPECT_EQ(
        awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::taxes)).items[0].rate,
        "16.5");
    EXPECT_EQ(awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::categories))
                  .items[0]
                  .name,
              "Pain relief");
}

// An import job is read from the "data" object of an answer. One that is still running must have
// an id, since without it the client could not ask for its progress; a completed one is accepted
// without, as the first job here shows.
TEST_F(CatalogueClientTest, AnImportJobReadsItsCountsAndRefusesWhatItCannotFollow)
{
    // Wraps the record in the "data" envelope, so the cases below need to state only the job
    // itself.
    const auto job = [](const Json& data) { return app::ImportJob::fromAnswer({{"data", data}}); };
    // The counts become texts, 120 as "120" and null as "0". Each error becomes a pair of the row,
    // also as text, and its message.
    const app::ImportJob done = job({{"status", "completed"},
                                     {"imported_rows", 120},
                                     {"failed_rows", nullptr},
                                     {"errors", {{{"row", 14}, {"message", "No price."}}}}});
    EXPECT_FALSE(done.running());
    EXPECT_EQ(done.imported, "120");
    EXPECT_EQ(done.refused, "0") << "null counts as none refused";
    ASSERT_EQ(done.errors.size(), 1u);
    EXPECT_EQ(done.errors[0].first, "14");
    EXPECT_EQ(done.errors[0].second, "No price.");
    // The status "pending" counts as running, and this job has the id it needs for that.
    EXPECT_TRUE(job({{"id", "j-1"}, {"status", "pending"}}).running());

    // Each answer is wrong in one way: a missing id, a wrong type for the errors, for one error or
    // for the data, or no object at the top.
    const struct {
        const char* name;
        Json answer;
    } refused[] = {
        {"a running job without an id", {{"data", {{"status", "processing"}}}}},
        {"errors that are no list", {{"data", {{"status", "completed"}, {"errors", "many"}}}}},
        {"an error that is no object",
         {{"data", {{"status", "completed"}, {"errors", Json::array({7})}}}}},
        {"data a text", {{"data", "job"}}},
        {"no object at all", Json::array()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A wrong shape has to throw and not yield a half-filled job, which a caller could mistake
        // for a finished import.
        EXPECT_THROW(app::ImportJob::fromAnswer(c.answer), core::TypeError);
    }
}

// Widths and texts are read leniently: the number 58 becomes "58" and a null footer becomes empty.
// The logo switch is strict, so the text "yes" leaves it off.
TEST_F(CatalogueClientTest, ReceiptTemplatesReadByTheirWidthAndAWidthlessOneFailsTheRead)
{
    server.fault(FakeAnswer::json(200,
                                  {{"data",
                                    {{{"paper_width", 58},
                                      {"header", "Corner"},
                                      {"footer", nullptr},
                                      {"show_logo", "yes"}}}}}),
                 QStringLiteral("receipt-templates"), 1);
    const auto templates = awaitTask(settings_api::receiptTemplates(api));
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0].paperWidth, "58");
    EXPECT_EQ(templates[0].header, "Corner");
    EXPECT_EQ(templates[0].footer, "");
    EXPECT_FALSE(templates[0].showLogo) << "only true is true";
}

// Every call is tried with a set of awkward answers built around one plain record of its kind,
// lists and a single import job alike.
TEST_F(CatalogueClientTest, HostileAnswersReadOrFailPlainly)
{
    expectHostileAnswersHeld(server, QStringLiteral("units"),
                             hostileListAnswers({{"id", "u-1"}, {"name", "Each"}}),
                             [&] { awaitTask(catalogue_api::entries(api, CatalogueList::units)); });
    expectHostileAnswersHeld(
        server, QStringLiteral("receipt-templates"),
        hostileListAnswers({{"paper_width", "80"}, {"header", "Corner"}}, false),
        [&] { awaitTask(settings_api::receiptTemplates(api)); });
    expectHostileAnswersHeld(
        server, QStringLiteral("products"),
        hostileListAnswers({{"id", "p-1"}, {"name", "Tea"}, {"variants", Json::array()}}),
        [&] { awaitTask(catalogue_api::products(api, "")); });
    expectHostileAnswersHeld(server, QStringLiteral("imports/j-1"),
                             hostileRecordAnswers({{"id", "j-1"}, {"status", "done"}}, "status"),
                             [&] { awaitTask(catalogue_api::importJob(api, "j-1")); });
    // A template is told from the others by its width, so one without it fails the whole read with
    // a TypeError. That is stricter than the unit list, where an entry without a name is still
    // shown.
    server.fault(FakeAnswer::json(200, {{"data", {{{"header", "No width"}}}}}),
                 QStringLiteral("receipt-templates"), 1);
    EXPECT_THROW(awaitTask(settings_api::receiptTemplates(api)), core::TypeError);
}

} // namespace
} // namespace pos::test
