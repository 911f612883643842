// Seeds every part of the demo into one business.
#include "tests/support/demo_corner_pharmacy.h"

#include "tests/support/demo_accounting.h"
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_catalog_lists.h"
#include "tests/support/demo_customers.h"
#include "tests/support/demo_devices.h"
#include "tests/support/demo_ledger.h"
#include "tests/support/demo_online_store.h"
#include "tests/support/demo_product_editor.h"
#include "tests/support/demo_products.h"
#include "tests/support/demo_purchasing.h"
#include "tests/support/demo_settings.h"
#include "tests/support/demo_stock.h"
#include "tests/support/demo_stock_levels.h"
#include "tests/support/demo_team.h"
#include "tests/support/demo_today.h"
#include "tests/support/fake_whole_business.h"

namespace pos::test {

// Builds the whole demo by running each seeder in turn on one shared business, so that a later one
// can read what an earlier one wrote. The till comes first, then the catalogue and its lists;
// purchasing and customers go before the accounting that is handed both, and devices before the
// team and settings that receive them. The order is part of the result: a new seeder belongs after
// the parts it reads. The text given back joins the guides of the parts.
std::string seedCornerPharmacy(FakeWholeBusiness& business)
{
    FakeBusiness& till = business.server.business();
    // Taken once from the business's clock, so that the ledger and the accounting count back from
    // the same day.
    const QDate today = utcDateOf(business.nowMs());
    seedDemoBusiness(business.server, business.accounts);
    seedDemoBackOffice(till, business.catalogue);
    // Reads the till's units stream with at(), which throws if the stream is absent, so it must
    // stay after the seeding that fills it.
    seedDemoCatalogLists(till, business.catalogue, business.catalogLists);
    seedDemoProducts(business.catalogue);
    seedDemoProductEditor(business.catalogue);
    seedDemoLedger(business.ledger, business.catalogue, today);
    // Before the books, which take its balances and the customers' balances.
    seedDemoPurchasing(business.catalogue, business.purchasing);
    seedDemoCustomers(business.catalogue, business.customers, business.salesReports);
    seedDemoAccounting(business.accounting, business.catalogue, business.purchasing,
                       business.customers, today);
    seedDemoToday(business);
    seedDemoStock(business.catalogue, business.stock);
    seedDemoOnlineStore(business.catalogue, business.onlineStore);
    seedDemoStockLevels(business.catalogue, business.stockLevels);
    const std::string devicesGuide = seedDemoDevices(business.backOffice, business.devices);
    const std::string teamGuide =
        seedDemoTeam(till, business.backOffice, business.catalogue, business.devices);
    seedDemoSettings(till, business.catalogue, business.devices);
    business.adoptSeededTill();
    return demoGuide(business.server.address()) + "\n" + devicesGuide + "\n" + teamGuide + "\n" +
        demoTodayGuide();
}

} // namespace pos::test
