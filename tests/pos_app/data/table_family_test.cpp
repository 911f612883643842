/*
 * Checks how rows and companions travel to SQLite and back: a companion is validated by field
 * name, turned into column values and inserted, and select() maps the stored row to a typed
 * object. The TableFamily tests take the database from db() and do their work, inserts included,
 * inside a read() callback that hands them the connection. The tests of validation and row text
 * need no database. Two fixed times, one 900 ms after the other, show what a stored date keeps.
 */
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "tests/support/database_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

using namespace pos::test;
using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 2026-03-01T12:00:00.900Z
const DateTime noonAndABit = DateTime(milliseconds(1772366400900));
const DateTime noon = DateTime(seconds(1772366400));

class TableFamily : public DatabaseTest {};

// Gives the field names of the InvalidDataError in the order the error lists them. When nothing is
// thrown it gives one marker entry, so a comparison with real names fails with a readable value.
// An exception of another type passes through to the test.
std::vector<std::string> invalidFieldNames(const std::function<void()>& write)
{
    try {
        write();
    } catch (const InvalidDataError& error) {
        std::vector<std::string> names;
        for (const auto& field : error.fields())
            names.push_back(field.fieldName);
        return names;
    }
    return {"<nothing refused>"};
}

TEST_F(TableFamily, InsertWithoutRequiredValuesIsRefusedByFieldNameBeforeAnySql)
{
    // Each case names, in order, the fields the refusal must list. Whole vectors are compared, so
    // a missing, extra or reordered name fails too.
    struct Case {
        const char* what;
        std::function<void(SqliteConnection&)> write;
        std::vector<std::string> fields;
    };
    const AppDatabase& d = db();
    const std::vector<Case> cases = {
        {"outbox without values",
         [&](SqliteConnection& c) { insert(c, d.outbox(), OutboxCompanion{}); },
         {"recordId", "type", "activationId", "epoch", "occurredAt", "deviceTime", "payload"}},
        {"number block without next value",
         [&](SqliteConnection& c) {
             insert(c, d.numberBlocks(),
                    NumberBlocksCompanion{.id = "b1",
                                          .activationId = "a1",
                                          .epoch = 1,
                                          .series = "receipt",
                                          .numberPrefix = "R-",
                                          .startValue = 1,
                                          .endValue = 100});
         },
         {"nextValue"}},
        {"quotation without state",
         [&](SqliteConnection& c) {
             // insert() asks for the required values up front, so state is set back to absent
             // afterwards. The check has to look at what the companion holds when it is written,
             // not at how it was built.
             auto q =
                 QuotationsCompanion::insert("q1", "Q-1", "2026-03-31", 100, "{}", "open", noon);
             q.state = Value<std::string>::absent();
             insert(c, d.quotations(), q);
         },
         {"state"}},
        {"staff member with only an id",
         [&](SqliteConnection& c) {
             insert(c, d.staffMembers(), StaffMembersCompanion{.id = "s1"});
         },
         {"name", "role", "permissions", "discountLimitPercent", "pinVersion"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        EXPECT_EQ(read([&](SqliteConnection& c) {
                      return invalidFieldNames([&] { testCase.write(c); });
                  }),
                  testCase.fields);
    }
    // Counts cannot be negative, so a sum of 0 proves that all four tables are empty and no
    // refused insert left a row.
    EXPECT_EQ(
        read([](SqliteConnection& c) {
            return c.firstInt64(
                "SELECT (SELECT count(*) FROM outbox) + (SELECT count(*) FROM number_blocks)"
                " + (SELECT count(*) FROM quotations) + (SELECT count(*) FROM staff_members)");
        }),
        0);
}

TEST(Validation, NullForANotNullColumnIsRefusedAndTheMessageNamesTheField)
{
    const ColumnValues values = {{"record_id", nullptr}, {"staff_id", nullptr}};
    try {
        // With false as the last argument, columns missing from the map are not reported: type and
        // payload are missing here, yet only recordId is listed. The null staff_id passes because
        // that column is nullable.
        validateIntegrity(OutboxTable::tableInfo(), values, false);
        FAIL();
    } catch (const InvalidDataError& error) {
        EXPECT_THAT(error.fields(), ElementsAre(InvalidField{"recordId", "cannot be null"}));
        EXPECT_THAT(error.what(), HasSubstr("recordId"));
        EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("record_id")));
    }
}

TEST_F(TableFamily, AbsentValuesTakeTheSqlDefaults)
{
    const AppDatabase& d = db();
    read([&](SqliteConnection& c) {
        // The companion sets neither state nor attempts, so "pending" and 0 are filled in on
        // insert. seq is 1 because this is the first row of the table, and optional columns
        // without a default read back as nullopt.
        insert(c, d.outbox(),
               OutboxCompanion::insert("r1", "sale.completed", "a1", 3, noon, noon, "{}"));
        const auto outbox = select(c, d.outbox()).getSingle();
        EXPECT_EQ(outbox.state(), "pending");
        EXPECT_EQ(outbox.attempts(), 0);
        EXPECT_EQ(outbox.seq(), 1);
        EXPECT_EQ(outbox.staffId(), std::nullopt);
        EXPECT_EQ(outbox.nextAttemptAt(), std::nullopt);

        insert(c, d.heldSales(), HeldSalesCompanion::insert("h1", "Ann", "[]", noon));
        const auto held = select(c, d.heldSales()).getSingle();
        EXPECT_EQ(held.state(), "open");
        EXPECT_EQ(held.label(), std::nullopt);
        EXPECT_EQ(held.cartDiscount(), std::nullopt);

        insert(c, d.staffMembers(),
               StaffMembersCompanion{.id = "s1",
                                     .name = "Ann",
                                     .role = "cashier",
                                     .permissions = "[]",
                                     .discountLimitPercent = "5",
                                     .pinVersion = 1});
        const auto staff = select(c, d.staffMembers()).getSingle();
        EXPECT_EQ(staff.failedPins(), 0);
        EXPECT_EQ(staff.pinVerifier(), std::nullopt);
        EXPECT_EQ(staff.lockedUntil(), std::nullopt);

        insert(c, d.shifts(), ShiftsCompanion::insert("sh1", "a1", 3, "s1", 1000, noon));
        insert(
            c, d.returns(),
            ReturnsCompanion::insert("r1", "RT-1", "x", "R-1", "sh1", "s1", "damaged", noon, 5, 1));
        EXPECT_FALSE(select(c, d.returns()).getSingle().reflected());
    });
}

