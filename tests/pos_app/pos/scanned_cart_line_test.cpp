// A scan read in one job against the two jobs a scan took before it (the barcode's look-up, then
// the pharmacy rules' batch choice), on a real encrypted file: the same line, the same batches in
// the same order and the same refusals, for every branch of either.
#include "pos_app/pos/scanned_cart_line.h"

#include "pos_app/pos/catalog.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/rule_violation.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/pharmacy_sample.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pos::app {
namespace {

namespace t = pos::test;
using namespace std::chrono_literals;

using t::pharmacy_sample::catalogData;
using t::pharmacy_sample::denylistData;
using t::pharmacy_sample::serverNow;
using t::pharmacy_sample::uid;

// Turns catalogue rows into the JSON array writeCatalogRows takes. The pack is expanded in
// argument order, so the rows keep the order in which they are written here.
template <class... Rows>
Json page(const Rows&... rows)
{
    return Json::array({rows.toJson()...});
}

// Every case starts from the sample, and from a tax rate that reads.
void storePharmacyValues(SqliteConnection& c)
{
    // This runs again before every case of the table test, so it has to undo whatever an earlier
    // case changed. The sample goes in first, then the two values that single cases spoil are put
    // right.
    t::pharmacy_sample::storeSample(c);
    // The suspect clock case stores this value. Left in place, it would have the medicines of the
    // cases after it refused as pharmacy_clock_untrusted.
    t::removeDeviceValue(c, "clock_suspect");
    // Undoes the rate 'abc' of the tax case. It changes an existing row, so seedCatalog has to
    // have written 'vat' first.
    c.exec("UPDATE taxes SET rate = '16' WHERE id = 'vat'");
}

// Writes one product for each branch of the look-up and of the pharmacy rules. The medicines'
// variants take their ids from uid(), as the pharmacy sample's batches do; soap and candle have
// plain ids and come out as no medicine.
void seedCatalog(SqliteConnection& c)
{
    t::writeCatalogRows(c, "taxes", page(t::TaxRow{"vat", "VAT", "16"}));
    // Draft and Gone are barred by the product alone: their variants below are given no state of
    // their own, so a look-up that checked just the variant would sell them.
    t::writeCatalogRows(
        c, "products",
        page(t::ProductRow{.id = "p-soap", .name = "Soap", .taxId = "vat"},
             t::ProductRow{.id = "p-amox", .name = "Amoxicillin 250mg"},
             t::ProductRow{.id = "p-para", .name = "Paracetamol"},
             t::ProductRow{.id = "p-morph", .name = "Morphine"},
             t::ProductRow{.id = "p-insul", .name = "Insulin"},
             t::ProductRow{.id = "p-rare", .name = "Rare remedy"},
             t::ProductRow{.id = "p-clav", .name = "Clavulanate"},
             t::ProductRow{.id = "p-candle", .name = "Candle"},
             t::ProductRow{.id = "p-draft", .name = "Draft", .approvalStatus = "pending"},
             t::ProductRow{.id = "p-gone", .name = "Gone", .isActive = false}));
    // The reverse of Draft and Gone: v-soap-old is inactive under a product that still sells.
    t::writeCatalogRows(
        c, "variants",
        page(t::VariantRow{.id = "v-soap", .productId = "p-soap", .price = 250},
             t::VariantRow{
                 .id = "v-soap-old", .productId = "p-soap", .name = "Old", .isActive = false},
             t::VariantRow{.id = uid("amox"), .productId = "p-amox", .price = 450},
             t::VariantRow{.id = uid("para"), .productId = "p-para"},
             t::VariantRow{.id = uid("morph"), .productId = "p-morph"},
             t::VariantRow{.id = uid("insul"), .productId = "p-insul"},
             t::VariantRow{.id = uid("rare"), .productId = "p-rare"},
             t::VariantRow{.id = uid("clav"), .productId = "p-clav"},
             t::VariantRow{.id = "v-candle", .productId = "p-candle", .price = 90},
             t::VariantRow{.id = "v-draft", .productId = "p-draft"},
             t::VariantRow{.id = "v-gone", .productId = "p-gone"}));
    // The loose box is given no price, and its barcode must then find no line rather than a line
    // at zero.
    t::writeCatalogRows(c, "pack_sizes",
                        page(t::PackSizeRow{"k-soap-6", "v-soap", "Box of 6", "6", 1400},
                             t::PackSizeRow{"k-soap-free", "v-soap", "Loose box", "24"},
                             t::PackSizeRow{"k-amox-10", uid("amox"), "Strip of 10", "10", 4000}));
    // Two rows are wrong on purpose. b-soap-other joins the soap variant to a pack of amoxicillin,
    // and DUP stands on two barcodes of different variants, which makes the look-up throw.
    t::writeCatalogRows(
        c, "barcodes",
        page(t::BarcodeRow{"b-soap", "v-soap", "5000000000011"},
             t::BarcodeRow{"b-soap-6", "v-soap", "15000000000018", "k-soap-6"},
             t::BarcodeRow{"b-soap-free", "v-soap", "25000000000015", "k-soap-free"},
             t::BarcodeRow{"b-soap-other", "v-soap", "35000000000012", "k-amox-10"},
             t::BarcodeRow{"b-soap-old", "v-soap-old", "OLD"},
             t::BarcodeRow{"b-amox", uid("amox"), "AMOX"},
             t::BarcodeRow{"b-amox-10", uid("amox"), "AMOX10", "k-amox-10"},
             t::BarcodeRow{"b-para", uid("para"), "PARA"},
             t::BarcodeRow{"b-morph", uid("morph"), "MORPH"},
             t::BarcodeRow{"b-insul", uid("insul"), "INSUL"},
             t::BarcodeRow{"b-rare", uid("rare"), "RARE"},
             t::BarcodeRow{"b-clav", uid("clav"), "CLAV"},
             t::BarcodeRow{"b-candle", "v-candle", "CANDLE"},
             t::BarcodeRow{"b-draft", "v-draft", "DRAFT"},
             t::BarcodeRow{"b-gone", "v-gone", "GONE"}, t::BarcodeRow{"b-dup-1", "v-soap", "DUP"},
             t::BarcodeRow{"b-dup-2", uid("para"), "DUP"}));
    // The candle has a stock row of zero and is still sold. The medicines have no row here at all,
    // and their lines are found too.
    t::writeCatalogRows(c, "stock_levels",
                        page(t::StockRow{"v-soap", "12.500"}, t::StockRow{"v-candle", "0.000"}));
}

// Everything a scan answers, written out, so that two answers compare field by field.
std::string described(const ScannedCartLine& scanned)
{
    // Without a line there is nothing further to compare, and the fields below could not be read.
    if (!scanned.line)
        return "no line";
    const core::CartItem::Fields& f = scanned.line->fields();
    // Values that may be absent are spelled out as "unit" or "none", so a missing pack, factor or
    // tax shows up as a difference in the text.
    std::string text = f.variantId + " " + f.packSizeId.value_or("unit") + " \"" + f.productName +
        "\" " + f.quantity.toString() + " x " + std::to_string(f.unitPrice) + " factor " +
        (f.packFactor ? f.packFactor->toString() : "none") + " tax " + f.taxId.value_or("none") +
        " " + f.taxRate.toString() + (f.taxInclusive ? " inclusive" : " exclusive");
    if (scanned.refusal)
        text += "; refused: " + *scanned.refusal;
    // Three states read differently here: no choice adds nothing, a choice without a profile adds
    // "; no medicine", and a medicine adds its class. This is how a choice left to the add is told
    // from a product the rules do not touch.
    if (scanned.choice) {
        text += scanned.choice->profile ? "; medicine " + scanned.choice->profile->productClass
                                        : "; no medicine";
        // The batches are written in the order given, so the same batches in another order make
        // the texts differ.
        for (const LotOption& option : scanned.choice->lots)
            text += " " + option.id + "/" + option.lotNumber + "/" + option.available.toString();
    }
    return text;
}

// Holds one seeded file and one anchored clock, and offers the older way of reading as byTwoJobs,
// the yardstick for readScannedCartLine. withChoice is the second of those two jobs, kept apart so
// that a test can also finish a scan that came back without its choice.
class ScannedCartLineTest : public t::DatabaseTest {
protected:
    ScannedCartLineTest()
    {
        // A time taken straight from the device would be 3'600'000 ms behind serverNow, so code
        // that skipped the anchor would work with another hour.
        clocks.wallMs = serverNow - 3'600'000; // the device's own clock is an hour off
        // The anchor gives this clock a time to reckon from. A TrustedClock built later on the
        // same file has not loaded it yet, and the notLoaded cases rest on that difference.
        t::awaitTask(clock.anchor(serverNow));
        write([](SqliteConnection& c) {
            // The catalogue goes first because storePharmacyValues updates the tax row written
            // here.
            seedCatalog(c);
            storePharmacyValues(c);
        });
    }

