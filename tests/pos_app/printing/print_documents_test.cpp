// The printed documents, element by element, from the records of a seeded till.
#include "pos_app/printing/print_documents.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/platform/network_printer.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_core/errors.h"
#include "pos_hardware/escpos_encoder.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"
#include "tests/pos_app/printing/document_lines.h"
#include "tests/support/escpos_reader.h"
#include "tests/support/fake_receipt_printer.h"
#include "tests/support/manual_timers.h"
#include "tests/support/receipt_sale.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cstring>

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// Runs one statement that returns no rows, such as an INSERT or UPDATE. The values fill the
// question marks from left to right, so their order must follow the SQL text.
void execute(app::SqliteConnection& connection, std::string_view sql,
             const std::vector<app::SqlValue>& values)
{
    app::Statement statement = connection.prepare(sql);
    // SQLite numbers its parameters from 1 while the vector counts from 0, hence the added one.
    for (std::size_t i = 0; i < values.size(); ++i)
        statement.bindValue(static_cast<int>(i) + 1, values[i]);
    statement.step();
}

// The seeded letterhead: the business, "location · register", the time, the title in rules.
Lines headerOf(const std::string& title, const std::string& when)
{
    // Six entries, so the first line of the body is at index 6 and the time is at index 2; tests
    // that index into a document rely on this. It fits only a letterhead without header text or
    // tax number, which would add lines of their own.
    return {"= *+Shop", "= Main street · Front", "= " + when, "---", "= *" + title, "---"};
}

// The first list is taken by value, so joining onto a shared list such as the figures of the Z
// report leaves that list unchanged.
Lines joined(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// With POS_RECEIPT_PICTURES set to a folder, the documents the tests build are drawn there as
// PNG files, to look at them as the paper would show them.
void drawForALook(const hw::ReceiptDocument& document, const QString& name)
{
    const QString folder = qEnvironmentVariable("POS_RECEIPT_PICTURES");
    if (folder.isEmpty())
        return;
    const hw::RasterImage raster = app::rasterizeReceipt(document, hw::PaperWidth::mm80);
    QImage picture(raster.width(), raster.height(), QImage::Format_Mono);
    // A Format_Mono picture stores one bit for each dot as an index into this table, so a 0 bit
    // becomes white paper and a 1 bit becomes black print.
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Copied row by row because QImage pads each scan line to a multiple of four bytes. At 576
    // dots a row takes 72 bytes and needs no padding, but another width could, and one copy of the
    // whole block would then slant the picture.
    for (int row = 0; row < raster.height(); ++row)
        std::memcpy(picture.scanLine(row), raster.bytes().constData() + row * raster.bytesPerRow(),
                    static_cast<std::size_t>(raster.bytesPerRow()));
    // The language is part of the file name, so the Arabic and the English picture of one document
    // do not overwrite each other.
    picture.save(folder + QLatin1Char('/') + name + QLatin1Char('-') + document.language +
                 QStringLiteral(".png"));
}

QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(POS_RECEIPT_GOLDEN_DIR "/") + QLatin1String(name));
    // With POS_UPDATE_GOLDEN set the old file is not read. The comparison then meets an empty
    // array and fails, so a run that rewrites the file cannot also pass; run again without the
    // variable to check the result.
    if (qEnvironmentVariableIsSet("POS_UPDATE_GOLDEN"))
        return {};
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Builds documents from the database of a seeded till. Sales and returns go through the till's own
// records, so they are read back as the till stores them, while the helpers below write rows and
// device values directly for shapes the till would not produce itself.
class PrintDocumentsTest : public SeededTillTest {
protected:
    // Printed times are local times, so without a fixed zone the expected hours would hold only on
    // machines set to UTC.
    PrintDocumentsTest() { qputenv("TZ", "UTC"); }

    // Each call makes a new object on the same database and wall clock, so one stored record can
    // be printed in several languages. Documents without a time of their own take it from this
    // clock, which stands at 11:00.
    app::PrintDocuments documents(const char* language = "en")
    {
        return app::PrintDocuments(db(), app::lookupAppLocalizations(QLocale(language)),
                                   clocks.wall());
    }
    std::string sell(app::CompleteSaleRequest request)
    {
        return awaitTask(records.completeSale(std::move(request))).saleId;
    }
    Lines saleLines(const std::string& saleId, bool reprint = false)
    {
        // A sale that is not found gives an empty optional. The expectation records that failure
        // and the empty list lets the test go on, since a gtest ASSERT cannot be used in a
        // function that returns a value.
        const auto document = awaitTask(documents().sale(saleId, reprint));
        EXPECT_TRUE(document.has_value());
        return document ? documentLines(*document) : Lines{};
    }
    // Builds the document in each language and draws it for a look.
    template <class Build>
    hw::ReceiptDocument build(const char* name, Build build)
    {
        // The documents are built in both languages even when no folder is set, so each caller
        // also proves that the Arabic one can be built. The callable runs three times in all and
        // must not change the records.
        for (const char* language : {"ar", "en"})
            drawForALook(awaitTask(build(documents(language))), QString::fromLatin1(name));
        return awaitTask(build(documents()));
    }
    void storeSale(const char* id, const Json& document)
    {
        // The row holds the number B-7, the time 1773057600 in seconds, which is 12:00 UTC on 9
        // March 2026, and a total of 990. Receipts take these from the row, so a document without
        // a total still prints 9.90.
        write([&](app::SqliteConnection& c) {
            execute(c, "INSERT INTO store_sales VALUES (?, 'B-7', 'Back', 1773057600, 990, 0, ?)",
                    {std::string(id), document.dump()});
        });
    }
    // An empty optional removes the key, which is not the same as storing a JSON null under it.
    void setDevice(const char* key, std::optional<Json> value)
    {
        write([&](app::SqliteConnection& c) {
            if (value)
                app::DeviceValueAccess::setJson(c, key, *value);
            else
                app::DeviceValueAccess::removeValue(c, key);
        });
    }
};

