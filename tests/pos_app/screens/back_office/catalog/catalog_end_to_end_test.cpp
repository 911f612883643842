// The catalogue modules as a manager opens them from the business workspace's module list, on
// the real screen table against the fake server: a CSV file imported and followed until it is
// done, the catalogue exported into Downloads, and a category added in the lists screen.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/shell/business_workspace.h"
#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/back_office/catalog/catalog_fixture.h"

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// Takes one manager through an import, an export and a new category, each reached through the
// module list. openModule looks the module up among those a manager is given and shows it in a new
// workspace; the test then clicks widgets by object name and waits for what they show. Import
// polls run on timers the test moves by hand, so no real seconds pass.
class CatalogEndToEndTest : public CatalogTest {
protected:
    void openModule(const char* id)
    {
        const auto modules = app::businessModules(l, std::nullopt, "manager", {});
        const auto found = std::ranges::find_if(modules, [id](const app::BusinessModule& module) {
            return module.id == QLatin1String(id);
        });
        // Returns before the iterator is dereferenced when a manager is not offered the module.
        ASSERT_NE(found, modules.end()) << id;
        // The old workspace goes first, so a later lookup by object name cannot find its widgets.
        // On the first call the pointer is null and delete does nothing.
        delete workspace;
        workspace = show(new app::BusinessWorkspace(
            providers, *found, [] {}, l.navBusiness()));
    }

    app::BusinessWorkspace* workspace = nullptr;
};

TEST_F(CatalogEndToEndTest, AManagerImportsExportsAndAddsACategory)
{
    // The states the job passes through. Two moves of the timer below bring the screen to the
    // third, whose counts it must show.
    lists.importSteps = {
        {{"status", "pending"}},
        {{"status", "processing"}, {"imported_rows", 60}, {"failed_rows", 1}},
        {{"status", "completed"},
         {"imported_rows", 120},
         {"failed_rows", 3},
         {"errors", {{{"row", 14}, {"message", "The price is not a number."}}}}},
    };
    openModule("import");
    chooseFileOf("name,barcode,price\nAspirin 500,5000000000017,250\n", QStringLiteral("new.csv"));
    window.click(QStringLiteral("import-file"));
    for (int poll = 0; poll < 2; ++poll) {
        // Waits until the next poll is scheduled; moving the clock earlier would leave that poll
        // still waiting.
        ASSERT_TRUE(waitFor([&] { return pollTimers.pending().size() == 1; }));
        pollTimers.advance(2s);
    }
    ASSERT_TRUE(waitFor([&] {
        return window.text(QStringLiteral("import-result")) ==
            QStringLiteral("Finished: 120 imported, 3 refused");
    }));
    EXPECT_EQ(window.text(QStringLiteral("import-error-0")),
              QStringLiteral("14: ") +
                  app::nameIsolated(QStringLiteral("The price is not a number.")));
    EXPECT_EQ(lists.uploads.at(0).fileName, QStringLiteral("new.csv"));

    // The fixture points HOME at a temporary folder, so this file lands in the Downloads folder
    // there.
    lists.exportName = "catalogue.csv";
    window.click(QStringLiteral("export-products"));
    ASSERT_TRUE(waitFor([&] { return snack().startsWith(QStringLiteral("Saved to")); }));
    EXPECT_TRUE(QFile::exists(downloads(QStringLiteral("catalogue.csv"))));

    // Shows a new workspace in place of the import's.
    openModule("catalog-lists");
    ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("add-categories")) != nullptr; }));
    window.click(QStringLiteral("add-categories"));
    typeInto(QStringLiteral("form-name"), QStringLiteral("Vitamins"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] {
        return window.text(QStringLiteral("categories-row-categories-new-1-title")) ==
            QStringLiteral("Vitamins");
    }));
    EXPECT_EQ(catalogue.categories.back()["name"], "Vitamins");
}

} // namespace
} // namespace pos::test
