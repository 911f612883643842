// The letterhead read from the device values: a value of another shape gives none of its texts
// and takes nothing from the others.
#include "pos_app/printing/letterhead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pos::test {
namespace {

using app::Letterhead;
using app::readLetterhead;

// Both widths are present, so reading the wrong template would show up in the header.
const Json receipt{
    {"business", {{"name", "Shop"}}},
    {"templates",
     {{"58", {{"header", "Not this one"}}},
      {"80", {{"header", "Open 8-8"}, {"tax_number", "PIN 1"}, {"footer", "Bye"}}}}}};
const Json location{{"name", "Main street"}};
const Json cashRegister{{"name", "Front"}};

TEST(Letterhead, ReadsTheBusinessTheEightyMillimetreTemplateAndThePlace)
{
    // No two of the six texts are equal, so two fields swapped by the reader cannot go unnoticed.
    EXPECT_EQ(readLetterhead(receipt, location, cashRegister),
              (Letterhead{.businessName = "Shop",
                          .header = "Open 8-8",
                          .taxNumber = "PIN 1",
                          .footer = "Bye",
                          .locationName = "Main street",
                          .registerName = "Front"}));
}

TEST(Letterhead, AValueOfAnotherShapeGivesNoneOfItsTexts)
{
    const Letterhead whole = readLetterhead(receipt, location, cashRegister);
    // The reader must hand over all 1,048,576 characters; shortening a text is left to the code
    // that prints it.
    const std::string mebibyte(1 << 20, 'x');
    // The register is well formed in each case, so its name must survive whatever the other two
    // values hold. 18446744073709551616 is 2^64, which nlohmann::json keeps as a floating-point
    // number, so that business name is a number and not a text. The null header beside it does not
    // cost the template its footer.
    const struct {
        const char* what;
        Json receipt;
        Json location;
        Letterhead expected;
    } cases[] = {
        {"all absent", Json(), Json(), Letterhead{.registerName = "Front"}},
        {"a receipt that is a text and a location that is a list", Json("receipt"),
         Json::array({location}), Letterhead{.registerName = "Front"}},
        {"templates a list, the name a number",
         Json{{"business", {{"name", 7}}}, {"templates", {receipt["templates"]["80"]}}}, location,
         Letterhead{.locationName = "Main street", .registerName = "Front"}},
        {"a template member null, a name past 64 bits",
         Json{{"business", {{"name", Json::parse("18446744073709551616")}}},
              {"templates", {{"80", {{"header", nullptr}, {"footer", "Bye"}}}}}},
         Json{{"name", mebibyte}},
         Letterhead{.footer = "Bye", .locationName = mebibyte, .registerName = "Front"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readLetterhead(c.receipt, c.location, cashRegister), c.expected);
    }
    // The same rule with the register as the bad value: its name is absent, while the business
    // name equals the one read from three good values.
    EXPECT_EQ(readLetterhead(receipt, location, Json(nullptr)).registerName, std::nullopt);
    EXPECT_EQ(readLetterhead(receipt, location, Json(nullptr)).businessName, whole.businessName);
}

} // namespace
} // namespace pos::test