TEST_F(PrintDocumentsTest, ASaleReceiptShowsItsLinesTotalsApproverAndCashInOrder)
{
    const std::string saleId = sell(receiptSale(shift()));
    // The cart discount is spread over the lines. Amoxicillin is 2 × 4.50 = 9.00 and soap is 3 ×
    // 2.50 - 0.75 = 6.75. Of the 2.50 off the cart, 1.43 falls on the first and 1.07 on the
    // second, leaving 7.57 and 5.68, which add up to 13.25. The printed discount of 3.25 is 0.75
    // plus 2.50, and the tax is contained in the total and not added to it.
    EXPECT_THAT(saleLines(saleId),
                ElementsAreArray(joined(headerOf("Receipt R1-000001", "3/10/2026 12:00"),
                                        {
                                            "Amoxicillin 250mg | 7.57",
                                            "  2 × 4.50",
                                            "  Batch A-17 · expires 2026-09-01",
                                            "Soap | 5.68",
                                            "  3 × 2.50",
                                            "  0.75 off",
                                            "---",
                                            "Subtotal | 16.50",
                                            "Discount | -3.25",
                                            "Tax | 0.78",
                                            "Total | 13.25 *",
                                            "Approved by Staff u-manager",
                                            "---",
                                            "Cash | 13.25",
                                            "Received | 20.00",
                                            "Change | 6.75",
                                        })));
}

