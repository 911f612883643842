/*
 * Runs the typed query builder against a real database and checks the rows that come back, not the
 * SQL it writes. The fixture stores four variants and two products before each test, and the
 * expected ids, counts and prices follow from those rows. Statements run inside a callback given
 * to `read`, which supplies the connection, for writes as well as for selects, and what the
 * callback returns reaches the test.
 */
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "tests/support/database_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pos::app {
namespace {

using namespace pos::test;
using ::testing::ElementsAre;

// Variant v4 names product p3, which is never stored; the join tests rely on that gap.
class Queries : public DatabaseTest {
protected:
    void SetUp() override
    {
        read([this](SqliteConnection& c) {
            for (auto [id, product, name, price] : {std::tuple("v1", "p1", "Small", 100),
                                                    {"v2", "p1", "Large", 300},
                                                    {"v3", "p2", "Bar", 90},
                                                    {"v4", "p3", "Lone", 50}})
                insert(c, d.variants(),
                       VariantsCompanion::insert(id, product, price, true, std::string(name)));
            insert(c, d.products(),
                   ProductsCompanion::insert("p1", "Paracetamol", true, true, "approved"));
            insert(c, d.products(),
                   ProductsCompanion::insert("p2", "Soap", false, true, "approved"));
        });
    }

    // Reduces rows to their ids in the order returned, so one comparison checks both the filter
    // and the sort.
    static std::vector<std::string> ids(const std::vector<Variant>& variants)
    {
        std::vector<std::string> result;
        for (const auto& v : variants)
            result.push_back(v.id());
        return result;
    }

