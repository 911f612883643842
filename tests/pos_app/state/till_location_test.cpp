// The till's location as the stock forms and the back office's home read it from the real
// database: its id, none, or a stored value that does not read; its name, or none.
#include "pos_app/data/device_values.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/till_facts.h"
#include "pos_app/state/till_location.h"
#include "pos_core/errors.h"
#include "tests/pos_app/state/state_fixture.h"

namespace pos::test {
namespace {

class TillLocationTest : public StateTest {
protected:
    std::optional<std::string> read() { return awaitTask(app::tillLocationId(providers)); }
    // The store's name once the device values hold `stored` again.
    bool named(const Json& stored, const std::string& name)
    {
        awaitTask(app::DeviceValueAccess::setJson(db(), "location", stored));
        providers.invalidate(app::deviceInfoProvider);
        return waitFor(app::tillFactsProvider, [&](const app::TillFacts& facts) {
            return facts.store.toStdString() == name;
        });
    }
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

TEST_F(TillLocationTest, TheStoresNameIsTheLocationsOrNoneWhenItDoesNotRead)
{
    EXPECT_EQ(settled(app::tillFactsProvider).store, "") << "nothing stored";
    const Json named = {{"id", "loc-7"}, {"name", "Main street"}};
    const Json nameless[] = {
        Json{{"id", "loc-7"}},   Json{{"name", 7}},
        Json{{"name", nullptr}}, Json{{"name", Json::array({"Harbour"})}},
        Json("Main street"),     Json::array({named}),
    };
    for (const Json& stored : nameless) {
        SCOPED_TRACE(stored.dump());
        ASSERT_TRUE(this->named(named, "Main street"));
        EXPECT_TRUE(this->named(stored, ""));
    }
}

} // namespace
} // namespace pos::test