TEST_F(PrintDocumentsTest, TheEnglishReceiptIsTextAndTheArabicOneAPictureOfTheFullWidth)
{
    const std::string saleId = sell(receiptSale(shift()));
    // No printer factory is given, because this service only encodes and never opens a connection.
    const app::PrintService service(app::HardwareSettings{.paper = hw::PaperWidth::mm80}, {},
                                    app::rasterizeReceipt);
    const auto english = awaitTask(documents("en").sale(saleId));
    const QByteArray bytes = awaitTask(service.encode(*english)).bytes();
    // The variable holds the folder to write to. The file is written before the comparison below,
    // so the new bytes are on disk although that comparison fails.
    if (const QString update = qEnvironmentVariable("POS_UPDATE_GOLDEN"); !update.isEmpty()) {
        QFile out(update + QStringLiteral("/sale_receipt_mm80.bin"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Compared byte for byte, so a change in the text, the layout or the encoder's commands shows
    // up here.
    EXPECT_EQ(bytes, golden("sale_receipt_mm80.bin"));

    const auto arabic = awaitTask(documents("ar").sale(saleId));
    EXPECT_EQ(arabic->language, QStringLiteral("ar"));
    EXPECT_FALSE(hw::EscPosEncoder::encodesAsText(*arabic));
    const QByteArray picture = awaitTask(service.encode(*arabic)).bytes();
    const auto items = readEscPos(picture);
    // The picture may be preceded by other commands, so the first raster item is searched for and
    // not expected at the start.
    const auto band = std::find_if(items.begin(), items.end(), [](const EscPosItem& item) {
        return item.kind == EscPosItem::raster;
    });
    ASSERT_NE(band, items.end());
    EXPECT_EQ(band->widthDots, 576);
    // One text item would mean that part of the Arabic receipt was left to the printer's own
    // characters.
    for (const EscPosItem& item : items)
        EXPECT_NE(item.kind, EscPosItem::text) << item.line().toStdString();
    drawForALook(*english, QStringLiteral("sale"));
    drawForALook(*arabic, QStringLiteral("sale"));
}

TEST_F(PrintDocumentsTest, AReprintOfAVoidedSaleCarriesBothMarksUnderTheHeader)
{
    // One soap at 2.50 paid with exactly 250 by card, so the sale needs no approver and has no
    // tendered amount.
    const std::string saleId =
        sell(app::CompleteSaleRequest{.cart = core::Cart{{soapLine("1")}},
                                      .maxDiscountPercent = core::Decimal::parse("5"),
                                      .payments = {core::Payment{"card", 250}},
                                      .shift = shift(),
                                      .staffId = till::cashierId});
    awaitTask(records.voidSale("wrong item", saleId, till::managerId));
    const Lines lines = saleLines(saleId, true);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[5], "---");
    // After the mark for centred, the first star says bold and the other three belong to the
    // printed text. The two marks follow the rule that closes the header at index 5.
    EXPECT_EQ(lines[6], "= **** REPRINT ***");
    EXPECT_EQ(lines[7], "= *Voided");
    EXPECT_EQ(lines[8], "Soap | 2.50");
    EXPECT_EQ(lines.back(), "Change | 0.00") << "no tendered amount, no \"Received\"";
}

TEST_F(PrintDocumentsTest, AStoreSalePrintsFromItsDocument)
{
    storeSale("s-back", Json::parse(R"({
        "lines": [
            {"product_name": "Rice", "variant_name": "Loose", "pack_name": 5, "quantity": 1.5,
             "unit_price": 600, "line_discount": 10, "line_total": 890},
            {"variant_name": "Gone", "quantity": "2.000"}
        ],
        "subtotal": 900, "discount_total": 10, "payments": [{"method": "voucher", "amount": 990}]
    })"));
    EXPECT_THAT(saleLines("s-back"),
                ElementsAreArray(joined(headerOf("Receipt B-7", "3/9/2026 12:00"),
                                        {
                                            "Rice · Loose | 8.90",
                                            "  1.5 × 6.00",
                                            "  0.10 off",
                                            "Gone | 0.00",
                                            "  2 × 0.00",
                                            "---",
                                            "Subtotal | 9.00",
                                            "Discount | -0.10",
                                            "Tax | 0.00",
                                            "Total | 9.90 *",
                                            "---",
                                            "voucher | 9.90",
                                            "Change | 0.00",
                                        })));
    // An unknown sale is an empty result, unlike an unknown return, which throws.
    EXPECT_FALSE(awaitTask(documents().sale("s-nowhere")).has_value());

    // A missing field counts as zero or is left out, but a present one of the wrong type refuses
    // the whole receipt: an amount written as text, one past 64 bits (2^64), a payment method that
    // is a number. The lines must be there and be a list, while a document without payments can be
    // built, as the 2,000-line sale further down shows.
    const char* broken[] = {
        R"({"lines": [{"line_total": "8.90"}]})",
        R"({"lines": [{"line_total": 18446744073709551616}]})",
        R"({"lines": [], "payments": [{"method": 1}]})",
        R"({"lines": {}})",
        R"({"payments": []})",
        R"([])",
    };
    for (const char* document : broken) {
        SCOPED_TRACE(document);
        // The same row is overwritten each time, so each broken document is read back through the
        // database as a stored sale would be.
        write([&](app::SqliteConnection& c) {
            execute(c, "UPDATE store_sales SET document = ? WHERE id = 's-back'",
                    {std::string(document)});
        });
        EXPECT_THROW(awaitTask(documents().sale("s-back")), core::TypeError);
    }
}

TEST_F(PrintDocumentsTest, TheLetterheadComesFromTheDeviceValuesAndMissingOnesLeaveOnlyTheFrame)
{
    setDevice(
        "receipt",
        Json{{"business", {{"name", "Shop"}}},
             {"templates",
              {{"58", {{"header", "Not this one"}}},
               {"80",
                {{"header", "Open 8-8"}, {"tax_number", "PIN P051"}, {"footer", "Thanks"}}}}}});
    // Four soaps cost 10.00, so 2.50 off is 25 percent against a limit of 5; this is why the sale
    // names an approver. The remaining 7.50 is what the card pays.
    const core::Discount cartDiscount{core::DiscountType::amount, core::Decimal::parse("250")};
    const std::string saleId =
        sell(app::CompleteSaleRequest{.approverId = till::managerId,
                                      .cart = core::Cart{{soapLine("4")}, cartDiscount},
                                      .maxDiscountPercent = core::Decimal::parse("5"),
                                      .payments = {core::Payment{"card", 750}},
                                      .shift = shift(),
                                      .staffId = till::cashierId});
    Lines lines = saleLines(saleId);
    EXPECT_THAT(lines, Contains("Discount | -2.50"));
    // The header text and the tax number stand between the business and the place, so this
    // letterhead is two lines longer than the one headerOf gives.
    EXPECT_THAT(Lines(lines.begin(), lines.begin() + 4),
                ElementsAre("= *+Shop", "= Open 8-8", "= PIN P051", "= Main street · Front"));
    // The footer is set apart by a blank line. Both go together: without a footer the receipt ends
    // with the change, as checked below.
    EXPECT_THAT(Lines(lines.end() - 2, lines.end()), ElementsAre("(feed)", "= Thanks"));

    // The same sale is printed again after the removal, which shows that the letterhead is read at
    // printing time and is not stored with the sale.
    for (const char* key : {"receipt", "location", "register"})
        setDevice(key, std::nullopt);
    lines = saleLines(saleId);
    // Without a business name that line is dropped, but the place line stays, with its separator
    // between two empty names.
    EXPECT_THAT(Lines(lines.begin(), lines.begin() + 5),
                ElementsAre("=  · ", "= 3/10/2026 12:00", "---", "= *Receipt R1-000001", "---"));
    EXPECT_EQ(lines.back(), "Change | 0.00");

    // A stored value that is no JSON at all is taken as absent; the others still print.
    write(
        [](app::SqliteConnection& c) { app::DeviceValueAccess::setValue(c, "receipt", "{\"bus"); });
    setDevice("location", Json{{"name", "Main street"}});
    lines = saleLines(saleId);
    // The damaged receipt value gives no business name, so the place comes first. The register is
    // still missing from the removal above, which leaves nothing after the separator.
    EXPECT_EQ(lines.front(), "= Main street · ");
}

TEST_F(PrintDocumentsTest, TheTestPageStatesItsWidthAndItsDigitsWrapThere)
{
    // The paper width is the one setting given, and the page must state it as 32 characters.
    const app::HardwareSettings settings{.paper = hw::PaperWidth::mm58};
    const hw::ReceiptDocument page =
        build("test-page", [&](const app::PrintDocuments& d) { return d.testPage(settings); });
    // The document keeps the fifty digits as one line, since wrapping is the encoder's work. The
    // time is that of the fixture's clock, because a test page has no record to take it from.
    EXPECT_THAT(
        documentLines(page),
        ElementsAreArray(joined(headerOf("Printer test", "3/10/2026 11:00"),
                                {
                                    "If you can read this, the printer works with Rovalen+.",
                                    "32 characters per line",
                                    "12345678901234567890123456789012345678901234567890",
                                    "= Centred",
                                    "> At the end of the line",
                                    "*Bold",
                                    "+Large",
                                    "Total | 1,234.56",
                                    "ÀÉÍÓÚ àéíóú ÇÑÜ çñü € £",
                                })));
    ASSERT_TRUE(hw::EscPosEncoder::encodesAsText(page));
    QStringList printed;
    for (const EscPosItem& item :
         readEscPos(hw::EscPosEncoder(hw::PaperWidth::mm58).encode(page).bytes()))
        if (item.kind == EscPosItem::text)
            printed << item.line();
    // Fifty digits on 32-character paper make one full row and one of 18. The second starts with
    // the 33rd digit, which is a 3, so no digit is lost or repeated at the break.
    EXPECT_TRUE(printed.contains(QStringLiteral("12345678901234567890123456789012")));
    EXPECT_TRUE(printed.contains(QStringLiteral("345678901234567890")));
}

TEST_F(PrintDocumentsTest, AReturnSlipShowsWhereEachLineWentAndEveryRefund)
{
    const std::string saleId = sell(receiptSale(shift()));
    // The refunds are shares of what was paid, not of the list price: one of two amoxicillin is
    // half of 7.57, rounded to 3.79, and 0.25 of three soaps is 5.68 × 0.25 / 3, rounded to 0.47.
    // Together they make the refund of 4.26.
    const app::CompletedReturn done = awaitTask(records.completeReturn(app::CompleteReturnRequest{
        .approverId = till::managerId,
        .lines = {{.lineNo = 1, .quantity = core::Decimal::parse("1"), .restock = false},
                  {.lineNo = 2, .quantity = core::Decimal::parse("0.25"), .restock = true}},
        .reason = "Wrong size",
        .refundMethod = "cash",
        .saleId = saleId,
        .shift = shift(),
        .staffId = till::cashierId}));
    // A second refund is added by hand to show that each row is printed. The printed refund total
    // stays at 4.26, so it is not summed from these rows. The method voucher appears as stored,
    // while cash gets a label.
    write([&](app::SqliteConnection& c) {
        execute(c, "INSERT INTO return_refunds VALUES (?, 2, 'voucher', 5)", {done.returnId});
    });
    const Lines lines = documentLines(
        build("return", [&](const app::PrintDocuments& d) { return d.saleReturn(done.returnId); }));
    EXPECT_THAT(lines,
                ElementsAreArray(joined(headerOf("Return " + done.number, "3/10/2026 12:00"),
                                        {
                                            "For sale R1-000001",
                                            "Wrong size",
                                            "---",
                                            "Amoxicillin 250mg | 3.79",
                                            "  1 · Written off",
                                            "Soap | 0.47",
                                            "  0.25 · To stock",
                                            "---",
                                            "Tax | 0.07",
                                            "Refund | 4.26 *",
                                            "Cash | 4.26",
                                            "voucher | 0.05",
                                            "Approved by Staff u-manager",
                                        })));
    // With no approver the line is left out altogether, so the last refund ends the slip.
    write([&](app::SqliteConnection& c) {
        execute(c, "UPDATE returns SET approver_id = NULL WHERE id = ?", {done.returnId});
    });
    EXPECT_EQ(documentLines(awaitTask(documents().saleReturn(done.returnId))).back(),
              "voucher | 0.05");
    // A return slip has no empty result to give, so an unknown id is an exception here.
    EXPECT_THROW(awaitTask(documents().saleReturn("r-nowhere")), std::runtime_error);
}

TEST_F(PrintDocumentsTest, AQuotationPrintsItsCustomerValidityAndLines)
{
    // A null phone gives no line, and neither does the absent discount. There is no creation time
    // either, so the header shows the clock's 11:00.
    const Json document = Json::parse(R"({
        "number": "Q1-000004", "customer_name": "Amina", "customer_phone": null,
        "valid_until": "2026-03-24", "subtotal": 750, "tax_total": 103, "total": 750,
        "lines": [{"product_name": "Soap", "quantity": "3.000", "unit_price": 250, "line_total": 750}]
    })");
    const Lines lines = documentLines(build("quotation", [&](const app::PrintDocuments& d) {
        return d.quotation(app::QuotationView{document, "open"});
    }));
    EXPECT_THAT(lines,
                ElementsAreArray(joined(headerOf("Quotation Q1-000004", "3/10/2026 11:00"),
                                        {
                                            "Amina",
                                            "*Valid until 2026-03-24",
                                            "---",
                                            "Soap | 7.50",
                                            "  3 × 2.50",
                                            "---",
                                            "Subtotal | 7.50",
                                            "Tax | 1.03",
                                            "Total | 7.50 *",
                                            "These prices hold until the date above.",
                                        })));

    Json created = document;
    created["created_at"] = "2026-03-01T08:30:00.000Z";
    // Index 2 is the time line of the header, after the business and the place. The stored
    // creation time now replaces the clock's.
    EXPECT_EQ(
        documentLines(awaitTask(documents().quotation(app::QuotationView{created, "open"})))[2],
        "= 3/1/2026 08:30");

    Json badDate = document;
    badDate["valid_until"] = "15/01/2026";
    // Written out instead of using EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        awaitTask(documents().quotation(app::QuotationView{badDate, "open"}));
        ADD_FAILURE() << "a day that is not YYYY-MM-DD printed";
    } catch (const core::FormatError& error) {
        EXPECT_STREQ(error.what(), "Not a YYYY-MM-DD date");
    }
    // A quotation cannot be printed without its number, while the missing fields seen above are
    // tolerated.
    Json noNumber = document;
    noNumber.erase("number");
    EXPECT_THROW(awaitTask(documents().quotation(app::QuotationView{noNumber, "open"})),
                 core::TypeError);
}

