// Reading the catalogue, stock and ledger records from server objects: the defaults of lenient
// keys and the refusal of malformed ones.
#include "pos_app/manager/barcode_hit.h"
#include "pos_app/manager/ledger_account.h"
#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/place.h"
#include "pos_app/manager/product_info.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/transfer_info.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

using core::Decimal;

// Builds the smallest variant row the reader accepts, then lays extra over it. update() replaces a
// key that is already there and adds the others, so a case names just the keys it is about.
Json variant(Json extra = Json::object())
{
    // The price has a fraction on purpose: a price read as 199 shows that the fraction is cut off,
    // where rounding would give 200.
    Json row = {{"id", "v"}, {"price", 199.9}};
    row.update(extra);
    return row;
}

// Takes the variant's name as Json rather than as a text, so that a case can pass null, an empty
// text or a real name through the same row.
Json hit(Json variantName)
{
    return {{"code", "111"},
            {"variant",
             {{"id", "v"}, {"name", variantName}, {"product", {{"id", "p"}, {"name", "Tea"}}}}}};
}

TEST(CatalogueRecords, LenientKeysTakeTheirDefaults)
{
    struct Active {
        const char* name;
        // An empty optional leaves the key out of the row, while an optional that holds a Json
        // null writes the key with null. Both are tried, because a reader can easily handle one
        // and fail on the other.
        std::optional<Json> value; // none: the key is absent
        bool active;
    };
    // Only a real JSON false switches a record off. An absent key, a null and even the text "no"
    // leave it active.
    for (const auto& c : std::vector<Active>{{"absent", std::nullopt, true},
                                             {"null", nullptr, true},
                                             {"false", false, false},
                                             {"a text", "no", true}}) {
        SCOPED_TRACE(c.name);
        // An id and a name are enough for all three record types, so one row per case checks that
        // they share the same rule for is_active.
        Json row = {{"id", "1"}, {"name", "N"}};
        if (c.value)
            row["is_active"] = *c.value;
        EXPECT_EQ(app::ProductInfo::fromJson(row).isActive, c.active);
        EXPECT_EQ(app::Place::fromJson(row).isActive, c.active);
        EXPECT_EQ(app::LedgerAccount::fromJson(row).active, c.active);
    }

    const auto product = app::ProductInfo::fromJson({{"id", "p"}, {"name", "Tea"}});
    EXPECT_EQ(product.approvalStatus, "approved");
    EXPECT_TRUE(product.variants.empty());
    // A null type is read as though the key were absent and gives the default, not a refusal.
    EXPECT_EQ(app::Place::fromJson({{"id", "l"}, {"name", "Main"}, {"type", nullptr}}).type,
              "store");

    const auto bare = app::VariantInfo::fromJson(variant());
    EXPECT_EQ(bare.price, 199);
    EXPECT_FALSE(bare.name);
    EXPECT_TRUE(bare.barcodes.empty());
    // Stock has three states to keep apart: no value when the key is absent or is not a list, an
    // empty map for an empty list, and a filled map.
    EXPECT_FALSE(bare.stock);
    // An object keyed by location is not the list the reader expects. It is not refused but gives
    // no stock at all, unlike a list with a bad entry, which throws.
    EXPECT_FALSE(app::VariantInfo::fromJson(variant({{"stock", {{"loc-1", "2"}}}})).stock);
    EXPECT_EQ(app::VariantInfo::fromJson(variant({{"stock", Json::array()}})).stock,
              (std::map<std::string, Decimal>{}));

    // Location "a" comes twice and the quantities mix numbers with texts, so one row covers both
    // spellings and the handling of duplicates.
    const auto stocked = app::VariantInfo::fromJson(variant(
        {{"barcodes", {{{"code", "111"}}}},
         {"stock",
          {{{"location_id", "a"}, {"quantity", 2.5}},
           {{"location_id", "b"}, {"quantity", "1"}},
           {{"location_id", "a"}, {"quantity", "4.000"}}}},
         {"pack_sizes", {{{"id", "pk"}, {"name", "Box"}, {"quantity", 12}, {"price", 99.9}}}}}));
    EXPECT_EQ(stocked.barcodes, std::vector<std::string>{"111"});
    // The later entry for a location wins: "a" ends at 4.000, neither the first 2.5 nor the sum
    // 6.5.
    EXPECT_EQ(stocked.stock,
              (std::map<std::string, Decimal>{{"a", Decimal::parse("4.000")},
                                              {"b", Decimal::parse("1")}}));
    // The 2.5 in the row above was overwritten by the later entry, so a row with a single entry is
    // needed to see that a fractional number becomes an exact Decimal.
    EXPECT_EQ(app::VariantInfo::fromJson(
                  variant({{"stock", {{{"location_id", "a"}, {"quantity", 2.5}}}}}))
                  .stock->at("a"),
              Decimal::parse("2.5"));
    // A pack's price loses its fraction as a variant's does, 99.9 becoming 99, while its quantity
    // stays a Decimal.
    EXPECT_EQ(stocked.packSizes.at(0).price, 99);
    EXPECT_EQ(stocked.packSizes.at(0).quantity, Decimal::parse("12"));

    // The label joins product and variant with an en dash only when the variant has a name. Null
    // and an empty text both leave the product's name alone, with no dangling dash.
    EXPECT_EQ(app::BarcodeHit::fromJson(hit(nullptr)).label(), "Tea");
    EXPECT_EQ(app::BarcodeHit::fromJson(hit("")).label(), "Tea");
    EXPECT_EQ(app::BarcodeHit::fromJson(hit("Green")).label(), "Tea \u2013 Green");
    Json packHit = hit("Green");
    // The pack inside a barcode hit needs no id, whereas PackInfo refuses a pack without one. Its
    // quantity is required in both.
    packHit["pack_size"] = {{"name", "Box of 12"}, {"quantity", "12"}};
    EXPECT_EQ(app::BarcodeHit::fromJson(packHit).packQuantity, Decimal::parse("12"));
    EXPECT_FALSE(app::BarcodeHit::fromJson(hit("Green")).packQuantity);

    // The number is sent as a JSON number and the item has no label, so the reading has to turn 17
    // into the text "17" and the missing label into an empty text.
    const Json transfer = {{"id", "t"},
                           {"number", 17},
                           {"from_location_id", "a"},
                           {"to_location_id", "b"},
                           {"status", "draft"},
                           {"items", {{{"variant_id", "v"}, {"quantity", 2.5}}}}};
    const auto read = app::TransferInfo::fromJson(transfer);
    EXPECT_EQ(read.number, "17");
    EXPECT_EQ(read.items.at(0).label, "");
    EXPECT_EQ(read.items.at(0).quantity, Decimal::parse("2.5"));
    Json unnumbered = transfer;
    unnumbered.erase("number");
    EXPECT_EQ(app::TransferInfo::fromJson(unnumbered).number, "null");

    // The rate is kept as text, so 7.5 comes back as "7.5". A null rate gives no value rather than
    // an empty text or a zero.
    EXPECT_EQ(app::NamedEntry::fromJson({{"id", "t"}, {"name", "VAT"}, {"rate", 7.5}}).rate, "7.5");
    EXPECT_FALSE(app::NamedEntry::fromJson({{"id", "c"}, {"name", "Tea"}, {"rate", nullptr}}).rate);

    // This account has neither name nor code and is still read. Its balance drops the fraction,
    // 1250.9 becoming 1250, and its subtype "bank" makes it a money account.
    const auto bank = app::LedgerAccount::fromJson(
        {{"id", "a"}, {"is_active", nullptr}, {"balance", 1250.9}, {"subtype", "bank"}});
    EXPECT_TRUE(bank.active);
    EXPECT_EQ(bank.balance, 1250);
    EXPECT_TRUE(bank.isMoney());
    EXPECT_FALSE(bank.systemKey);
    EXPECT_EQ(bank.code, "");
    // A missing balance counts as 0 here, while a balance of the wrong type is refused in the
    // malformed cases below.
    const auto plain = app::LedgerAccount::fromJson({{"id", "b"}, {"subtype", "tax"}});
    EXPECT_FALSE(plain.isMoney());
    EXPECT_EQ(plain.balance, 0);
}

