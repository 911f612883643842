// Every back-office module screen, opened from a row of the page below as the home opens it,
// starts with the focus on a control of its own content: never on nothing, the back arrow or the
// title row's actions, nor on the page itself while its content has a control, so that typing,
// the arrows and Enter work at once and Tab goes on from the first control.
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/ui/page_back_button.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/fake_devices.h"
#include "tests/support/fake_ledger.h"
#include "tests/support/fake_online_store.h"
#include "tests/support/fake_product_editor.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/fake_settings.h"
#include "tests/support/fake_stock.h"
#include "tests/support/fake_stock_levels.h"
#include "tests/support/fake_team.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::test {
namespace {

class ModuleFocusTest : public ModuleTest {
protected:
    ModuleFocusTest()
    {
        app::installScreenParts(providers);
        addStaffRoutes(server, backOffice);
        catalogue.locations = {
            {{"id", "loc-1"}, {"name", "Main street"}, {"type", "store"}, {"is_active", true}},
            {{"id", "loc-2"}, {"name", "Warehouse"}, {"type", "warehouse"}, {"is_active", true}}};
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", backOffice.issueToken(0),
                   {"user-1", "Ann Lee", "bo@corner.test", {std::string("owner")}});
    }

    // The module's screen pushed over a home page whose row had the focus, once every load in
    // sight has answered.
    QWidget* openFromHome(const QString& moduleId)
    {
        auto* home = new QWidget;
        auto* row = new QPushButton(QStringLiteral("Open"), home);
        (new QVBoxLayout(home))->addWidget(row);
        open(home);
        window.window().activateWindow();
        row->setFocus(Qt::TabFocusReason);
        QWidget* screen = app::makeScreen(app::moduleScreenKey(moduleId), providers);
        stack->push(screen);
        waitFor([screen] { return loadsAnswered(screen); });
        return screen;
    }
    static bool loadsAnswered(const QWidget* screen)
    {
        const auto loaders = screen->findChildren<app::ManagerLoaderBase*>();
        return std::ranges::none_of(loaders, [screen](const app::ManagerLoaderBase* loader) {
            return loader->isVisibleTo(screen) &&
                loader->shown() == app::ManagerLoaderBase::Shown::loading;
        });
    }
    static bool inTitleRow(const QWidget* widget, const QWidget* screen)
    {
        for (const QWidget* at = widget; at && at != screen; at = at->parentWidget())
            if (at->objectName() == QLatin1String("page-header"))
                return true;
        return false;
    }
    // A control of the screen's content: under the title row, not the floating main action.
    static const QWidget* contentControl(const QWidget* screen)
    {
        for (const QWidget* widget : screen->findChildren<QWidget*>())
            if (widget->isVisibleTo(screen) && widget->isEnabled() &&
                !qobject_cast<const QAbstractScrollArea*>(widget) &&
                (widget->focusPolicy() & Qt::TabFocus) && !inTitleRow(widget, screen) &&
                widget->property("variant") != QStringLiteral("fab"))
                return widget;
        return nullptr;
    }
    // Why the focus is not on a control of the screen's content; empty when it is, or when it is
    // on the page because its content has no control (a list without rows).
    static std::string misplaced(const QWidget* screen)
    {
        const QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return "on nothing";
        if (focused == screen)
            return contentControl(screen) ? "on the page itself, though " +
                    contentControl(screen)->objectName().toStdString() + " takes it"
                                          : "";
        if (!screen->isAncestorOf(focused))
            return "outside the page, on " + focused->objectName().toStdString();
        if (qobject_cast<const app::PageBackButton*>(focused))
            return "on the back arrow";
        if (inTitleRow(focused, screen))
            return "in the title row, on " + focused->objectName().toStdString();
        return {};
    }

    FakeDevices devices{server, backOffice};
    FakeCatalogLists catalogLists{server, backOffice, catalogue};
    FakeProductEditor productEditor{server, backOffice, catalogue};
    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    FakePurchasing purchasing{server, backOffice, catalogue};
    FakeStock stock{server, backOffice, catalogue};
    FakeStockLevels stockLevels{server, backOffice, catalogue, stock};
    FakeOnlineStore onlineStore{server, backOffice};
    FakeSettings settings{server, backOffice, catalogue};
};

TEST_F(ModuleFocusTest, EveryModuleScreenOpensWithTheFocusOnAControlOfItsContent)
{
    const char* const modules[] = {
        "today",
        "password",
        "catalog-lists",
        "import",
        "products",
        "pending",
        "add-product",
        "low-stock",
        "transfers",
        "receive",
        "stock",
        "movements",
        "counts",
        "adjust",
        "online-orders",
        "online-catalog",
        "online-settings",
        "customers",
        "reports",
        "team",
        "stores",
        "devices",
        "accounting",
        "expenses",
        "registers",
        "pos-settings",
        "receipts",
        "business",
        "suppliers",
        "purchase-orders",
        "supplier-returns",
        "payables",
    };
    for (const char* id : modules) {
        SCOPED_TRACE(id);
        QWidget* screen = openFromHome(QString::fromLatin1(id));
        EXPECT_EQ(misplaced(screen), "");
    }
}

// The stock levels start at their location choice, the first thing on the page, and Tab goes on
// to the next filter rather than back to the arrow.
TEST_F(ModuleFocusTest, TheStockLevelsStartAtTheLocationChoice)
{
    openFromHome(QStringLiteral("stock"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("levels-location"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("levels-below-zero"));
}

} // namespace
} // namespace pos::test