TEST_F(PrintDocumentsTest, NullNumbersOfAStoredDocumentPrintAsZero)
{
    // Null is treated like an absent field. A discount of zero leaves out both the line's "off"
    // text and the Discount row, but the tax and the change are printed even at zero. The total is
    // still 9.90, because it comes from the row and not from the document.
    storeSale("s-null", Json::parse(R"({
        "lines": [{"product_name": "Rice", "quantity": null, "unit_price": null,
                   "line_discount": null, "line_total": null}],
        "subtotal": null, "discount_total": null, "tax_total": null, "change_given": null,
        "payments": [{"method": "cash", "amount": null}]
    })"));
    EXPECT_THAT(saleLines("s-null"),
                ElementsAreArray(
                    joined(headerOf("Receipt B-7", "3/9/2026 12:00"),
                           {"Rice | 0.00", "  0 × 0.00", "---", "Subtotal | 0.00", "Tax | 0.00",
                            "Total | 9.90 *", "---", "Cash | 0.00", "Change | 0.00"})));

    // A quotation has no row behind it that could supply the total, so here a null total does
    // print as 0.00.
    const Json quotation = Json::parse(R"({
        "number": "Q1-000009", "valid_until": "2026-03-24", "subtotal": null, "total": null,
        "lines": [{"product_name": "Soap", "quantity": null, "unit_price": 250, "line_total": null}]
    })");
    const Lines lines =
        documentLines(awaitTask(documents().quotation(app::QuotationView{quotation, "open"})));
    // Only the presence of these lines is checked, not their order or what else is printed.
    EXPECT_THAT(
        lines,
        testing::IsSupersetOf({"Soap | 0.00", "  0 × 2.50", "Subtotal | 0.00", "Total | 0.00 *"}));
}

