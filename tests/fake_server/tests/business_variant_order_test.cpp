// The business lists a product's variants in the order a person counts their names, on every
// route that shows them, whatever order they were added in.
#include "pos_core/json.h"
#include "tests/fake_server/tests/business_fixture.h"

#include <string>
#include <vector>

namespace pos::test {
namespace {

// Seeds one product with its variants out of order, adds a further variant and renames another
// through the back office, then reads the names back from the product, the searched product list,
// the stock levels and a new stock count. The arrays are compared as they arrive, so the right
// names in the wrong order fail. The writes come before the reads because the expected lists
// already contain their results.
class VariantOrderTest : public BusinessTest {
protected:
    VariantOrderTest()
    {
        Json variants = Json::array();
        // The id is the name without the seven characters of "Design ", so "Design 10" gets
        // var-card-10. Sorted as plain text, 10 and 11 would come before 2, which is how the test
        // tells counting order from text order.
        for (const char* name : {"Design 10", "Design 9", "Design 2", "Design 11", "Design 1"})
            variants.push_back({{"id", "var-card-" + std::string(name).substr(7)},
                                {"name", name},
                                {"sku", nullptr},
                                {"price", 250},
                                {"barcodes", Json::array()},
                                {"pack_sizes", Json::array()},
                                {"stock", {{{"location_id", "loc-1"}, {"quantity", "4.000"}}}}});
        business.catalogue.products.push_back({{"id", "prod-cards"},
                                               {"name", "Zebra greeting card"},
                                               {"is_active", true},
                                               {"variants", variants}});
        signIn("owner@corner.test");
    }

    // Keeps the order of the array; a variant without a name becomes an empty string, which
    // matches no expected entry.
    static std::vector<std::string> namesOf(const Json& variants)
    {
        std::vector<std::string> names;
        for (const Json& variant : variants)
            names.push_back(variant.value("name", ""));
        return names;
    }
};

TEST_F(VariantOrderTest, TheProductItsListAndTheStockShowTheVariantsAsTheyCount)
{
    // One added last, and one renamed, take their places among the rest.
    const auto [added, made] = backOffice("POST", QStringLiteral("products/prod-cards/variants"),
                                          {{"name", "Design 3"}, {"price", 250}});
    ASSERT_EQ(added, 201) << made.dump();
    // The new name ends in the Arabic-Indic digits for 12, so it has to count as 12 and follow
    // "Design 10".
    const auto [renamed, answer] =
        backOffice("PATCH", QStringLiteral("variants/var-card-11"), {{"name", "Design ١٢"}});
    ASSERT_EQ(renamed, 200) << answer.dump();
    const std::vector<std::string> all{"Design 1", "Design 2",  "Design 3",
                                       "Design 9", "Design 10", "Design ١٢"};

    EXPECT_EQ(
        namesOf(
            backOffice("GET", QStringLiteral("products/prod-cards")).second["data"]["variants"]),
        all);
    const Json listed = backOffice("GET", QStringLiteral("products?search=Zebra")).second["data"];
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    EXPECT_EQ(namesOf(listed[0]["variants"]), all) << "the variant picker reads this list";

    // "Design 3" holds no stock anywhere, so no level or count line lists it.
    const std::vector<std::string> stocked{"Design 1", "Design 2", "Design 9", "Design 10",
                                           "Design ١٢"};
    const Json listedLevels =
        backOffice("GET", QStringLiteral("stock-levels?location_id=loc-1&per_page=1000")).second;
    // Levels of other products are dropped and the nested variant is kept, in the answer's order,
    // so that namesOf can read the result.
    Json levels = Json::array();
    for (const Json& level : listedLevels["data"])
        if (level["variant"]["product"].value("id", "") == "prod-cards")
            levels.push_back(level["variant"]);
    EXPECT_EQ(namesOf(levels), stocked);

    const auto [started, count] =
        backOffice("POST", QStringLiteral("stock-counts"), {{"location_id", "loc-1"}});
    ASSERT_EQ(started, 201) << count.dump();
    std::vector<std::string> lines;
    for (const Json& line : count["data"]["items"])
        if (line.value("name", "").starts_with("Zebra greeting card"))
            lines.push_back(line.value("name", ""));
    // A count line joins product and variant with an en dash, as in "Zebra greeting card – Design
    // 1", so the expected names are built the same way.
    std::vector<std::string> labels;
    for (const std::string& name : stocked)
        labels.push_back("Zebra greeting card \u2013 " + name);
    EXPECT_EQ(lines, labels);
}

} // namespace
} // namespace pos::test
