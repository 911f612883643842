// The table of screens. Each screen's include and row go under the comment line that names its
// key, so that screens added on different branches never touch the same lines.
#include "pos_app/shell/screen_table.h"

// The screens' headers, each under its key (empty until its screen exists).
// account-gate
#include "pos_app/screens/account/account_gate.h"
// waiting-for-register
#include "pos_app/screens/setup/waiting_for_register_screen.h"
// sign-in
#include "pos_app/screens/setup/sign_in_screen.h"
// business-home
#include "pos_app/screens/back_office/business_home.h"
// open-shift
#include "pos_app/screens/setup/open_shift_screen.h"
// dashboard
#include "pos_app/screens/back_office/dashboard_screen.h"
// sell
#include "pos_app/screens/sell/sell_screen.h"
// sales
#include "pos_app/screens/sales/sales_screen.h"
// quotations
#include "pos_app/screens/quotations/quotations_screen.h"
// shift
#include "pos_app/screens/shift/shift_screen.h"
// settings
#include "pos_app/screens/settings/settings_screen.h"
// scanner-settings
#include "pos_app/screens/hardware/scanner_settings_screen.h"
// camera-scan
#include "pos_app/camera/camera_scan_screen.h"
// display-settings
#include "pos_app/screens/hardware/display_settings_screen.h"
// language-settings
#include "pos_app/screens/hardware/language_settings_screen.h"
// modules
#include "pos_app/screens/account/password_change.h"
#include "pos_app/screens/back_office/catalog/catalog_lists_screen.h"
#include "pos_app/screens/back_office/catalog/product_import_screen.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/products/pending_products_screen.h"
#include "pos_app/screens/back_office/products/products_screen.h"
// module-today
#include "pos_app/screens/back_office/today/today_screen.h"
// module-low-stock, module-transfers, module-receive
#include "pos_app/screens/back_office/stock/low_stock_screen.h"
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
// module-stock, module-movements, module-counts, module-adjust
#include "pos_app/screens/back_office/stock/stock_adjust_screen.h"
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"
// module-online-orders
#include "pos_app/screens/back_office/online/online_orders_screen.h"
// module-online-catalog
#include "pos_app/screens/back_office/online/online_catalog_screen.h"
// module-online-settings
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"
#include "pos_app/screens/back_office/accounting/accounting_screen.h"
#include "pos_app/screens/back_office/accounting/expenses_screen.h"
#include "pos_app/screens/back_office/customers/customers_screen.h"
#include "pos_app/screens/back_office/reports/sales_reports_screen.h"
// module-team, module-stores, module-devices
#include "pos_app/screens/back_office/stores/devices_screen.h"
#include "pos_app/screens/back_office/stores/stores_screen.h"
#include "pos_app/screens/back_office/team/team_screen.h"
// module-registers, module-pos-settings, module-receipts, module-business
#include "pos_app/screens/back_office/settings/business_settings_screen.h"
#include "pos_app/screens/back_office/settings/pos_settings_screen.h"
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"
#include "pos_app/screens/back_office/settings/registers_screen.h"
// module-suppliers, module-purchase-orders, module-supplier-returns, module-payables
#include "pos_app/screens/back_office/purchasing/purchase_orders_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_payables_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"
#include "pos_app/screens/back_office/purchasing/suppliers_screen.h"

#include <QWidget>