TEST_F(PrintDocumentsTest, TheWorstStoredDocumentIsCutToThePaperAndTooLongAPictureIsRefused)
{
    // A 1 MiB payment method and product name, printed from an Arabic screen.
    const std::string huge(1 << 20, 'x');
    storeSale("s-huge",
              Json{{"lines", Json::array({{{"product_name", huge}, {"quantity", "1"}}})},
                   {"payments", Json::array({{{"method", huge}, {"amount", 990}}})}});
    const auto arabic = awaitTask(documents("ar").sale("s-huge"));
    ASSERT_TRUE(arabic);
    // The ellipsis counts towards the limit: one character fewer than fieldLimit is kept, so the
    // cut text has exactly fieldLimit characters.
    const QString cut = QString(app::PrintedText::fieldLimit - 1, u'x') + QChar(0x2026);
    int cutFields = 0;
    for (const hw::ReceiptElement& element : arabic->elements) {
        if (const auto* columns = std::get_if<hw::ReceiptColumns>(&element)) {
            // The right column is not measured here; the oversized texts of this sale both belong
            // on the left.
            EXPECT_LE(columns->left.size(), app::PrintedText::fieldLimit);
            cutFields += columns->left == cut;
        }
    }
    EXPECT_EQ(cutFields, 2) << "the name and the method, each cut with an ellipsis";
    const hw::RasterImage picture = app::rasterizeReceipt(*arabic, hw::PaperWidth::mm80);
    // With both fields cut, the picture stays under the height limit that the next sale goes past.
    EXPECT_LT(picture.height(), app::longestReceiptDots);

    // Enough lines for more than 3 m of paper: refused before anything is painted.
    Json lines = Json::array();
    for (int i = 0; i < 2000; ++i)
        lines.push_back({{"product_name", "Soap"}, {"quantity", "1"}, {"line_total", 250}});
    storeSale("s-long", Json{{"lines", lines}});
    // Building the document does not check its length, so this succeeds. The refusal comes from
    // the rasterizer, which knows the paper width and therefore the height.
    const auto longest = awaitTask(documents("ar").sale("s-long"));
    EXPECT_THROW(app::rasterizeReceipt(*longest, hw::PaperWidth::mm80), app::ReceiptTooLong);
}