    const AppDatabase& d = db();
};

TEST_F(Queries, SelectFiltersOrdersAndLimits)
{
    const auto& v = d.variants();
    read([&](SqliteConnection& c) {
        // Product p1 has v1 at 100 and v2 at 300, so descending price puts v2 first.
        EXPECT_THAT(ids(select(c, v).where(v.productId() == "p1").orderBy(desc(v.price())).get()),
                    ElementsAre("v2", "v1"));
        // The price test keeps 90, 100 and 300, and the negated id then drops v2 at 300.
        EXPECT_THAT(
            ids(select(c, v).where(v.price() >= 90 && !(v.id() == "v2")).orderBy(v.price()).get()),
            ElementsAre("v3", "v1"));
        // The first argument is the number of rows and the second how many to skip: v1 is passed
        // over and two rows follow.
        EXPECT_THAT(ids(select(c, v).orderBy(v.id()).limit(2, 1).get()), ElementsAre("v2", "v3"));
        EXPECT_THAT(ids(select(c, v)
                            .where(isIn(v.id(), std::vector<std::string>{"v4", "v1"}))
                            .orderBy(v.id())
                            .get()),
                    ElementsAre("v1", "v4"));
        // No stored variant sets a sku, so only the test on the name removes a row.
        EXPECT_THAT(
            ids(select(c, v).where(isNull(v.sku())).where(v.name() != "Bar").orderBy(v.id()).get()),
            ElementsAre("v1", "v2", "v4"));
        // No match is an ordinary empty result, but two matches throw instead of returning the
        // first.
        EXPECT_EQ(select(c, v).where(v.id() == "none").getSingleOrNull(), std::nullopt);
        EXPECT_THROW(select(c, v).where(v.productId() == "p1").getSingleOrNull(),
                     std::runtime_error);
    });
}

// SQLite allows 32,766 variables in a statement; a set is one of them however large.
TEST_F(Queries, ASetOfAHundredThousandValuesIsOneBoundValue)
{
    const auto& v = d.variants();
    // The odd entries hold a quote, the characters that end a JSON string and list, and an empty
    // text; none may break the set or match a row.
    std::vector<std::string> many{"v1", "x' OR 1 --", "\"]", ""};
    for (int i = 0; i < 100'000; ++i)
        many.push_back("absent-" + std::to_string(i));
    // Placed last, so that v3 is found only if the set is read to its end.
    many.push_back("v3");
    read([&](SqliteConnection& c) {
        EXPECT_THAT(ids(select(c, v).where(isIn(v.id(), many)).orderBy(v.id()).get()),
                    ElementsAre("v1", "v3"));
        EXPECT_THAT(ids(select(c, v).where(!isIn(v.id(), many)).orderBy(v.id()).get()),
                    ElementsAre("v2", "v4"));
        EXPECT_THAT(ids(select(c, v)
                            .where(isIn(v.price(), std::vector<std::int64_t>{90, 100}))
                            .orderBy(v.id())
                            .get()),
                    ElementsAre("v1", "v3"));
        // An empty set is valid and matches nothing.
        EXPECT_TRUE(select(c, v).where(isIn(v.id(), std::vector<std::string>{})).get().empty());
    });
}

TEST_F(Queries, ValuesAreBoundNeverSpliced)
{
    // Spliced into the SQL text, this would match every row or drop the table; as a bound value it
    // is just an unusual id.
    const std::string hostile = "x' OR '1'='1'; DROP TABLE variants; --";
    const auto& v = d.variants();
    read([&](SqliteConnection& c) {
        EXPECT_TRUE(select(c, v).where(v.id() == hostile).get().empty());
        insert(c, v, VariantsCompanion::insert(hostile, "p1", 1, true));
        EXPECT_EQ(select(c, v).where(v.id() == hostile).getSingle().id(), hostile);
        // Four rows from the fixture and the one just added, which also shows that the table is
        // still there.
        EXPECT_EQ(c.firstInt64("SELECT count(*) FROM variants"), 5);
    });
}

TEST_F(Queries, UpsertInsertsThenUpdatesTheRowOfTheKey)
{
    const auto& blocks = d.numberBlocks();
    auto block = [](std::int64_t end, std::int64_t next) {
        return NumberBlocksCompanion{.id = "b1",
                                     .activationId = "a1",
                                     .epoch = 1,
                                     .series = "receipt",
                                     .numberPrefix = "R-",
                                     .startValue = 1,
                                     .endValue = end,
                                     .nextValue = next};
    };
    const auto stored = read([&](SqliteConnection& c) {
        upsert(c, blocks, block(100, 1));
        upsert(c, blocks, block(100, 7));
        // Without a separate update companion, the second upsert wrote its own values over the
        // stored row.
        EXPECT_EQ(select(c, blocks).getSingle().nextValue(), 7);
        // A block already stored keeps its next value.
        upsert(c, blocks, block(200, 1), NumberBlocksCompanion{.endValue = 200});
        return select(c, blocks).get();
    });
    // Three upserts with the same key leave one row. The last one offered a next value of 1, but
    // its update companion named only endValue, so 7 stays.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].endValue(), 200);
    EXPECT_EQ(stored[0].nextValue(), 7);
}

TEST_F(Queries, UpdateAndDeleteTouchOnlyMatchingRowsAndCountThem)
{
    const auto& v = d.variants();
    read([&](SqliteConnection& c) {
        // write returns the number of rows changed, here v1 and v2.
        EXPECT_EQ(
            update(c, v).where(v.productId() == "p1").write(VariantsCompanion{.isActive = false}),
            2);
        EXPECT_THAT(ids(select(c, v).where(v.isActive() == false).orderBy(v.id()).get()),
                    ElementsAre("v1", "v2"));
        // The prices below 95 are v3's 90 and v4's 50.
        EXPECT_EQ(deleteFrom(c, v).where(v.price() < 95).go(), 2);
        // Without a condition the whole table is emptied, and the variants of the deleted products
        // stay, as the next count shows.
        EXPECT_EQ(deleteFrom(c, d.products()).go(), 2);
        EXPECT_EQ(c.firstInt64("SELECT count(*) FROM variants"), 2);
    });
}

TEST_F(Queries, JoinsReadEachTableByItsAlias)
{
    // Both tables have columns named id and name, so the aliases are what keeps their values apart
    // in a joined row.
    const auto v = d.variants().createAlias("v");
    const auto p = d.products().createAlias("p");
    const auto rows = read([&](SqliteConnection& c) {
        return select(c, v).leftJoin(p, p.id() == v.productId()).orderBy(v.id()).get();
    });
    // The left join keeps v4 although it has no product; reading that side has to give nullopt.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].read(v).name(), "Large");
    EXPECT_EQ(rows[1].read(p).name(), "Paracetamol");
    EXPECT_EQ(rows[3].readOrNull(p), std::nullopt);

    const auto inner = read([&](SqliteConnection& c) {
        // Only p2 was stored with tax_inclusive false, and v3 is its single variant.
        return select(c, v).join(p, p.id() == v.productId()).where(p.taxInclusive() == false).get();
    });
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].read(v).id(), "v3");
}

} // namespace
} // namespace pos::app
