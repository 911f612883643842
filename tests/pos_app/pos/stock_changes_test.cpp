// A write's stock changes: every level read in one statement and written once, as if each change
// had been written in turn.
#include "pos_app/pos/stock_changes.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace pos::test {
namespace {

using app::SqliteConnection;
using core::Decimal;

class StockChangesTest : public SeededTillTest {
protected:
    std::string levels()
    {
        return text("SELECT group_concat(variant_id || '=' || quantity, ' ') FROM "
                    "(SELECT * FROM stock_levels ORDER BY variant_id)")
            .value_or("");
    }
};

TEST_F(StockChangesTest, EachLevelTakesItsChangesInTurn)
{
    const struct {
        const char* what;
        const char* storedSoap; // the soap's stored figure before the changes
        std::vector<std::pair<std::string, const char*>> changes;
        const char* after; // every stored level afterwards
    } cases[] = {
        {"one change per variant",
         "100.000",
         {{till::soap, "-2"}, {till::rice, "-5.000"}},
         "0000000000000000000000amox=30.000 v-rice=45.000 v-soap=98.000"},
        {"several changes of one variant among others",
         "100.000",
         {{till::soap, "-2"}, {till::rice, "-5"}, {till::soap, "-0.5"}, {till::soap, "4"}},
         "0000000000000000000000amox=30.000 v-rice=45.000 v-soap=101.500"},
        // A figure with more decimals than the till keeps is cut at the first change, and each
        // later one applies to what the one before wrote: 0.0015 - 0.001 is 0.000, then -0.001
        // (one change of -0.002 would have left 0.000).
        {"a finer figure crossing zero",
         "0.0015",
         {{till::soap, "-0.001"}, {till::soap, "-0.001"}},
         "0000000000000000000000amox=30.000 v-rice=50.000 v-soap=-0.001"},
        {"no level, another case of an id, a figure that does not read: kept as they are",
         "many",
         {{till::carrierBag, "-1"}, {"V-RICE", "-1"}, {till::soap, "-1"}},
         "0000000000000000000000amox=30.000 v-rice=50.000 v-soap=many"},
        {"nothing to change",
         "100.000",
         {},
         "0000000000000000000000amox=30.000 v-rice=50.000 v-soap=100.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write([&](SqliteConnection& connection) {
            connection.exec("UPDATE stock_levels SET quantity = CASE variant_id "
                            "WHEN 'v-rice' THEN '50.000' ELSE '30.000' END");
            auto soap = connection.prepare(
                "UPDATE stock_levels SET quantity = ? WHERE variant_id = 'v-soap'");
            soap.bind(1, c.storedSoap).step();
        });
        app::StockChanges changes;
        for (const auto& [variantId, delta] : c.changes)
            changes.add(variantId, Decimal::parse(delta));
        write([&](SqliteConnection& connection) { changes.apply(connection); });
        EXPECT_EQ(levels(), c.after);
    }
}

} // namespace
} // namespace pos::test