// Right to left, a lot, a date and a negative amount keep their characters' order.
class PrintedDirectionTest : public PrintDocumentsTest {
protected:
    static constexpr const char* lot = "12-345";
    static constexpr const char* date = "2026-01-31";
    static constexpr const char* deduction = "-12.50";

    // Every line the picture shows, each read left to right.
    static std::string shown(const hw::ReceiptDocument& document)
    {
        std::string text;
        // Each visual line ends with a line break, so a text that is found lies within one printed
        // line and was not pieced together from two. The lines depend on the width, hence the
        // fixed 80 mm.
        for (const QString& line : app::receiptVisualLines(document, hw::PaperWidth::mm80))
            text += line.toStdString() + "\n";
        return text;
    }
    // The receipt's sale, its medicine from lot 12-345 to 31 January 2026, 12.50 off the cart.
    std::string lotSale()
    {
        // The sale is completed in the normal way first and changed afterwards, since the lot
        // record and the sales row exist only then.
        const std::string saleId = sell(receiptSale(shift()));
        write([&](app::SqliteConnection& c) {
            const std::string key = app::DeviceKeys::rvSaleLots(saleId);
            // The value must be present: an absent one makes value() throw, which stops the test
            // instead of letting it run without a lot.
            Json lots = app::DeviceValueAccess::jsonValue(c, key).value();
            for (Json& line : lots["lines"]) {
                line["lot_number"] = lot;
                line["expires_on"] = date;
            }
            app::DeviceValueAccess::setJson(c, key, lots);
            // Only this column changes, so the receipt's sums no longer agree. That does no harm
            // here, because these tests look at the order of characters and not at the arithmetic.
            // 1250 prints as -12.50.
            execute(c, "UPDATE sales SET discount_total = 1250 WHERE id = ?", {saleId});
        });
        return saleId;
    }
};

TEST_F(PrintedDirectionTest, AnArabicReceiptPrintedShowsTheLotTheDateAndTheDiscountInOrder)
{
    const std::string saleId = lotSale();
    const auto arabic = awaitTask(documents("ar").sale(saleId));
    ASSERT_TRUE(arabic);
    FakeReceiptPrinter fake;
    // The settings name the fake printer's own host and port, and the factory builds a real
    // network printer from them, so the bytes travel the same way as to a device.
    const app::PrintService service(
        app::HardwareSettings{.connection = app::PrinterConnection::network,
                              .host = fake.host().toStdString(),
                              .port = fake.port()},
        [&](const app::HardwareSettings& s) -> std::unique_ptr<hw::ReceiptPrinter> {
            return std::make_unique<app::NetworkPrinter>(
                QString::fromStdString(s.host), s.port, std::chrono::seconds(4),
                std::chrono::milliseconds(1500), std::make_shared<ManualTimers>());
        },
        app::rasterizeReceipt);
    awaitTask(service.print(*arabic));
    // The printer receives three bytes ahead of the document and then exactly what encode returns,
    // so printing adds nothing else to the picture.
    EXPECT_EQ(fake.allReceived(),
              QByteArray("\x10\x04\x04", 3) + awaitTask(service.encode(*arabic)).bytes());
    // The bytes sent are a picture and cannot be searched for text, so the order is read from the
    // visual lines of the same document.
    const std::string paper = shown(*arabic);
    const auto lotAt = paper.find(lot);
    const auto dateAt = paper.find(date);
    const auto deductionAt = paper.find(deduction);
    // Each piece must be found before the positions are compared, because npos is the largest
    // value and would distort the result. A lot printed as 345-12 would already fail here.
    ASSERT_NE(lotAt, std::string::npos) << paper;
    ASSERT_NE(dateAt, std::string::npos) << paper;
    ASSERT_NE(deductionAt, std::string::npos) << paper;
    // Lot and date share a line; the discount comes lines below.
    EXPECT_LT(std::max(lotAt, dateAt), deductionAt);
}

// The store's own texts read on paper as on screen: each line of its address one piece, so an
// Arabic receipt does not move the street number to the line's end.
TEST_F(PrintedDirectionTest, EachLineOfTheStoresAddressKeepsItsOwnOrderInArabic)
{
    // The header contains a line break, so it must come out as two printed lines, each with its
    // own direction.
    setDevice(
        "receipt",
        Json{{"business", {{"name", "Corner 24"}}},
             {"templates",
              {{"80",
                {{"header", "12 Main Street\nPO Box 7, Kigali"}, {"footer", "Open 8 to 8"}}}}}});
    const auto arabic = awaitTask(documents("ar").sale(lotSale()));
    ASSERT_TRUE(arabic);
    const std::string paper = shown(*arabic);
    // Each text is searched for whole: if 12 moved behind Main Street, the characters would all be
    // there but the search would fail.
    for (const char* line : {"Corner 24", "12 Main Street", "PO Box 7, Kigali", "Open 8 to 8"})
        EXPECT_NE(paper.find(line), std::string::npos) << line << "\n" << paper;
}