    // The two jobs of before: the barcode's look-up, then for its line the batch choice.
    ScannedCartLine byTwoJobs(const std::string& code, TrustedClock& withClock)
    {
        ScannedCartLine scanned{.line = t::awaitTask(Catalog(db()).byBarcode(code))};
        // The choice is asked by the line's variant, so a code that finds nothing ends here with
        // neither choice nor refusal.
        if (scanned.line)
            scanned = withChoice(std::move(scanned), withClock);
        return scanned;
    }
    // The choice asked in a job of its own, as adding a line does when the scan has none.
    ScannedCartLine withChoice(ScannedCartLine scanned, TrustedClock& withClock)
    {
        // The caller must pass a scan that has a line; it is read without a check below.
        PharmacyGuard guard(db(), withClock);
        // Just a rule's refusal becomes part of the answer. Other exceptions go on to the caller,
        // and WhatFailedEitherJobFailsTheScan needs that for the list that does not read.
        try {
            scanned.choice = t::awaitTask(guard.choiceFor(scanned.line->variantId()));
        } catch (const core::RuleViolation& refused) {
            // When choiceFor throws, the assignment above has not happened, so a refused scan
            // carries a code and no choice.
            scanned.refusal = refused.code();
        }
        return scanned;
    }

    // Declared before the clock, since members are initialised in this order and the clock's
    // initialiser calls wall() and stopwatch() on it.
    t::FakeClocks clocks;
    TrustedClock clock{db(), clocks.wall(), clocks.stopwatch()};
};

// What a cashier sees of a scan: the line's name, then a refusal or the medicine's class and its
// batches first to expire first; "" for no line.
std::string summary(const ScannedCartLine& scanned)
{
    if (!scanned.line)
        return "";
    std::string text = scanned.line->productName();
    // The refusal is written after the name because a refused medicine still has its line:
    // morphine reads "Morphine: refused class_not_sellable".
    if (scanned.refusal)
        text += ": refused " + *scanned.refusal;
    // A choice without a profile adds nothing, so soap reads "Soap" with or without a choice.
    // described() is the one that tells those two apart.
    if (scanned.choice && scanned.choice->profile) {
        text += ": " + scanned.choice->profile->productClass;
        for (const LotOption& option : scanned.choice->lots)
            text += " " + option.lotNumber;
    }
    return text;
}

// For cases that use the sample as it is. The loop calls setUp without a check, and an empty
// std::function would throw there.
void noChange(SqliteConnection&)
{
}

// Each case is read both ways and compared twice. described() shows that the two ways agree, and
// summary() checks them against a fixed answer, since two readings that are wrong alike would
// still agree.
TEST_F(ScannedCartLineTest, OneJobAnswersAsTheTwoJobsDid)
{
    // reckonedAhead uses the fixture's anchored clock; notLoaded uses one built for the case,
    // which has no time to reckon with before it reads the file.
    enum class Clock { reckonedAhead, notLoaded };
    const struct {
        const char* what;
        // A std::string with its length, because one code has a NUL inside: 5 digits, the NUL and
        // 8 digits make 14 bytes. That literal is split after \0, as the zeros after it would
        // otherwise be read as part of the octal escape.
        std::string code;
        std::function<void(SqliteConnection&)> setUp;
        // Batches stand in the order they are offered, so "Z9 A9 B2" is an expected order and not
        // a sorted list of names.
        std::string seen; // summary()
        Clock clock;
        // True where the one job should return a line with neither choice nor refusal. With the
        // pharmacy switched off no time is needed, so even a clock not loaded gives a choice.
        bool choiceLeftToTheAdd;
    } cases[] = {
        {"a unit's barcode, blanks around it", " 5000000000011\t", noChange, "Soap",
         Clock::reckonedAhead, false},
        {"a pack's barcode", "15000000000018", noChange, "Soap (Box of 6)", Clock::reckonedAhead,
         false},
        {"a pack without a price", "25000000000015", noChange, "", Clock::reckonedAhead, false},
        {"a pack of another variant", "35000000000012", noChange, "", Clock::reckonedAhead, false},
        {"an inactive variant", "OLD", noChange, "", Clock::reckonedAhead, false},
        {"a product not approved", "DRAFT", noChange, "", Clock::reckonedAhead, false},
        {"an inactive product", "GONE", noChange, "", Clock::reckonedAhead, false},
        {"a code no barcode carries", "5000000000012", noChange, "", Clock::reckonedAhead, false},
        {"an empty code", "", noChange, "", Clock::reckonedAhead, false},
        {"bytes that are not UTF-8", "\xff\xfe\x80", noChange, "", Clock::reckonedAhead, false},
        {"a NUL inside the code",
         std::string("50000\0"
                     "00000011",
                     14),
         noChange, "", Clock::reckonedAhead, false},
        {"quotes and SQL", "' OR '1'='1", noChange, "", Clock::reckonedAhead, false},
        {"ten thousand digits", std::string(10'000, '9'), noChange, "", Clock::reckonedAhead,
         false},
        {"a tax rate that does not read", "5000000000011",
         [](SqliteConnection& c) { c.exec("UPDATE taxes SET rate = 'abc' WHERE id = 'vat'"); }, "",
         Clock::reckonedAhead, false},
        {"none left in stock: sold all the same", "CANDLE", noChange, "Candle",
         Clock::reckonedAhead, false},
        {"not a medicine, on a pharmacy till", "5000000000011", noChange, "Soap",
         Clock::reckonedAhead, false},
        {"a lot-tracked medicine", "AMOX", noChange, "Amoxicillin 250mg: pom Z9 A9 B2",
         Clock::reckonedAhead, false},
        {"a lot-tracked medicine's pack", "AMOX10", noChange,
         "Amoxicillin 250mg (Strip of 10): pom Z9 A9 B2", Clock::reckonedAhead, false},
        {"a medicine without batches", "PARA", noChange, "Paracetamol: otc", Clock::reckonedAhead,
         false},
        {"a medicine not sold at the counter", "MORPH", noChange,
         "Morphine: refused class_not_sellable", Clock::reckonedAhead, false},
        {"a medicine not sold offline", "INSUL", noChange, "Insulin: refused class_not_offline",
         Clock::reckonedAhead, false},
        {"a class this till may not sell", "RARE", noChange,
         "Rare remedy: refused class_not_offline", Clock::reckonedAhead, false},
        {"a lot-tracked medicine without a batch left", "CLAV", noChange,
         "Clavulanate: refused pharmacy_no_eligible_lot", Clock::reckonedAhead, false},
        {"the pharmacy switched off", "AMOX",
         [](SqliteConnection& c) { t::removeDeviceValue(c, "rv.pharmacy"); }, "Amoxicillin 250mg",
         Clock::reckonedAhead, false},
        {"a stale denylist", "PARA",
         [](SqliteConnection& c) {
             // The list itself is the sample's; the stamp of 11:00 makes it stale. The recall test
             // below stores one of 12:00 and gets past this check.
             t::storePharmacy(c, catalogData(), denylistData(), "2026-03-10T11:00:00Z");
         },
         "Paracetamol: refused denylist_stale", Clock::reckonedAhead, false},
        {"no denylist", "PARA",
         [](SqliteConnection& c) {
             // Neither a list nor its time is stored, and the till refuses just as it does for a
             // stale one.
             t::storePharmacy(c, catalogData(), std::nullopt, std::nullopt);
         },
         "Paracetamol: refused denylist_stale", Clock::reckonedAhead, false},
        {"a suspect clock", "PARA",
         [](SqliteConnection& c) { t::storeDeviceText(c, "clock_suspect", "1"); },
         "Paracetamol: refused pharmacy_clock_untrusted", Clock::reckonedAhead, false},
        {"the medicines of another location", "AMOX",
         [](SqliteConnection& c) {
             // A medicines list is there and reads well, but it belongs to another location, so it
             // counts as missing.
             Json elsewhere = catalogData();
             elsewhere["location_id"] = "loc-2";
             t::storePharmacy(c, elsewhere, denylistData(), "2026-03-10T12:00:00Z");
         },
         "Amoxicillin 250mg: refused pharmacy_data_missing", Clock::reckonedAhead, false},
        {"a clock not loaded yet, a medicine", "AMOX", noChange, "Amoxicillin 250mg: pom Z9 A9 B2",
         Clock::notLoaded, true},
        {"a clock not loaded yet, not a medicine", "5000000000011", noChange, "Soap",
         Clock::notLoaded, true},
        {"a clock not loaded yet, the switch off", "AMOX",
         [](SqliteConnection& c) { t::removeDeviceValue(c, "rv.pharmacy"); }, "Amoxicillin 250mg",
         Clock::notLoaded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before the case's own change; the other way round it would wipe that
        // change out. Both are made in one write.
        write([&c](SqliteConnection& connection) {
            storePharmacyValues(connection);
            c.setUp(connection);
        });
        // The two ways get a clock each, so that what one of them loads cannot help the other.
        // Both stand on the same fake wall clock and stopwatch and so see the same moment.
        TrustedClock freshForOne{db(), clocks.wall(), clocks.stopwatch()};
        TrustedClock freshForTwo{db(), clocks.wall(), clocks.stopwatch()};
        const bool fresh = c.clock == Clock::notLoaded;
        ScannedCartLine one =
            t::awaitTask(readScannedCartLine(db(), fresh ? freshForOne : clock, c.code));
        const ScannedCartLine two = byTwoJobs(c.code, fresh ? freshForTwo : clock);

        // Without a time reckoned ahead, a pharmacy till's line leaves its choice to the add.
        const bool leftToTheAdd = one.line && !one.choice && !one.refusal;
        // Checked before withChoice fills the gap, because afterwards the scan no longer shows
        // that its choice was left open.
        EXPECT_EQ(leftToTheAdd, c.choiceLeftToTheAdd);
        // Finishes the scan as the add would, with the same clock the scan was read with. The
        // comparison below then covers a whole answer.
        if (leftToTheAdd)
            one = withChoice(std::move(one), freshForOne);
        EXPECT_EQ(described(one), described(two));
        EXPECT_EQ(summary(one), c.seen);
    }
}

// The time reckoned ahead is of the anchor stored then: one committed before the scan's job leaves
// the choice to the add, which reads the new anchor first.
TEST_F(ScannedCartLineTest, AScanQueuedBehindAnAnchorLeavesItsChoiceToTheAdd)
{
    // The old anchor now reckons serverNow plus 1'200'000 ms, while the new one below says
    // serverNow plus 600'000. The ten minutes between them make a time reckoned from the old
    // anchor wrong.
    clocks.pass(20min);
    // The task is kept and not awaited yet, so that the anchor's write is queued ahead of the scan
    // started on the next line.
    auto anchoring = clock.anchor(serverNow + 600'000);
    auto scanning = readScannedCartLine(db(), clock, "AMOX");
    t::awaitTask(std::move(anchoring));
    ScannedCartLine scanned = t::awaitTask(std::move(scanning));
    ASSERT_TRUE(scanned.line);
    // Neither a choice nor a refusal: a refusal worked out from the old time would be as wrong as
    // a batch chosen with it.
    EXPECT_FALSE(scanned.choice);
    EXPECT_FALSE(scanned.refusal);
    // Once the anchor is in, the choice asked on its own must complete the scan to the same answer
    // as the two jobs.
    EXPECT_EQ(described(withChoice(std::move(scanned), clock)),
              described(byTwoJobs("AMOX", clock)));
}

// What fails the look-up or the choice fails the scan alike: two barcode rows of one code, a
// stored medicines list that does not read.
TEST_F(ScannedCartLineTest, WhatFailedEitherJobFailsTheScan)
{
    EXPECT_THROW(t::awaitTask(Catalog(db()).byBarcode("DUP")), std::runtime_error);
    // A plain look-up failure and not a refusal: the scan may not pick one of the two variants by
    // itself.
    EXPECT_THROW(t::awaitTask(readScannedCartLine(db(), clock, "DUP")), std::runtime_error);

    // The JSON breaks off inside its array. The barcode still finds its line, so it is the choice
    // that fails in the two calls below.
    write([](SqliteConnection& c) { t::storeDeviceText(c, "rv.catalog", "{\"data\": [1, "); });
    EXPECT_THROW(byTwoJobs("AMOX", clock), std::exception);
    EXPECT_THROW(t::awaitTask(readScannedCartLine(db(), clock, "AMOX")), std::exception);
}

// The line and its batches come from one moment of the file: a write queued behind the scan (here a
// recall of every batch left) is not seen halfway, as it was between two jobs.
TEST_F(ScannedCartLineTest, AWriteQueuedBehindTheScanIsNotSeenHalfway)
{
    // Started first and awaited last. By the time its answer is taken the recall has been
    // committed, yet the answer must be from before it.
    auto scanning = readScannedCartLine(db(), clock, "AMOX");
    auto recalling = db().transaction([](SqliteConnection& c) {
        Json denylist = denylistData();
        // The recalled ids take in all three batches the scan offers, so an answer read after this
        // write would be a refusal.
        denylist["recalled_lot_ids"] =
            Json::array({uid("LOTA"), uid("LOTB"), uid("LOTD"), uid("LOTG")});
        t::storePharmacy(c, catalogData(), denylist, "2026-03-10T12:00:00Z");
    });
    t::awaitTask(std::move(recalling));
    const ScannedCartLine scanned = t::awaitTask(std::move(scanning));
    ASSERT_TRUE(scanned.choice);
    // Z9, A9 and B2, as they stood before the recall.
    EXPECT_EQ(scanned.choice->lots.size(), 3U);
    // Shows that the recall did reach the file. Without this check the three batches above could
    // also come from a write that changed nothing.
    EXPECT_EQ(byTwoJobs("AMOX", clock).refusal, "pharmacy_no_eligible_lot");
}

} // namespace
} // namespace pos::app
