/*
 * Exercises the key-value rows of device_values through DeviceValueAccess, as plain text and as
 * JSON, on the database the fixture supplies. Calls that take db() return tasks, which awaitTask
 * runs to their end; the overloads that take a SqliteConnection give their result at once and are
 * used inside a transaction the caller has open. An absent key reads as nullopt, and rows are
 * counted with a direct query where a read could not show a duplicate.
 */
#include "pos_app/data/device_values.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/query.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

TEST(DeviceKeys, ComposedKeysAppendTheirPart)
{
    EXPECT_EQ(DeviceKeys::overflow("return"), "overflow.return");
    EXPECT_EQ(DeviceKeys::rvSaleLots("01hv3k9x4m2n8p5q7r6s0t1v2w"),
              "rv.sale_lots.01hv3k9x4m2n8p5q7r6s0t1v2w");
}

class DeviceValuesTest : public test::DatabaseTest {
protected:
    // Counts with SQL of its own, because value() hands back one text and would hide a second row
    // under the same key.
    std::int64_t rowsWithKey(std::string key)
    {
        return test::awaitTask(db().run([&](SqliteConnection& c) {
            return static_cast<std::int64_t>(
                customSelect(c, "SELECT key FROM device_values WHERE key = ?", {key}).size());
        }));
    }
    std::optional<std::string> storedText(std::string key)
    {
        return test::awaitTask(DeviceValueAccess::value(db(), key));
    }
};

TEST_F(DeviceValuesTest, MissingKeyReadsAsNone)
{
    EXPECT_EQ(storedText("language"), std::nullopt);
    EXPECT_EQ(test::awaitTask(DeviceValueAccess::jsonValue(db(), "activation")), std::nullopt);
}

TEST_F(DeviceValuesTest, SetValueTwiceLeavesOneRowWithTheSecondText)
{
    test::awaitTask(DeviceValueAccess::setValue(db(), "language", "fr"));
    test::awaitTask(DeviceValueAccess::setValue(db(), "language", "tr"));

    EXPECT_EQ(storedText("language"), "tr");
    EXPECT_EQ(rowsWithKey("language"), 1);
}

TEST_F(DeviceValuesTest, JsonObjectComesBackWithItsKeyOrder)
{
    // z comes before a, so a JSON type that sorted its keys would dump a first and fail the text
    // comparison below.
    const Json activation = {{"id", "act-1"}, {"epoch", 3}, {"after", {{"z", 1}, {"a", 2}}}};
    test::awaitTask(
        DeviceValueAccess::setJson(db(), std::string(DeviceKeys::activation), activation));

    const std::optional<Json> read =
        test::awaitTask(DeviceValueAccess::jsonValue(db(), std::string(DeviceKeys::activation)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dump(), activation.dump());
}

TEST_F(DeviceValuesTest, NullJsonIsStoredAsTextAndReadsAsNotSet)
{
    test::awaitTask(DeviceValueAccess::setJson(db(), "device", Json()));

    // The row exists and holds the four letters null; only the JSON read turns that into no value.
    EXPECT_EQ(storedText("device"), "null");
    EXPECT_EQ(test::awaitTask(DeviceValueAccess::jsonValue(db(), "device")), std::nullopt);
}

TEST_F(DeviceValuesTest, TextThatIsNotJsonOrNestsTooDeepFailsToDecode)
{
    // The explicit length 5 keeps the NUL and the second pair of braces; without it the string
    // would end after {} and be valid JSON. The last text is well-formed, but 100,000 arrays deep.
    const std::string texts[] = {"{not json", std::string("{}\0{}", 5),
                                 std::string(100'000, '[') + std::string(100'000, ']')};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 10));
        test::awaitTask(DeviceValueAccess::setValue(db(), "receipt", text));
        EXPECT_THROW(test::awaitTask(DeviceValueAccess::jsonValue(db(), "receipt")),
                     core::JsonTextError);
    }
}

// What is stored must read back.
TEST_F(DeviceValuesTest, ValueNestedBeyondTheBoundIsNotStored)
{
    // The empty object is level 1 and each pass adds one, so deep ends at exactly maxJsonDepth
    // levels: a bound of 4 would take three passes.
    Json deep = Json::object();
    for (int level = 1; level < core::maxJsonDepth; ++level)
        deep = Json{{"a", std::move(deep)}};
    test::awaitTask(DeviceValueAccess::setJson(db(), "receipt", deep));
    EXPECT_EQ(test::awaitTask(DeviceValueAccess::jsonValue(db(), "receipt")), deep);

    // The array around deep adds the one level too many, and the refused write must leave no row.
    EXPECT_THROW(test::awaitTask(DeviceValueAccess::setJson(db(), "hardware", Json::array({deep}))),
                 core::ArgumentError);
    EXPECT_EQ(storedText("hardware"), std::nullopt);
}

TEST_F(DeviceValuesTest, RemoveDeletesTheRowAndIgnoresAnAbsentKey)
{
    test::awaitTask(DeviceValueAccess::setValue(db(), "clock_suspect", "backwards"));
    test::awaitTask(DeviceValueAccess::removeValue(db(), "clock_suspect"));
    EXPECT_NO_THROW(test::awaitTask(DeviceValueAccess::removeValue(db(), "clock_suspect")));
    EXPECT_EQ(storedText("clock_suspect"), std::nullopt);
}

// A write made inside the caller's transaction is undone with it.
TEST_F(DeviceValuesTest, WritesJoinTheCallersTransaction)
{
    test::awaitTask(DeviceValueAccess::setValue(db(), "overflow.receipt", "7"));
    const std::string lots = DeviceKeys::rvSaleLots("sale-1");

    // The throw comes after a set, an overwrite and a remove, so the rollback has to undo all
    // three kinds of write. The read before it shows that the transaction sees its own changes.
    EXPECT_THROW(test::awaitTask(db().transaction([&](SqliteConnection& c) {
                     DeviceValueAccess::setJson(c, lots, Json{{"lines", Json::array()}});
                     DeviceValueAccess::setValue(c, "overflow.receipt", "8");
                     DeviceValueAccess::removeValue(c, "overflow.receipt");
                     EXPECT_EQ(DeviceValueAccess::value(c, lots), R"({"lines":[]})");
                     throw std::runtime_error("sale refused");
                 })),
                 std::runtime_error);

    EXPECT_EQ(storedText(lots), std::nullopt);
    EXPECT_EQ(storedText("overflow.receipt"), "7");
}

} // namespace
} // namespace pos::app
