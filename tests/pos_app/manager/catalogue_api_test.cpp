// The catalogue and stock calls against the fake catalogue on loopback: what each sends, how
// the lines of a transfer add up, the session they end and the road of a delivery and a
// transfer through the stock.
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/ledger_client.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/settings_client.h"
#include "pos_app/manager/stock_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/signed_in_manager.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_stock.h"

#include <gtest/gtest.h>

#include <functional>

namespace pos::test {
namespace {

using app::ApiErrorKind;
using app::BarcodeHit;
using app::ScannedLine;
using core::Decimal;

class CatalogueApiTest : public SignedInManager {
protected:
    CatalogueApiTest()
    {
        // The pack has a barcode of its own, so a scan of 112 finds the same variant as 111 but
        // stands for 12 base units.
        const Json tea = {{"id", "v-tea"},
                          {"name", "Green"},
                          {"sku", "TEA-G"},
                          {"price", 250},
                          {"barcodes", {{{"code", "111"}}}},
                          {"pack_sizes",
                           {{{"id", "pk-12"},
                             {"name", "Box of 12"},
                             {"quantity", "12"},
                             {"price", 2800},
                             {"barcode", "112"}}}},
                          {"stock", {{{"location_id", "loc-1"}, {"quantity", "5.000"}}}}};
        // The id "a/.." holds a slash and dots, so a call that put it into the path unescaped
        // would ask for another resource.
        catalogue.products = {
            {{"id", "p-tea"}, {"name", "Tea"}, {"variants", {tea}}},
            {{"id", "p-honey"},
             {"name", "Honey"},
             {"variants",
              {{{"id", "v-honey"}, {"price", 600}, {"barcodes", {{{"code", "221"}}}}}}}},
            {{"id", "a/.."}, {"name", "Odd id"}, {"variants", Json::array()}},
        };
        catalogue.locations = {{{"id", "loc-1"}, {"name", "Main"}},
                               {{"id", "loc-2"}, {"name", "Back room"}, {"type", "warehouse"}}};
        catalogue.suppliers = {{{"id", "sup-1"}, {"name", "Wholesale"}}};
        // Both transfers start as drafts, the state from which one can be sent; the second repeats
        // the awkward id for the transfer paths.
        catalogue.transfers = {transferRow("t-1", "draft"), transferRow("a/..", "draft")};
    }

    // The number is a JSON number here, while the client hands it out as the text "7". With no
    // items, sending such a transfer has no stock to move.
    static Json transferRow(const std::string& id, const std::string& status)
    {
        return {{"id", id},
                {"number", 7},
                {"from_location_id", "loc-1"},
                {"to_location_id", "loc-2"},
                {"status", status},
                {"items", Json::array()}};
    }

    // Builds a scan result without asking the server. A code without packQuantity counts as single
    // units, one with it multiplies the line's quantity. The product's id and name are fixed,
    // since the bodies compared below carry only the code or the variant id.
    static BarcodeHit hitOf(std::string code, std::string variant,
                            std::optional<Decimal> packQuantity = std::nullopt)
    {
        return BarcodeHit{std::move(code), "p",          "Product",   std::move(variant),
                          std::nullopt,    std::nullopt, packQuantity};
    }

