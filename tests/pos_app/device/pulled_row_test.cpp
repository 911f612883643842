// Reading the keys of a server object.
#include "pos_app/device/pulled_row.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

// A reference into a temporary would dangle by the next statement, so only a named object is
// taken; a present-or-absent value has to be named first.
template <class Argument>
constexpr bool readsFrom = requires(Argument&& object)
{
    pulled::member(std::forward<Argument>(object), "key");
    pulled::object(std::forward<Argument>(object), "key");
    pulled::list(std::forward<Argument>(object), "key");
};

TEST(PulledRow, ReadsOnlyFromANamedObject)
{
    static_assert(readsFrom<const Json&>);
    EXPECT_FALSE(readsFrom<Json>);
    EXPECT_FALSE(readsFrom<Json&&>);

    const Json row = {{"key", {{"inner", 1}}}};
    const Json& inner = pulled::member(row, "key");
    EXPECT_EQ(pulled::member(inner, "inner"), Json(1));
    for (const Json& notAnObject : {Json(nullptr), Json("key"), Json::array({"key"})})
        EXPECT_TRUE(pulled::member(notAnObject, "key").is_null()) << notAnObject.dump();
}

} // namespace
} // namespace pos::app