TEST(CatalogueRecords, APageTellsWhetherMoreFollow)
{
    // Page 1 of 2.7 has more to follow: a last page with a fraction is accepted, not refused.
    const auto page = app::ResultPage<app::Place>::fromJson(
        {{"data", {{{"id", "l"}, {"name", "Main"}}}},
         {"meta", {{"current_page", 1}, {"last_page", 2.7}}}});
    EXPECT_TRUE(page.hasMore);
    EXPECT_EQ(page.items.at(0).name, "Main");
    // Without a last_page there is nothing to say that more follows, so the answer is no and a
    // loop over pages ends. The data key is missing here too and is not an error.
    EXPECT_FALSE(app::ResultPage<app::Place>::fromJson({{"meta", {{"current_page", 2}}}}).hasMore);
    EXPECT_TRUE(app::ResultPage<app::Place>::fromJson({{"data", nullptr}}).items.empty());
}

TEST(CatalogueRecords, MalformedObjectsAreRefused)
{
    // Each reading is wrapped in a function so that it runs inside EXPECT_THROW, under the trace
    // that names its case, and not while the table is being built.
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    Json noPackQuantity = hit("Green");
    noPackQuantity["pack_size"] = {{"name", "Box"}};
    // A required key that is absent and a value of the wrong JSON type both end in TypeError.
    // Numbers and texts are not swapped freely: a price or balance sent as text is refused, though
    // a quantity may be either.
    const std::vector<Case> typeErrors{
        {"product without id",
         [] {
             app::ProductInfo::fromJson({{"name", "Tea"}});
         }},
        {"variant price a text",
         [] {
             app::VariantInfo::fromJson({{"id", "v"}, {"price", "1"}});
         }},
        {"variant not an object",
         [] {
             app::ProductInfo::fromJson({{"id", "p"}, {"name", "Tea"}, {"variants", {1}}});
         }},
        {"barcode without code",
         [] {
             app::VariantInfo::fromJson(variant({{"barcodes", {Json::object()}}}));
         }},
        {"stock entry without location",
         [] {
             app::VariantInfo::fromJson(variant({{"stock", {{{"quantity", "1"}}}}}));
         }},
        {"pack without id",
         [] {
             app::PackInfo::fromJson({{"name", "Box"}, {"quantity", "12"}});
         }},
        {"hit without product",
         [] {
             app::BarcodeHit::fromJson({{"code", "1"}, {"variant", {{"id", "v"}}}});
         }},
        {"hit pack a text",
         [] {
             Json row = hit("x");
             row["pack_size"] = "box";
             app::BarcodeHit::fromJson(row);
         }},
        {"place name null",
         [] {
             app::Place::fromJson({{"id", "l"}, {"name", nullptr}});
         }},
        {"transfer without status",
         [] {
             app::TransferInfo::fromJson(
                 {{"id", "t"}, {"from_location_id", "a"}, {"to_location_id", "b"}});
         }},
        {"transfer item without variant",
         [] {
             app::TransferInfo::fromJson({{"id", "t"},
                                          {"from_location_id", "a"},
                                          {"to_location_id", "b"},
                                          {"status", "draft"},
                                          {"items", {{{"quantity", "1"}}}}});
         }},
        {"entry id a number",
         [] {
             // An id has to be a text already. It is not converted as a transfer's number is,
             // where 17 becomes "17".
             app::NamedEntry::fromJson({{"id", 3}, {"name", "Tea"}});
         }},
        {"account code a number",
         [] {
             app::LedgerAccount::fromJson({{"id", "a"}, {"code", 1010}});
         }},
        {"account balance a text",
         [] {
             app::LedgerAccount::fromJson({{"id", "a"}, {"balance", "9"}});
         }},
        {"a row that is not an object",
         [] {
             // The page itself is well formed and its single row is a text, so the refusal has to
             // come from reading the row.
             app::ResultPage<app::Place>::fromJson({{"data", {"l"}}});
         }},
    };
    for (const auto& c : typeErrors) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(), core::TypeError);
    }
    // Quantities fail differently: one that is missing or is not a number in words is a
    // FormatError, not a TypeError. Code that catches only one of the two would let the other
    // through.
    const std::vector<Case> formatErrors{
        {"pack without quantity",
         [] {
             app::PackInfo::fromJson({{"id", "pk"}, {"name", "Box"}});
         }},
        {"hit pack without quantity", [&] { app::BarcodeHit::fromJson(noPackQuantity); }},
        {"stock quantity a word",
         [] {
             app::VariantInfo::fromJson(
                 variant({{"stock", {{{"location_id", "a"}, {"quantity", "two"}}}}}));
         }},
    };
    for (const auto& c : formatErrors) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(), core::FormatError);
    }
}

} // namespace
} // namespace pos::test
