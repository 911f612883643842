// Answers kept on the database's own connection while the tables they were worked out from stay
// as they were.
#include "pos_app/pos/catalog_kept_answers.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace pos::app {
namespace {

namespace t = pos::test;

class KeptAnswersTest : public t::DatabaseTest {
protected:
    KeptAnswersTest()
    {
        write([](SqliteConnection& c) {
            t::writeCatalogRows(c, "taxes", Json::array({t::TaxRow{"vat", "VAT", "16"}.toJson()}));
            t::writeCatalogRows(
                c, "products",
                Json::array({t::ProductRow{.id = "p", .name = "Ibuprofen"}.toJson()}));
            t::writeCatalogRows(c, "variants",
                                Json::array({t::VariantRow{.id = "v", .productId = "p"}.toJson()}));
        });
    }

    // The answer kept for one key, counting how often it is worked out.
    int answer()
    {
        return read([this](SqliteConnection& c) {
            return KeptAnswers<int>::on(c, "test.kept", {"variants", "catalog_search"})
                .answer(c, "key", [this] { return ++m_made; });
        });
    }

private:
    int m_made = 0;
};

// A write to a table the answers do not read (a sale's stock rows, a tax) keeps them; one to a
// table they read, to the search index through a product's trigger, or rolled back, and any
// commit of another connection (it may have written any table) has them worked out again.
TEST_F(KeptAnswersTest, KeptUntilATableTheyReadMayHaveChanged)
{
    struct Case {
        const char* change;
        std::string sql;
        bool byAnotherConnection;
        bool rolledBack;
        bool kept;
    };
    const Case cases[] = {
        {"a stock row, as a sale writes",
         "INSERT INTO stock_levels (variant_id, quantity) VALUES ('v', '3')", false, false, true},
        {"a tax", "UPDATE taxes SET name = 'Tax'", false, false, true},
        {"a variant", "UPDATE variants SET price = price + 1", false, false, false},
        {"a product: its variant's search row", "UPDATE products SET name = 'Ibuprofen 200mg'",
         false, false, false},
        {"a variant, rolled back", "UPDATE variants SET price = price + 1", false, true, false},
        {"a stock row by another connection", "UPDATE stock_levels SET quantity = '4'", true, false,
         false},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.change);
        const int before = answer();
        if (step.byAnotherConnection) {
            t::openRaw(folder().file()).exec(step.sql);
        } else if (step.rolledBack) {
            EXPECT_THROW(write([&](SqliteConnection& c) {
                             c.exec(step.sql);
                             throw std::runtime_error("rolled back");
                         }),
                         std::runtime_error);
        } else {
            write([&](SqliteConnection& c) { c.exec(step.sql); });
        }
        EXPECT_EQ(answer() == before, step.kept);
    }
}

} // namespace
} // namespace pos::app