TEST_F(TableFamily, DateTimesKeepWholeSecondsOnly)
{
    const AppDatabase& d = db();
    const auto shift = read([&](SqliteConnection& c) {
        // The time written is 12:00:00.900 and it comes back as 12:00:00, so the fraction is cut
        // off; rounding would give 12:00:01.
        insert(c, d.shifts(), ShiftsCompanion::insert("sh1", "a1", 3, "s1", 1000, noonAndABit));
        return select(c, d.shifts()).getSingle();
    });
    EXPECT_EQ(shift.openedAt(), noon);
    EXPECT_EQ(shift.toJson()["openedAt"], 1772366400000);
    EXPECT_EQ(shift.toJson()["closedAt"], nullptr);
}

TEST_F(TableFamily, BooleansAreCheckedAndReadAsZeroOrNot)
{
    const AppDatabase& d = db();
    read([&](SqliteConnection& c) {
        // This is plain SQL that bypasses the companions, so the refusal of 2 comes from the table
        // itself.
        EXPECT_THROW(c.exec("INSERT INTO units (id, name, allows_decimal) VALUES ('u2', 'Box', 2)"),
                     SqliteError);
        c.exec("INSERT INTO units (id, name, allows_decimal) VALUES ('u1', 'Kg', 1), ('u0', "
               "'Piece', 0)");
        // u1 is inserted first, so only the ordering by id puts u0 at index 0.
        const auto units = select(c, d.units()).orderBy(d.units().id()).get();
        ASSERT_EQ(units.size(), 2u);
        EXPECT_FALSE(units[0].allowsDecimal());
        EXPECT_TRUE(units[1].allowsDecimal());
        EXPECT_EQ(select(c, d.units()).where(d.units().allowsDecimal() == true).getSingle().id(),
                  "u1");
    });
}

TEST_F(TableFamily, RowsOfTheSameTableRowAreEqualWithTheSameHash)
{
    const AppDatabase& d = db();
    const auto [first, second, other] = read([&](SqliteConnection& c) {
        insert(c, d.variants(),
               VariantsCompanion::insert("v1", "p1", 250, true, std::string("500mg")));
        insert(c, d.variants(),
               VariantsCompanion::insert("v2", "p1", 250, true, std::string("500mg")));
        auto byId = [&](const char* id) {
            return select(c, d.variants()).where(d.variants().id() == id).getSingle();
        };
        // v1 is read twice to get two separate objects, so equality has to compare values. v2
        // differs from v1 in its id alone, which must be enough to make the rows unequal.
        return std::tuple(byId("v1"), byId("v1"), byId("v2"));
    });
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<Variant>{}(first), std::hash<Variant>{}(second));
    EXPECT_NE(first, other);
    EXPECT_NE(first.hash(), other.hash());
}

TEST(RowText, RowsAndCompanionsDescribeEveryField)
{
    const Category category("c1", std::nullopt, "Pain");
    EXPECT_EQ(category.toString(), "Category(id: c1, parentId: null, name: Pain)");
    EXPECT_EQ(category.toJson().dump(), R"({"id":"c1","parentId":null,"name":"Pain"})");
    const auto companion = CategoriesCompanion::insert("c1", "Pain");
    EXPECT_EQ(companion.toString(),
              "CategoriesCompanion(id: Value(c1), parentId: Value.absent(), name: Value(Pain), "
              "rowid: Value.absent())");
    // Setting parentId to nullopt means a present null, which differs from leaving it absent: the
    // null is written out as parent_id, while id and name, which were not set, give no column.
    EXPECT_EQ(CategoriesCompanion{.parentId = std::nullopt}.toColumns(),
              (ColumnValues{{"parent_id", nullptr}}));
}

TEST_F(TableFamily, MappingANullIntoANotNullColumnFails)
{
    const AppDatabase& d = db();
    read([&](SqliteConnection& c) {
        // The row is made up by the query and not read from the taxes table, so it can hold a null
        // id.
        const auto rows = customSelect(c, "SELECT NULL AS id, 'VAT' AS name, '16' AS rate");
        EXPECT_THROW(d.taxes().map(rows.at(0)), std::runtime_error);
        const auto prefixed =
            customSelect(c, "SELECT 't1' AS \"t.id\", 'VAT' AS \"t.name\", '16' AS \"t.rate\"");
        // With the prefix "t", map() reads t.id, t.name and t.rate instead of the bare column
        // names.
        EXPECT_EQ(d.taxes().map(prefixed.at(0), "t"), Taxe("t1", "VAT", "16"));
    });
}

} // namespace
} // namespace pos::app
