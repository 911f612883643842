#include "pos_app/data/device_values.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/query.h"
#include "pos_core/src/errors.h"
#include "pos_core/src/json_text.h"
#include "tests/pos_app/data/test_database.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(DeviceKeys, ComposedKeysAppendTheirPart)
{
    EXPECT_EQ(DeviceKeys::overflow("return"), "overflow.return");
    EXPECT_EQ(DeviceKeys::rvSaleLots("01hv3k9x4m2n8p5q7r6s0t1v2w"),
              "rv.sale_lots.01hv3k9x4m2n8p5q7r6s0t1v2w");
}

class DeviceValuesTest : public ::testing::Test {
protected:
    ~DeviceValuesTest() override { QCoro::waitFor(m_database->close()); }

    std::int64_t rowsWithKey(std::string key)
    {
        return testing::await(m_database->run([&](SqliteConnection& c) {
            return static_cast<std::int64_t>(
                customSelect(c, "SELECT key FROM device_values WHERE key = ?", {key}).size());
        }));
    }
    std::optional<std::string> storedText(std::string key)
    {
        return testing::await(DeviceValueAccess::value(*m_database, key));
    }

    testing::DatabaseFolder m_folder;
    std::unique_ptr<AppDatabase> m_database = m_folder.open();
};

TEST_F(DeviceValuesTest, MissingKeyReadsAsNone)
{
    EXPECT_EQ(storedText("language"), std::nullopt);
    EXPECT_EQ(testing::await(DeviceValueAccess::jsonValue(*m_database, "activation")),
              std::nullopt);
}

TEST_F(DeviceValuesTest, SetValueTwiceLeavesOneRowWithTheSecondText)
{
    testing::await(DeviceValueAccess::setValue(*m_database, "language", "fr"));
    testing::await(DeviceValueAccess::setValue(*m_database, "language", "tr"));

    EXPECT_EQ(storedText("language"), "tr");
    EXPECT_EQ(rowsWithKey("language"), 1);
}

TEST_F(DeviceValuesTest, JsonObjectComesBackWithItsKeyOrder)
{
    const Json activation = {{"id", "act-1"}, {"epoch", 3}, {"after", {{"z", 1}, {"a", 2}}}};
    testing::await(
        DeviceValueAccess::setJson(*m_database, std::string(DeviceKeys::activation), activation));

    const std::optional<Json> read = testing::await(
        DeviceValueAccess::jsonValue(*m_database, std::string(DeviceKeys::activation)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dump(), activation.dump());
}

TEST_F(DeviceValuesTest, NullJsonIsStoredAsTextAndReadsAsNotSet)
{
    testing::await(DeviceValueAccess::setJson(*m_database, "device", Json()));

    EXPECT_EQ(storedText("device"), "null");
    EXPECT_EQ(testing::await(DeviceValueAccess::jsonValue(*m_database, "device")), std::nullopt);
}

TEST_F(DeviceValuesTest, TextThatIsNotJsonOrNestsTooDeepFailsToDecode)
{
    const std::string texts[] = {"{not json", std::string("{}\0{}", 5),
                                 std::string(100'000, '[') + std::string(100'000, ']')};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 10));
        testing::await(DeviceValueAccess::setValue(*m_database, "receipt", text));
        EXPECT_THROW(testing::await(DeviceValueAccess::jsonValue(*m_database, "receipt")),
                     core::JsonTextError);
    }
}

// What is stored must read back.
TEST_F(DeviceValuesTest, ValueNestedBeyondTheBoundIsNotStored)
{
    Json deep = Json::object();
    for (int level = 1; level < core::maxJsonDepth; ++level)
        deep = Json{{"a", std::move(deep)}};
    testing::await(DeviceValueAccess::setJson(*m_database, "receipt", deep));
    EXPECT_EQ(testing::await(DeviceValueAccess::jsonValue(*m_database, "receipt")), deep);

    EXPECT_THROW(
        testing::await(DeviceValueAccess::setJson(*m_database, "hardware", Json::array({deep}))),
        core::ArgumentError);
    EXPECT_EQ(storedText("hardware"), std::nullopt);
}

TEST_F(DeviceValuesTest, RemoveDeletesTheRowAndIgnoresAnAbsentKey)
{
    testing::await(DeviceValueAccess::setValue(*m_database, "clock_suspect", "backwards"));
    testing::await(DeviceValueAccess::removeValue(*m_database, "clock_suspect"));
    EXPECT_NO_THROW(testing::await(DeviceValueAccess::removeValue(*m_database, "clock_suspect")));
    EXPECT_EQ(storedText("clock_suspect"), std::nullopt);
}

// A write made inside the caller's transaction is undone with it.
TEST_F(DeviceValuesTest, WritesJoinTheCallersTransaction)
{
    testing::await(DeviceValueAccess::setValue(*m_database, "overflow.receipt", "7"));
    const std::string lots = DeviceKeys::rvSaleLots("sale-1");

    EXPECT_THROW(testing::await(m_database->transaction([&](SqliteConnection& c) {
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
