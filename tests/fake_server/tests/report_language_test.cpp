// The financial reports of the demo business in the language the client names in its requests.
#include "pos_app/api/request_globals.h"
#include "pos_app/manager/manager_json.h"
#include "pos_core/json.h"
#include "tests/fake_server/tests/business_fixture.h"

#include <QScopeGuard>

#include <optional>

namespace pos::test {
namespace {

// Sets the client's request locale, fetches the balance sheet and the profit and loss account
// through the real client code, and compares one label from each part of the answers: title,
// column, group, summary and last row. The locale is the only thing that changes between cases, so
// a difference in wording comes from the language alone.
TEST_F(BusinessTest, TheFinancialReportsSpeakTheLanguageTheClientNamesAndElseEnglish)
{
    // The locale is global to the client, so it is cleared however the test ends; otherwise later
    // tests in the same process would send the last case's language.
    const auto unset = qScopeGuard([] { app::setRequestLocale(std::nullopt); });
    signIn("owner@corner.test");
    struct Case {
        std::optional<QString> locale;
        const char* title;   // the balance sheet's
        const char* column;  // its debit column
        const char* heading; // its first group
        const char* figure;  // its first summary figure
        const char* profit;  // the profit and loss account's last row
    };
    // Region forms count as their language, with an underscore (fr_FR) or a hyphen (ar-EG). No
    // locale and a language without translations, here de, both give English.
    const Case cases[] = {
        {std::nullopt, "Balance sheet", "Debit", "Assets", "Debits", "Net profit"},
        {QStringLiteral("en"), "Balance sheet", "Debit", "Assets", "Debits", "Net profit"},
        {QStringLiteral("fr_FR"), "Bilan", "Débit", "Actif", "Total débit", "Résultat net"},
        {QStringLiteral("ar"), "الميزانية العمومية", "مدين", "الأصول", "إجمالي المدين",
         "صافي الربح"},
        {QStringLiteral("ar-EG"), "الميزانية العمومية", "مدين", "الأصول", "إجمالي المدين",
         "صافي الربح"},
        {QStringLiteral("de"), "Balance sheet", "Debit", "Assets", "Debits", "Net profit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.value_or(QStringLiteral("none")).toStdString());
        app::setRequestLocale(c.locale);
        const Json sheet = awaitTask(app::ManagerJson::getJson(
            api, QStringLiteral("accounting/reports/balance-sheet")))["data"];
        EXPECT_EQ(sheet.value("title", ""), c.title);
        EXPECT_EQ(sheet["columns"][2].value("label", ""), c.column);
        EXPECT_EQ(sheet["rows"][0]["cells"].value("account", ""), c.heading);
        EXPECT_EQ(sheet["summary"][0].value("label", ""), c.figure);
        const Json profit = awaitTask(app::ManagerJson::getJson(
            api, QStringLiteral("accounting/reports/profit-and-loss")))["data"];
        EXPECT_EQ(profit["rows"].back()["cells"].value("account", ""), c.profit);
    }
}

} // namespace
} // namespace pos::test
