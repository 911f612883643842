// The till's location as the stock forms read it from the real database: its id, none, or a
// stored value that does not read.
#include "pos_app/data/device_values.h"
#include "pos_app/state/till_location.h"
#include "pos_core/errors.h"
#include "tests/pos_app/state/state_fixture.h"

namespace pos::test {
namespace {

class TillLocationTest : public StateTest {
protected:
    std::optional<std::string> read() { return awaitTask(app::tillLocationId(providers)); }
};

TEST_F(TillLocationTest, TheIdOfTheStoredLocationOrNone)
{
    EXPECT_EQ(read(), std::nullopt) << "nothing stored";
    struct Case {
        const char* name;
        Json stored;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"an id", {{"id", "loc-7"}, {"name", "Main street"}}, "loc-7"},
        {"no id", {{"name", "Main street"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        awaitTask(app::DeviceValueAccess::setJson(db(), "location", c.stored));
        EXPECT_EQ(read(), c.id);
    }
}

TEST_F(TillLocationTest, AStoredValueThatDoesNotReadFailsTheLoad)
{
    for (const Json& stored : {Json{{"id", 7}}, Json("loc-7"), Json::array({"loc-7"})}) {
        SCOPED_TRACE(stored.dump());
        awaitTask(app::DeviceValueAccess::setJson(db(), "location", stored));
        EXPECT_THROW(read(), core::FormatError);
    }
}

} // namespace
} // namespace pos::test