TEST_F(PrintedDirectionTest, EveryDocumentKeepsItsNumbersInOrderInArabicAndUrdu)
{
    const std::string saleId = lotSale();
    const app::CompletedReturn done = awaitTask(records.completeReturn(app::CompleteReturnRequest{
        .approverId = till::managerId,
        .lines = {{.lineNo = 2, .quantity = core::Decimal::parse("0.25"), .restock = true}},
        .reason = "Wrong size",
        .refundMethod = "cash",
        .saleId = saleId,
        .shift = shift(),
        .staffId = till::cashierId}));
    // Unlike the earlier quotation this one has a phone and a discount, so that a number with a
    // dash and a negative amount are both on the page.
    const Json quotation = Json::parse(R"({
        "number": "Q1-000004", "customer_phone": "0300-1234567", "valid_until": "2026-01-31",
        "subtotal": 750, "discount_total": 1250, "total": 750,
        "lines": [{"product_name": "Soap", "quantity": "3.000", "unit_price": 250, "line_total": 750}]
    })");
    // Only the discount is set; it is the figure this test searches for, as -12.50.
    core::ShiftSummary summary{.discountTotal = 1250};
    const app::ClosedShift closed{"Z-0007", core::ZReport{.summary = summary}};
    for (const char* language : {"ar", "ur"}) {
        SCOPED_TRACE(language);
        const app::PrintDocuments d = documents(language);
        const std::string receipt = shown(*awaitTask(d.sale(saleId)));
        // The pieces are written with the digits 0 to 9, so the test also fails if a language
        // brings in digits of its own.
        for (const char* piece : {lot, date, deduction, "R1-000001"})
            EXPECT_THAT(receipt, HasSubstr(piece)) << receipt;
        const std::string slip = shown(awaitTask(d.saleReturn(done.returnId)));
        // The number of the return is known only at run time, so the list holds strings here and
        // not literals.
        for (const std::string& piece :
             {std::string("0.25"), std::string("R1-000001"), done.number})
            EXPECT_THAT(slip, HasSubstr(piece)) << slip;
        const std::string offer =
            shown(awaitTask(d.quotation(app::QuotationView{quotation, "open"})));
        for (const char* piece : {date, deduction, "0300-1234567", "Q1-000004"})
            EXPECT_THAT(offer, HasSubstr(piece)) << offer;
        const std::string z = shown(awaitTask(d.zReport(closed)));
        for (const char* piece : {deduction, "Z-0007"})
            EXPECT_THAT(z, HasSubstr(piece)) << z;
    }
}