namespace pos::app {
namespace {

ScreenTable registeredScreens()
{
    return {{
        // The gate's full screens.
        // account-gate: pairing the till with a business (AccountGate)
        {screen_key::accountGate, construct<AccountGate>},
        // waiting-for-register: the till waits for a register (WaitingForRegisterScreen)
        {screen_key::waitingForRegister, construct<WaitingForRegisterScreen>},
        // sign-in: staff PIN sign-in (SignInScreen)
        {screen_key::signIn, construct<SignInScreen>},
        // business-home: a manager's home before a shift is open (BusinessHome)
        {screen_key::businessHome, construct<BusinessHome>},
        // open-shift: opening a shift (OpenShiftScreen)
        {screen_key::openShift, construct<OpenShiftScreen>},
        // The till's destinations.
        // dashboard: the business dashboard (DashboardScreen)
        {screen_key::dashboard, construct<DashboardScreen>},
        // sell: selling (SellScreen)
        {screen_key::sell, construct<SellScreen>},
        // sales: the sales history (SalesScreen)
        {screen_key::sales, construct<SalesScreen>},
        // quotations: the quotation list (QuotationsScreen)
        {screen_key::quotations, construct<QuotationsScreen>},
        // shift: the open shift and its close (ShiftScreen)
        {screen_key::shift, construct<ShiftScreen>},
        // settings: the till's settings hub (SettingsScreen)
        {screen_key::settings, construct<SettingsScreen>},
        // scanner-settings: the barcode scanner's settings (ScannerSettingsScreen)
        {QStringLiteral("scanner-settings"), construct<ScannerSettingsScreen>},
        // camera-scan: the camera as a barcode scanner (CameraScanScreen)
        {QStringLiteral("camera-scan"), construct<CameraScanScreen>},
        // The settings hub's device pages.
        // display-settings: screen and start-up (DisplaySettingsScreen)
        {QStringLiteral("display-settings"), construct<DisplaySettingsScreen>},
        // language-settings: the till's language (LanguageSettingsScreen)
        {QStringLiteral("language-settings"), construct<LanguageSettingsScreen>},
        // The back-office modules, "module-" and the module id.
        // module-today ... module-business: see the module catalogue
        {moduleScreenKey(QStringLiteral("today")), construct<TodayScreen>},
        {moduleScreenKey(QStringLiteral("password")), construct<MyPasswordScreen>},
        {moduleScreenKey(QStringLiteral("catalog-lists")), construct<CatalogListsScreen>},
        {moduleScreenKey(QStringLiteral("import")), construct<ProductImportScreen>},
        {moduleScreenKey(QStringLiteral("products")), construct<ProductsScreen>},
        {moduleScreenKey(QStringLiteral("pending")), construct<PendingProductsScreen>},
        {moduleScreenKey(QStringLiteral("add-product")),
         [](Providers& p, QWidget* parent) -> QWidget* {
             return new AddProductScreen(p, std::nullopt, parent);
         }},
        // module-low-stock, module-transfers, module-receive: counting stock in and out
        {moduleScreenKey(QStringLiteral("low-stock")), construct<LowStockScreen>},
        {moduleScreenKey(QStringLiteral("transfers")), construct<TransfersScreen>},
        {moduleScreenKey(QStringLiteral("receive")), construct<ReceiveDeliveryScreen>},
        // module-stock, module-movements, module-counts, module-adjust: seeing and correcting stock
        {moduleScreenKey(QStringLiteral("stock")), construct<StockLevelsScreen>},
        {moduleScreenKey(QStringLiteral("movements")), construct<StockMovementsScreen>},
        {moduleScreenKey(QStringLiteral("counts")), construct<StockCountsScreen>},
        {moduleScreenKey(QStringLiteral("adjust")), construct<StockAdjustScreen>},
        // module-online-orders: the online store's orders (OnlineOrdersScreen)
        {moduleScreenKey(QStringLiteral("online-orders")), construct<OnlineOrdersScreen>},
        // module-online-catalog: the products the online store shows (OnlineCatalogScreen)
        {moduleScreenKey(QStringLiteral("online-catalog")), construct<OnlineCatalogScreen>},
        // module-online-settings: the locations' online stores (OnlineStoreSettingsScreen)
        {moduleScreenKey(QStringLiteral("online-settings")), construct<OnlineStoreSettingsScreen>},
        {moduleScreenKey(QStringLiteral("customers")), construct<CustomersScreen>},
        {moduleScreenKey(QStringLiteral("reports")), construct<SalesReportsScreen>},
        // module-team, module-stores, module-devices: the team, the stores and the devices
        {moduleScreenKey(QStringLiteral("team")), construct<TeamScreen>},
        {moduleScreenKey(QStringLiteral("stores")), construct<StoresScreen>},
        {moduleScreenKey(QStringLiteral("devices")), construct<DevicesScreen>},
        {moduleScreenKey(QStringLiteral("accounting")), construct<AccountingScreen>},
        {moduleScreenKey(QStringLiteral("expenses")), construct<ExpensesScreen>},
        // module-registers ... module-business: the settings an owner or manager keeps
        {moduleScreenKey(QStringLiteral("registers")), construct<RegistersScreen>},
        {moduleScreenKey(QStringLiteral("pos-settings")), construct<PosSettingsScreen>},
        {moduleScreenKey(QStringLiteral("receipts")), construct<ReceiptSettingsScreen>},
        {moduleScreenKey(QStringLiteral("business")), construct<BusinessSettingsScreen>},
        // module-suppliers ... module-payables: buying from suppliers and paying them
        {moduleScreenKey(QStringLiteral("suppliers")), construct<SuppliersScreen>},
        {moduleScreenKey(QStringLiteral("purchase-orders")), construct<PurchaseOrdersScreen>},
        {moduleScreenKey(QStringLiteral("supplier-returns")),
         [](Providers& p, QWidget* parent) -> QWidget* {
             return new SupplierReturnScreen(p, std::nullopt, parent);
         }},
        {moduleScreenKey(QStringLiteral("payables")), construct<SupplierPayablesScreen>},
    }};
}

} // namespace

const Provider<ScreenTable> screenTableProvider([](Ref) { return registeredScreens(); });

QWidget* makeScreen(const QString& key, Providers& providers, QWidget* parent)
{
    const auto& table = providers.read(screenTableProvider).factories;
    if (auto found = table.find(key); found != table.end() && found->second)
        return found->second(providers, parent);
    auto* page = new QWidget(parent);
    page->setObjectName(key);
    return page;
}

} // namespace pos::app
