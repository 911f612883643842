// A report answer read into its record: typed values, types and styles the view does not know,
// and what it makes of a broken or hostile answer on loopback.
#include "pos_app/manager/accounting_client.h"
#include "pos_app/manager/customers_client.h"
#include "pos_app/manager/report_record.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace pos::test {
namespace {

using app::Report;
using app::ReportRowStyle;
using app::ReportValueType;

// Each case's value goes in twice, as a summary entry and as a cell under a column of the same
// type, so both ways into the record must agree on type, text and amount. The type alone decides
// how a value is read: 12 under "percent" becomes plain text "12" with no amount, though the same
// number under "money" would have one.
TEST(ReportRecordTest, ValuesReadByTheirColumnsTypeAndAnUnknownTypeOrStyleShowsAsSent)
{
    // The cast comes before the addition because adding 1 to the signed maximum would overflow,
    // which is undefined. The result, 9223372036854775808, fits the unsigned type but no signed
    // 64-bit amount.
    const std::uint64_t pastInt64 = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    struct Case {
        const char* what;
        Json type;
        Json value;
        ReportValueType read;
        std::optional<QString> text; // none: not looked at
        // Unlike the text, this is compared in every case: none here means the record must hold no
        // amount. So -99.9 must give -99 (rounding down would give -100), while "n/a" and 1e30
        // must give none and still not fail the read.
        std::optional<std::int64_t> money;
    } const cases[] = {
        {"money, whole", "money", 250075, ReportValueType::Money, "250075", 250075},
        {"money, cut toward zero", "money", -99.9, ReportValueType::Money, "-99.9", -99},
        {"money that is a text", "money", "n/a", ReportValueType::Money, "n/a", std::nullopt},
        {"money past 64 bits", "money", pastInt64, ReportValueType::Money,
         QString::number(pastInt64), std::nullopt},
        {"money at the 64-bit floor", "money", std::numeric_limits<std::int64_t>::min(),
         ReportValueType::Money, QString::number(std::numeric_limits<std::int64_t>::min()),
         std::numeric_limits<std::int64_t>::min()},
        {"money of 1e30", "money", 1e30, ReportValueType::Money, std::nullopt, std::nullopt},
        {"a number", "number", 1.5, ReportValueType::Number, "1.5", std::nullopt},
        {"a date", "date", "2026-03-31", ReportValueType::Date, "2026-03-31", std::nullopt},
        {"a type the view does not know", "percent", 12, ReportValueType::Text, "12", std::nullopt},
        {"a type that is no text", 7, true, ReportValueType::Text, "true", std::nullopt},
        {"no type", nullptr, "Cash", ReportValueType::Text, "Cash", std::nullopt},
        {"an empty text", "text", "", ReportValueType::Text, QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Report report = Report::fromJson(
            {{"summary", {{{"label", "Figure"}, {"type", c.type}, {"value", c.value}}}},
             {"columns", {{{"key", "k"}, {"type", c.type}}}},
             {"rows", {{{"cells", {{"k", c.value}}}}}}});
        // An ASSERT, since the lines below index the summary and an empty one would be read past
        // its end.
        ASSERT_EQ(report.summary.size(), 1u);
        EXPECT_EQ(report.summary[0].type, c.read);
        EXPECT_EQ(report.columns[0].type, c.read);
        EXPECT_EQ(report.summary[0].value.money, c.money);
        EXPECT_EQ(report.cell(0, "k").money, c.money);
        // Only the 1e30 case has no expected text, so how so large a number is written out is left
        // open while its missing amount is still checked.
        if (c.text) {
            EXPECT_EQ(report.summary[0].value.text, *c.text);
            EXPECT_EQ(report.cell(0, "k").text, *c.text);
        }
    }

    // A null style is Plain, but the number 7 is not treated as missing: it reads as Emphasised,
    // the same as "total". A row whose style is not understood therefore still stands out.
    struct Styled {
        Json style;
        ReportRowStyle read;
    } const styles[] = {{nullptr, ReportRowStyle::Plain},
                        {"heading", ReportRowStyle::Heading},
                        {"total", ReportRowStyle::Emphasised},
                        {7, ReportRowStyle::Emphasised}};
    // Reading the row with at(0) makes a dropped row throw and fail the test instead of reading
    // past the end.
    for (const Styled& s : styles)
        EXPECT_EQ(Report::fromJson({{"rows", {{{"style", s.style}}}}}).rows.at(0).style, s.read)
            << s.style.dump();
}

TEST(ReportRecordTest, PartsLeftOutAreEmptyAndOnlyTheCellsOfItsColumnsAreKept)
{
    // Each list mixes a good entry with one of the wrong kind. Wrong entries are skipped one by
    // one without failing the report, so the counts below are smaller than the lists sent.
    const Report report = Report::fromJson(Json::parse(R"({
        "key": 7, "title": null,
        "summary": ["not an object", {"label": "Lines", "value": null}],
        "columns": [{"key": "name"}, 3],
        "rows": [{"cells": {"name": null, "other": "x"}}, "not a row", {}]
    })"));
    // A number sent as the key is kept as its text, whereas the null title beside it reads as
    // empty.
    EXPECT_EQ(report.key, QStringLiteral("7"));
    EXPECT_TRUE(report.title.isEmpty());
    EXPECT_TRUE(report.subtitle.isEmpty());
    ASSERT_EQ(report.summary.size(), 1u) << "an entry that is no object is left out";
    // The null value empties only the figure; the entry itself stays, which is why the summary
    // still counts one.
    EXPECT_TRUE(report.summary[0].value.text.isEmpty());
    ASSERT_EQ(report.columns.size(), 1u);
    // Three entries were sent: the text is dropped, while the empty object counts as a row without
    // cells.
    ASSERT_EQ(report.rows.size(), 2u);
    EXPECT_TRUE(report.rows[0].cells.empty()) << "a null cell, and one of no column";
    // Asking for a cell that is not there gives an empty one, so a caller need not check the row
    // number first.
    EXPECT_TRUE(report.cell(5, "name").text.isEmpty()) << "a row past the end";
    EXPECT_TRUE(Report::fromJson(Json::object()).rows.empty());
}

// Adds nothing to its base; it gives these tests a suite name of their own along with the
// signed-in server and api they use.
class ReportAnswerTest : public SignedInManager {};

// The answers are first run through the shared check, whose call throws the report away. The two
// oversized ones are then served again, so that their contents can be looked at as well.
TEST_F(ReportAnswerTest, HostileAnswersReadOrFailPlainly)
{
    const Json good = Json::parse(R"({"key": "trial-balance", "title": "Trial balance",
        "columns": [{"key": "name"}, {"key": "debit", "type": "money"}],
        "rows": [{"cells": {"name": "Cash", "debit": 100}}]})");
    Json longTitle = good;
    longTitle["title"] = std::string(1 << 20, 'x');
    Json many = good;
    // The copied "Cash" row is cleared first, so that row i carries "a-i" and the amount i, and
    // the last one can be checked by its index.
    many["rows"] = Json::array();
    for (int i = 0; i < 10000; ++i)
        many["rows"].push_back({{"cells", {{"name", "a-" + std::to_string(i)}, {"debit", i}}}});
    // Takes a fresh copy of the good report, replaces one part and wraps it in "data", so a case
    // fails because of that part and nothing else.
    const auto with = [&](const char* key, Json value) {
        Json report = good;
        report[key] = std::move(value);
        return Json{{"data", std::move(report)}};
    };
    // The last value says whether the answer should read. A list of the wrong kind, or cells that
    // are a text, fails the whole report, unlike a stray entry inside a proper list, which the
    // record skips. Size alone is no reason to fail.
    const std::vector<HostileAnswer> answers{
        {"the whole answer null", Json(), false},
        {"data null", {{"data", nullptr}}, false},
        {"data a text", {{"data", "report"}}, false},
        {"data a list", {{"data", Json::array({good})}}, false},
        {"rows a text", with("rows", "rows"), false},
        {"columns an object", with("columns", {{"key", "name"}}), false},
        {"summary a number", with("summary", 3), false},
        {"cells a text", with("rows", {{{"cells", "Cash"}}}), false},
        {"a title of 1 MiB", {{"data", longTitle}}, true},
        {"10,000 rows", {{"data", many}}, true},
        {"the report itself", {{"data", good}}, true}};
    const QString path = QStringLiteral("accounting/reports/trial-balance");
    expectHostileAnswersHeld(server, path, answers, [&] {
        awaitTask(app::accounting_api::report(api, "trial-balance", {}));
    });

    // The handler holds the large answer by reference, so it may only be asked while this test's
    // locals are alive.
    server.on("GET", path, [&](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", many}});
    });
    const Report read = awaitTask(app::accounting_api::report(api, "trial-balance", {}));
    // Stops here if rows are missing, since a cell past the end reads as empty and would hide the
    // real cause.
    ASSERT_EQ(read.rows.size(), 10000u);
    // The last row is the one looked at, to show that the list was read to its end and not cut
    // short.
    EXPECT_EQ(read.cell(9999, "name").text, QStringLiteral("a-9999"));
    EXPECT_EQ(read.cell(9999, "debit").money, 9999);
    server.on("GET", path, [&](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", longTitle}});
    });
    // The title is made of 1,048,576 plain letters, each one unit of a QString, so the length can
    // be compared directly.
    EXPECT_EQ(awaitTask(app::accounting_api::report(api, "trial-balance", {})).title.size(),
              1 << 20)
        << "kept whole";
}

TEST_F(ReportAnswerTest, ACustomerStatementIsReadAsAReport)
{
    server.on("GET", QStringLiteral("accounting/reports/customer-statement"),
              [](const RecordedRequest&) {
                  return FakeAnswer::json(200, Json::parse(R"({"data": {"key": "customer-statement",
                          "columns": [{"key": "balance", "type": "money"}],
                          "rows": [{"cells": {"balance": 7500}}]}})"));
              });
    // The statement comes back through another client but as the same record, so its balance gets
    // an amount only because its column says "money".
    const Report statement =
        awaitTask(app::customers_api::statement(api, "c-1", "2026-01-01", "2026-03-31"));
    EXPECT_EQ(statement.key, QStringLiteral("customer-statement"));
    EXPECT_EQ(statement.cell(0, "balance").money, 7500);
    server.on("GET", QStringLiteral("accounting/reports/customer-statement"),
              [](const RecordedRequest&) {
                  return FakeAnswer::json(200, {{"data", {{"rows", "none"}}}});
              });
    // The wrong rows surface as a TypeError out of the awaited call, not as a statement without
    // rows that could pass for a customer with no entries.
    EXPECT_THROW(awaitTask(app::customers_api::statement(api, "c-1", "2026-01-01", "2026-03-31")),
                 core::TypeError);
}

} // namespace
} // namespace pos::test