    // Initialised before the constructor's body runs, which is why the body can already fill it.
    FakeCatalogue catalogue{server, backOffice};
};

TEST_F(CatalogueApiTest, EachCallSendsItsQueryAndBodyInTheServersOrder)
{
    // The quantity has five decimals on purpose: 1.23456 must go out as 1.234, while rounding
    // would give 1.235.
    const auto receipt = [](std::string reference) {
        return app::stock_api::GoodsReceipt{
            "sup-1",
            "loc-1",
            std::move(reference),
            {ScannedLine(hitOf("111", "v-tea"), Decimal::parse("1.23456"))}};
    };
    // Each case pairs a call with the request it must cause, written as method, path, question
    // mark, query, a blank and the body. A request without a body therefore ends in a blank, and
    // the order of the keys in a body counts.
    const std::vector<RequestCase> cases{
        {"a search framed by blanks is trimmed",
         [&] { awaitTask(app::catalogue_api::products(api, "  tea  ", 3)); },
         "GET products?page=3&per_page=25&search=tea "},
        {"a blank search is left out", [&] { awaitTask(app::catalogue_api::products(api, "   ")); },
         "GET products?page=1&per_page=25 "},
        {"a product without sku, barcode, tax or category",
         [&] {
             // Blank texts and missing ids are treated differently: the blank sku and barcode drop
             // their keys from the variant, whereas the absent tax and category are sent as null.
             awaitTask(app::catalogue_api::createProduct(
                 api, {" Soap ", std::nullopt, true, std::nullopt, 199, " ", "  "}));
         },
         R"(POST products? {"name":"Soap","tax_id":null,"tax_inclusive":true,"category_id":null,"variants":[{"price":199}]})"},
        {"a product with all of them",
         [&] {
             // The sku and the barcode are trimmed, and the single barcode still travels as a list
             // of one.
             awaitTask(
                 app::catalogue_api::createProduct(api,
                                                   {"Soap", std::string("tax-1"), false,
                                                    std::string("cat-1"), 120, " S-1 ", " 555 "}));
         },
         R"(POST products? {"name":"Soap","tax_id":"tax-1","tax_inclusive":false,"category_id":"cat-1","variants":[{"price":120,"sku":"S-1","barcodes":["555"]}]})"},
        {"a code with a slash and a blank is one segment",
         [&] { EXPECT_FALSE(awaitTask(app::catalogue_api::lookup(api, " a/b c "))); },
         "GET barcodes/a%2Fb%20c? "},
        {"a receipt cuts quantities and leaves a blank reference out",
         [&] { EXPECT_EQ(awaitTask(app::stock_api::receive(api, receipt("  "))), "GR-1001"); },
         R"(POST goods-receipts? {"supplier_id":"sup-1","location_id":"loc-1","items":[{"barcode":"111","quantity":"1.234"}]})"},
        {"a receipt's reference is trimmed",
         [&] { awaitTask(app::stock_api::receive(api, receipt(" DN 7 "))); },
         R"(POST goods-receipts? {"supplier_id":"sup-1","location_id":"loc-1","supplier_reference":"DN 7","items":[{"barcode":"111","quantity":"1.234"}]})"},
        {"transfers ask for the page, then the status",
         [&] { awaitTask(app::stock_api::transfers(api, std::string("draft"))); },
         "GET transfers?page=1&status=draft "},
        {"transfers read on", [&] { awaitTask(app::stock_api::transfers(api, std::nullopt, 2)); },
         "GET transfers?page=2 "},
        {"a product id is one segment",
         [&] { EXPECT_EQ(awaitTask(app::catalogue_api::product(api, "a/..")).id, "a/.."); },
         "GET products/a%2F..? "},
        {"a transfer id is one segment",
         [&] { EXPECT_EQ(awaitTask(app::stock_api::sendTransfer(api, "a/..")).status, "sent"); },
         "POST transfers/a%2F../send? "},
        {"a new barcode is asked for without a body",
         [&] { EXPECT_FALSE(awaitTask(app::catalogue_api::generateBarcode(api)).empty()); },
         "POST barcodes/generate? "},
    };
    expectRequests(cases);
}

// Percent-encoding leaves dots as they are, so a segment of "." or ".." would be taken as a step
// within the path and reach another address. Such codes, and those that are empty once trimmed,
// give no hit without a request. An id such as "a/.." can be sent, because its encoded slash keeps
// it one ordinary segment.
TEST_F(CatalogueApiTest, CodesNoSegmentCanCarryAreNotAskedFor)
{
    const auto before = server.requests().size();
    for (const char* code : {"..", " . ", "  ", ""}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(awaitTask(app::catalogue_api::lookup(api, code)));
    }
    // Compared with the count taken at the start, so requests made before the loop play no part.
    EXPECT_EQ(server.requests().size(), before);
}

// Lines of the same variant are added up in base units, whichever code was scanned, and each
// variant keeps the place of its first scan. Cutting happens before adding and multiplying: in the
// last case 1000.0009 becomes 1000.000 and 1.0005 becomes 1.000, which gives 1000.000, whereas
// multiplying first would give 1000.500.
TEST_F(CatalogueApiTest, ATransferCountsBaseUnitsPerVariantInTheOrderFirstScanned)
{
    // Creates a transfer and returns the items of the request just recorded, as text, so that
    // their order and the form of the quantities are compared too. The blank note passed in must
    // leave no "note" key in any of these bodies.
    const auto itemsOf = [this](std::vector<ScannedLine> lines) {
        awaitTask(app::stock_api::createTransfer(api, {"loc-1", "loc-2", "  ", std::move(lines)}));
        const Json body = server.requestsTo(QStringLiteral("transfers")).back().jsonBody();
        EXPECT_FALSE(body.contains("note"));
        return body["items"].dump();
    };
    // Two units and one box of 12 are 2 + 1 × 12 = 14, sent as one item because both codes belong
    // to v-tea.
    EXPECT_EQ(
        itemsOf({ScannedLine(hitOf("111", "v-tea"), Decimal::parse("2")),
                 ScannedLine(hitOf("112", "v-tea", Decimal::parse("12")), Decimal::parse("1"))}),
        R"([{"variant_id":"v-tea","quantity":"14.000"}])");
    // Honey comes first because it was scanned first, with 1.5 + 0.25 = 1.750. The tea's 0.0009 is
    // cut to 0.000, and its item is sent all the same.
    EXPECT_EQ(
        itemsOf({ScannedLine(hitOf("221", "v-honey"), Decimal::parse("1.5")),
                 ScannedLine(hitOf("111", "v-tea"), Decimal::parse("0.0009")),
                 ScannedLine(hitOf("221", "v-honey"), Decimal::parse("0.25"))}),
        R"([{"variant_id":"v-honey","quantity":"1.750"},{"variant_id":"v-tea","quantity":"0.000"}])");
    // A pack's product is cut to 3 decimals before it is added.
    EXPECT_EQ(itemsOf({ScannedLine(hitOf("112", "v-tea", Decimal::parse("0.333")),
                                   Decimal::parse("0.5"))}),
              R"([{"variant_id":"v-tea","quantity":"0.166"}])");
    // The till's rule: the line's quantity and the pack's each cut to 3 decimals first, so a
    // transfer moves what a sale of the same line would take from the stock.
    EXPECT_EQ(itemsOf({ScannedLine(hitOf("112", "v-tea", Decimal::parse("1.0005")),
                                   Decimal::parse("1000.0009"))}),
              R"([{"variant_id":"v-tea","quantity":"1000.000"}])");
}

TEST_F(CatalogueApiTest, ListsAreReadWholeButTransfersOnePageAtATime)
{
    // One record a page makes each list of two entries span two pages, so a reader that stopped
    // after the first would be found out.
    catalogue.pageSize = 1;
    // One rate is a number and the other a text; the number 20 must be read as "20".
    catalogue.taxes = {{{"id", "vat"}, {"name", "VAT"}, {"rate", 20}},
                       {{"id", "zero"}, {"name", "Zero"}, {"rate", "0.000"}}};
    // The warehouse is the second location and so stands on page 2: index 1 exists only if the
    // call read on.
    EXPECT_EQ(awaitTask(app::settings_api::places(api)).items.at(1).type, "warehouse");
    const auto taxes = awaitTask(app::catalogue_api::namedEntries(api, app::CatalogueList::taxes));
    ASSERT_EQ(taxes.items.size(), 2u);
    EXPECT_EQ(taxes.items[0].rate, "20");
    EXPECT_FALSE(taxes.cutShort);
    // The last request is for page 2, so the reader stops at the last page and does not probe for
    // a third.
    EXPECT_EQ(server.requestsTo(QStringLiteral("taxes")).back().query, "page=2");

    // Transfers are handed out one page at a time, with hasMore telling the caller to ask again.
    // The fixture has two, so page 1 has more and page 2 has not.
    const auto first = awaitTask(app::stock_api::transfers(api, std::nullopt));
    EXPECT_TRUE(first.hasMore);
    EXPECT_EQ(first.items.at(0).number, "7");
    EXPECT_EQ(server.requestsTo(QStringLiteral("transfers")).size(), 1);
    EXPECT_FALSE(awaitTask(app::stock_api::transfers(api, std::nullopt, 2)).hasMore);

    // Only the tea has a text with "TEA-" in it, its sku TEA-G, so the search has a single result
    // and no further page even at one record a page.
    const auto products = awaitTask(app::catalogue_api::products(api, "TEA-"));
    EXPECT_FALSE(products.hasMore);
    ASSERT_EQ(products.items.size(), 1u);
    EXPECT_EQ(products.items[0].variants.at(0).packSizes.at(0).quantity, Decimal::parse("12"));
}

// The server names the field by its place in the body sent: variants.0.barcodes.0 is the first
// barcode of the first variant. Code 111 already belongs to the tea, so the product is refused,
// while the free code 999 goes through.
TEST_F(CatalogueApiTest, ACodeInUseIsRefusedOnItsField)
{
    const app::ApiException refused = failureOf(app::catalogue_api::createProduct(
        api, {"Tea again", std::nullopt, true, std::nullopt, 100, "", "111"}));
    EXPECT_EQ(refused.kind(), ApiErrorKind::rejected);
    EXPECT_TRUE(refused.fieldErrors().contains("variants.0.barcodes.0"));
    const auto made = awaitTask(app::catalogue_api::createProduct(
        api, {"Rooibos", std::nullopt, true, std::nullopt, 100, "", "999"}));
    // The new product awaits approval, and yet its barcode can be looked up at once.
    EXPECT_EQ(made.approvalStatus, "pending");
    EXPECT_EQ(awaitTask(app::catalogue_api::lookup(api, "999"))->productName, "Rooibos");
}

// Each refusal that ends the session adds one entry to expiries: false for a token that is not
// accepted, true for a suspended account. The entries pile up through the test, so the order of
// the steps matters to the comparisons.
TEST_F(CatalogueApiTest, RefusedTokenAndSuspensionEndTheSession)
{
    // Page 1 announces three pages and page 2 answers 401, so the refusal arrives in the middle of
    // a list. The whole call must then fail and not hand out the one location already read.
    server.on("GET", QStringLiteral("locations"), [](const RecordedRequest& r) {
        if (r.queryItem(QStringLiteral("page")) == QStringLiteral("2"))
            return FakeAnswer::empty(401);
        return FakeAnswer::json(200,
                                {{"data", {{{"id", "loc-1"}, {"name", "Main"}}}},
                                 {"meta", {{"current_page", 1}, {"last_page", 3}}}});
    });
    EXPECT_EQ(failureOf(app::settings_api::places(api)).kind(), ApiErrorKind::unauthenticated);
    EXPECT_EQ(expiries, std::vector<bool>{false});

    server.fault(FakeAnswer::error(403, "account_suspended"), QStringLiteral("barcodes/111"), 1);
    // A suspension surfaces as forbidden, not as unauthenticated, and ends the session
    // nonetheless.
    EXPECT_EQ(failureOf(app::catalogue_api::lookup(api, "111")).kind(), ApiErrorKind::forbidden);
    EXPECT_EQ(expiries, (std::vector<bool>{false, true}));

    // Without a live token the fake catalogue refuses as the server does.
    token = "stale";
    EXPECT_EQ(failureOf(app::stock_api::transfer(api, "t-1")).kind(),
              ApiErrorKind::unauthenticated);
    EXPECT_EQ(expiries.size(), 3u);
}

TEST_F(CatalogueApiTest, TheChartOfAccountsIsOneRequestInTheServersOrder)
{
    // The ids run against the codes, a-2 before a-1, so a client that sorted by id would be
    // noticed. Each account also lacks keys that the other has, and both must still be read.
    catalogue.accounts = {
        {{"id", "a-2"}, {"code", "1010"}, {"subtype", "cash"}},
        {{"id", "a-1"}, {"code", "2100"}, {"system_key", "payables"}, {"balance", -5000}}};
    const auto accounts = awaitTask(app::ledger_api::accounts(api));
    ASSERT_EQ(accounts.size(), 2u);
    // The subtype "cash" is what this account has to be recognised by; it carries no system key.
    EXPECT_TRUE(accounts[0].isMoney());
    EXPECT_EQ(accounts[1].systemKey, "payables");
    EXPECT_EQ(accounts[1].balance, -5000);
    const auto asked = server.requestsTo(QStringLiteral("accounting/accounts"));
    ASSERT_EQ(asked.size(), 1);
    // An empty query shows that no page is asked for: the chart comes in one answer.
    EXPECT_EQ(asked[0].query, "");
}

// The road of the receive-delivery and new-transfer screens: scan a unit's code and a pack's,
// receive both, move the same lines to another location, send and receive the transfer.
TEST_F(CatalogueApiTest, ADeliveryAndATransferMoveTheStock)
{
    const auto unit = awaitTask(app::catalogue_api::lookup(api, "111"));
    // The blanks around the code are trimmed before the lookup, as a scanner or a typed entry may
    // add them.
    const auto pack = awaitTask(app::catalogue_api::lookup(api, " 112 "));
    ASSERT_TRUE(unit && pack);
    EXPECT_EQ(unit->label(), "Tea \u2013 Green");
    EXPECT_FALSE(unit->packQuantity);
    EXPECT_EQ(pack->packName, "Box of 12");
    // Three units and two boxes of 12 make 3 + 2 × 12 = 27 base units, the amount behind all the
    // figures below.
    const std::vector<ScannedLine> lines{ScannedLine(*unit, Decimal::parse("3")),
                                         ScannedLine(*pack, Decimal::parse("2"))};

    EXPECT_EQ(awaitTask(app::stock_api::receive(api, {"sup-1", "loc-1", "", lines})), "GR-1001");
    // The 5.000 in stock at the start plus the 27 received.
    EXPECT_EQ(catalogue.stockOf("v-tea", "loc-1"), "32.000");
    // The same figure read back through the client, where a variant's stock is kept by location
    // id.
    EXPECT_EQ(
        awaitTask(app::catalogue_api::product(api, "p-tea")).variants.at(0).stock->at("loc-1"),
        Decimal::parse("32.000"));

    // Both lines are of v-tea, so the draft holds one item of 27.000, and the note comes back
    // trimmed.
    const auto draft =
        awaitTask(app::stock_api::createTransfer(api, {"loc-1", "loc-2", " to the back ", lines}));
    EXPECT_EQ(draft.status, "draft");
    EXPECT_EQ(draft.note, "to the back");
    ASSERT_EQ(draft.items.size(), 1u);
    EXPECT_EQ(draft.items[0].label, "Tea \u2013 Green");
    EXPECT_EQ(draft.items[0].quantity, Decimal::parse("27.000"));

    EXPECT_EQ(awaitTask(app::stock_api::sendTransfer(api, draft.id)).status, "sent");
    // Sending takes the goods from the source, 32 − 27 = 5.000.
    EXPECT_EQ(catalogue.stockOf("v-tea", "loc-1"), "5.000");
    EXPECT_EQ(awaitTask(app::stock_api::receiveTransfer(api, draft.id)).status, "received");
    // Receiving adds the 27 to the destination, which had no tea in the fixture.
    EXPECT_EQ(catalogue.stockOf("v-tea", "loc-2"), "27.000");
    EXPECT_EQ(awaitTask(app::stock_api::transfer(api, draft.id)).status, "received");

    // Once received, a transfer can no longer be cancelled; the server's refusal reaches the
    // caller as rejected.
    EXPECT_EQ(failureOf(app::stock_api::cancelTransfer(api, draft.id)).kind(),
              ApiErrorKind::rejected);
    // The fixture's two transfers are still drafts, so the filter finds this one alone.
    EXPECT_EQ(awaitTask(app::stock_api::transfers(api, std::string("received"))).items.size(), 1u);
}

} // namespace
} // namespace pos::test