class ZReportTest : public PrintDocumentsTest {
protected:
    app::ClosedShift closedShift()
    {
        // Amounts are in hundredths. The report prints them as given and works nothing out:
        // opening cash, cash sales and cash in, less refunds and cash out, would give 100.00 +
        // 24.00 + 10.00 - 5.00 - 2.00 = 127.00, but the expected cash printed is the 140.00 set
        // here. One void and two returns cover the singular and the plural wording.
        core::ShiftSummary summary{.openingCash = 10'000,
                                   .saleCount = 3,
                                   .grossSales = 4'000,
                                   .discountTotal = 100,
                                   .taxTotal = 300,
                                   .netSales = 3'900,
                                   .voidCount = 1,
                                   .voidTotal = 250,
                                   .returnCount = 2,
                                   .returnTotal = 500,
                                   .cashIn = 1'000,
                                   .cashOut = 200,
                                   .expectedCash = 14'000};
        summary.byMethod = {{"card", {.amount = 1'500}}, {"cash", {.amount = 2'400}}};
        summary.refundsByMethod = {{"cash", {.amount = 500}}};
        return app::ClosedShift{
            "Z-0007", core::ZReport{.summary = summary, .countedCash = 15'000, .variance = 1'000}};
    }
    void storeClosedRow(const char* denominations, const char* note)
    {
        write([&](app::SqliteConnection& c) {
            // The seeded shift becomes the row of report Z-0007. It is closed at 1773151200, which
            // is 14:00 UTC on 10 March 2026, three hours after it was opened. A null pointer is
            // bound as SQL NULL, which means nothing was recorded.
            execute(c,
                    "UPDATE shifts SET z_number = 'Z-0007', closed_at = 1773151200, "
                    "denominations = ?, note = ? WHERE id = ?",
                    {denominations ? app::SqlValue(std::string(denominations)) : nullptr,
                     note ? app::SqlValue(std::string(note)) : nullptr,
                     std::string(till::shiftId)});
        });
    }
    Lines zLines() { return documentLines(awaitTask(documents().zReport(closedShift()))); }

    // Discounts, returns, voids, refunds and cash out are positive in the summary and get their
    // minus sign only on paper.
    const Lines figures = {
        "Opening cash | 100.00", "Sales | 3",        "Gross sales | 40.00",
        "Discount | -1.00",      "Tax | 3.00",       "Net sales | 39.00 *",
        "2 returns | -5.00",     "1 void | -2.50",   "---",
        "Card | 15.00",          "Cash | 24.00",     "Refund · Cash | -5.00",
        "Cash in | 10.00",       "Cash out | -2.00", "---",
    };
    // Kept apart from the figures because the counted notes, when there are any, are printed
    // between the two.
    const Lines closing = {"Expected cash | 140.00", "Counted | 150.00 *", "Difference | 10.00 *"};
};

TEST_F(ZReportTest, WithoutItsShiftRowTheReportHasOnlyTheSummary)
{
    // With no closing time to be found, the header falls back to the clock's 11:00.
    EXPECT_THAT(zLines(),
                ElementsAreArray(joined(
                    joined(headerOf("Z report Z-0007", "3/10/2026 11:00"), figures), closing)));
}

TEST_F(ZReportTest, TheShiftRowAddsThePeriodTheCountedNotesAndTheNote)
{
    storeClosedRow(R"([{"value": 5000, "count": 3}, {"value": 50, "count": 0}])", "Till short");
    // The header now shows the closing time and a line with the whole period follows it. Each
    // denomination is multiplied out, 50.00 × 3 = 150.00, and one counted as zero is still listed.
    // The note comes last.
    const Lines expected =
        joined(joined(joined(headerOf("Z report Z-0007", "3/10/2026 14:00"),
                             joined({"3/10/2026 11:00 to 3/10/2026 14:00"}, figures)),
                      {"50.00 × 3 | 150.00", "0.50 × 0 | 0.00"}),
               joined(closing, {"Till short"}));
    EXPECT_THAT(zLines(), ElementsAreArray(expected));
    build("z-report", [&](const app::PrintDocuments& d) { return d.zReport(closedShift()); });

    // The four cases lack the count, lack the value, are an object instead of a list, and give the
    // value as text. Each refuses the report instead of printing a partial count.
    for (const char* broken : {R"([{"value": 5000}])", R"([{"count": 2}])", R"({"value": 1})",
                               R"([{"value": "50.00", "count": 2}])"}) {
        SCOPED_TRACE(broken);
        storeClosedRow(broken, nullptr);
        EXPECT_THROW(zLines(), core::TypeError);
    }
    // The value is the largest 64-bit number, so a count of 2 already takes the product out of
    // range.
    storeClosedRow(R"([{"value": 9223372036854775807, "count": 2}])", nullptr);
    EXPECT_THROW(zLines(), core::StateError) << "beyond 64 bits, never wrapped";
}

TEST_F(ZReportTest, ADeductionWhoseNegativeIsBeyond64BitsIsRefusedNotWrapped)
{
    using Figure = std::int64_t core::ShiftSummary::*;
    // These four are printed with their sign turned. Pointers to members let one loop spoil a
    // single figure at a time in an otherwise good report.
    for (const Figure figure :
         {&core::ShiftSummary::discountTotal, &core::ShiftSummary::returnTotal,
          &core::ShiftSummary::voidTotal, &core::ShiftSummary::cashOut}) {
        app::ClosedShift shift = closedShift();
        // INT64_MIN is -2^63, and its negative, 2^63, is one more than the largest 64-bit number.
        shift.report.summary.*figure = INT64_MIN;
        EXPECT_THROW(awaitTask(documents().zReport(shift)), core::StateError);
    }
    // Refunds by method are turned negative as well, but they sit in a map and not in a plain
    // member, so the loop above cannot reach them.
    app::ClosedShift refunded = closedShift();
    refunded.report.summary.refundsByMethod["cash"].amount = INT64_MIN;
    EXPECT_THROW(awaitTask(documents().zReport(refunded)), core::StateError);
}

TEST(ReceiptText, QuantitiesLoseTheirTrailingZerosOnly)
{
    // Zeros are dropped only after the decimal point, so 10 and 100 keep theirs. Digits past the
    // third place are cut and not rounded: 1.23456 becomes 1.234, where rounding would give 1.235.
    const std::pair<const char*, const char*> cases[] = {
        {"2.000", "2"},       {"1.500", "1.5"}, {"100.000", "100"}, {"0.250", "0.25"},
        {"1.23456", "1.234"}, {"10", "10"},     {"-0.500", "-0.5"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(app::receiptQuantity(stored), QString::fromUtf8(shown)) << stored;
    // An exponent is refused, even though 1e3 could be read as a number.
    EXPECT_THROW(app::receiptQuantity("1e3"), core::FormatError);
}

TEST(ReceiptText, TimesAreTheLocalesNumericDateAndTwentyFourHourTime)
{
    qputenv("TZ", "UTC");
    const app::DateTime at{std::chrono::milliseconds(1'773'162'300'000)}; // 2026-03-10T17:05Z
    EXPECT_EQ(app::receiptTime(at, QStringLiteral("en")), QStringLiteral("3/10/2026 17:05"));
    EXPECT_EQ(app::receiptTime(at, QStringLiteral("fr")), QStringLiteral("10/03/2026 17:05"));
    // Nairobi is three hours ahead of UTC, so 17:05 becomes 20:05. The change takes effect at the
    // next call, which shows that the zone is not fixed when the program starts.
    qputenv("TZ", "Africa/Nairobi");
    EXPECT_EQ(app::receiptTime(at, QStringLiteral("en")), QStringLiteral("3/10/2026 20:05"));
    // The variable belongs to the whole process, so it is set back for the tests that run
    // afterwards.
    qputenv("TZ", "UTC");
}

} // namespace
} // namespace pos::test