namespace pos::test {
namespace {

// A delivery tried again under its key is recorded once by a server that keeps keys; a write
// without a key carries no such header.
class IdempotentReceiptTest : public CatalogueApiTest {
protected:
    // Declared in the derived class, so the catalogue it works on is already built.
    FakeStock stock{server, backOffice, catalogue};
};

TEST_F(IdempotentReceiptTest, ADeliveryTriedAgainUnderItsKeyIsRecordedOnce)
{
    const auto hit = awaitTask(app::catalogue_api::lookup(api, "111"));
    // The key is part of the receipt, so trying again with the same object sends the same key.
    app::stock_api::GoodsReceipt receipt{
        "sup-1", "loc-1", "", {ScannedLine(*hit, Decimal::parse("2"))}, "01hzkey"};
    // The fake now records the write but gives no answer. The client sees a network failure,
    // although the stock has already gone from 5 to 7, and cannot tell this from a delivery that
    // was never recorded.
    stock.dropAnswers = true;
    EXPECT_EQ(failureOf(app::stock_api::receive(api, receipt)).kind(), ApiErrorKind::network);
    EXPECT_EQ(catalogue.stockOf("v-tea", "loc-1"), "7.000") << "the server took it";
    stock.dropAnswers = false;
    // The repeat gets the number of the first recording, and the stock stays at 7.000; a second
    // booking would have made it 9.000.
    EXPECT_EQ(awaitTask(app::stock_api::receive(api, receipt)), "GR-1001") << "the first answer";
    EXPECT_EQ(catalogue.stockOf("v-tea", "loc-1"), "7.000");
    EXPECT_EQ(catalogue.goodsReceipts.size(), 1u);
    EXPECT_EQ(server.requests().back().header("Idempotency-Key"), QByteArray("01hzkey"));

    // Without its key the same delivery counts as a new one and gets the next number.
    receipt.idempotencyKey.clear();
    EXPECT_EQ(awaitTask(app::stock_api::receive(api, receipt)), "GR-1002");
    EXPECT_FALSE(server.requests().back().header("Idempotency-Key"));
    // The key is a plain argument of the JSON call, so it also works for a write that has no body.
    awaitTask(
        app::ManagerJson::postJson(api, QStringLiteral("transfers/t-1/send"), std::nullopt, "k-2"));
    EXPECT_EQ(server.requests().back().header("Idempotency-Key"), QByteArray("k-2"));
}

} // namespace
} // namespace pos::test
