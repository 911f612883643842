// One business behind every fake route: the device endpoints and every back-office area over
// state they share, so what a till sends shows in the back office and what the back office
// changes reaches the till. `make fake-server`, `make demo` and the tests that follow one thing
// across both sides use it; tests of one area build that area's fakes alone.
#pragma once

#include "pos_core/json.h"
#include "tests/support/customer_books.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_back_office.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_devices.h"
#include "tests/support/fake_ledger.h"
#include "tests/support/fake_online_store.h"
#include "tests/support/fake_product_editor.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/fake_sales_book.h"
#include "tests/support/fake_sales_reports.h"
#include "tests/support/fake_settings.h"
#include "tests/support/fake_stock.h"
#include "tests/support/fake_stock_levels.h"
#include "tests/support/fake_store_documents.h"
#include "tests/support/till_catalogue_feed.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace pos::test {

// The permissions the till gives a member of staff of `role`: the owner and a manager may do
// everything, a cashier asks them for the rest.
Json tillPermissionsOf(const std::string& role);
// Whether a member of `role` sells at the till, and so is on its staff list.
bool roleSells(const std::string& role);
// Why the team's `member` may not sell at the till of `locationId`: the error code the server
// refuses their staff session with; none for an active member of a selling role who works
// there. The till's staff list holds only those it gives none for.
std::optional<std::string> tillRefusal(const Json& member, const std::string& locationId);

class FakeWholeBusiness {
public:
    FakeWholeBusiness();
    // Over a server the test already has, such as the one its till is paired with.
    explicit FakeWholeBusiness(FakeBusinessServer& server);
    ~FakeWholeBusiness();
    FakeWholeBusiness(const FakeWholeBusiness&) = delete;
    FakeWholeBusiness& operator=(const FakeWholeBusiness&) = delete;

    // Takes the till's view as seeded (its staff and their PINs, its stock) as the starting
    // state of the business. Called once after seeding.
    void adoptSeededTill();

    // The business's own time of day, as the server's clock gives it.
    std::int64_t nowMs() const { return server.business().serverTime(); }

private:
    std::unique_ptr<FakeBusinessServer> m_ownServer; // before `server`, which may be it

public:
    FakeBusinessServer& server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    FakeCatalogue catalogue{server, backOffice};
    FakeDevices devices{server, backOffice};
    FakeCatalogLists catalogLists{server, backOffice, catalogue};
    FakeProductEditor productEditor{server, backOffice, catalogue};
    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    // After the catalogue, whose receipts it takes, and before the stock, which wraps them.
    FakePurchasing purchasing{server, backOffice, catalogue};
    FakeStock stock{server, backOffice, catalogue};
    FakeStockLevels stockLevels{server, backOffice, catalogue, stock};
    FakeOnlineStore onlineStore{server, backOffice};
    FakeCustomers customers{server, backOffice};
    FakeSalesReports salesReports{server, backOffice};
    FakeSettings settings{server, backOffice, catalogue};
    FakeSalesBook sales;
    CustomerBooks customerBooks{customers, accounting, ledger};
    // The sales and open quotations the tills pull as the store's documents.
    FakeStoreDocuments documents{
        [this](std::size_t lineNo, const Json& line) { return documentLine(lineNo, line); }};

    // Each team member's till PIN, by member id; only members listed on the staff pull use it.
    std::map<std::string, std::string> pins;
    // What the till knows of a member beyond the team's row ("permissions",
    // "discount_limit_percent"), by member id.
    std::map<std::string, Json> tillProfiles;
    // The held sales the tills sent and no till took back yet, as the pull lists them.
    Json heldSales = Json::array();
    // Every shift the tills opened, in order: {"id", "staff_id", "opening_cash", "opened_at"},
    // and once closed "closed_at" with the close's figures ("number", "expected_cash", ...).
    // No route lists them: a till keeps its own shifts and the back office reads none.
    Json shifts = Json::array();
    // Told every record of every sync push after the business took it in.
    std::function<void(const Json&)> onPushedRecord;

private:
    // Hooks the business to what the server's tills send and read, and guards its routes.
    void takeInTills();
    void takeRecord(const Json& record);
    void holdSuspendedSellers(const Json& record);
    void bookSale(const Json& record);
    void voidSale(const Json& record);
    void bookReturn(const Json& record);
    void holdSale(const Json& record);
    void keepShift(const Json& record);
    // The member who sent `record`, {"id", "name"}, as documents name their seller.
    Json senderOf(const Json& record) const;
    Json documentLine(std::size_t lineNo, const Json& line);
    Json lotOf(const std::string& lotId) const;
    void dropHeldSale(const std::string& id);
    // Lowers (or raises) the sold variant's stock at the till, and its batch's count.
    void moveSoldStock(const Json& line, const std::string& units, const char* type,
                       const Json& number);
    std::string unitsOf(const Json& line) const;
    void postToBooks(const BookedSale& sale, const Json& money, std::int64_t stockCost);
    void addTeamRoutes();
    // A staff session by account only for a member who may sell at this till.
    FakeAnswer accountSession(const RecordedRequest& request);
    // A staff session by PIN as `checkPin` answers it, but a suspended member who types their
    // own PIN is told they are suspended.
    FakeAnswer pinSession(const FakeBusinessServer::Route& checkPin,
                          const RecordedRequest& request);
    // Makes each write that changes the stock at cost or what the suppliers are owed post the
    // change: the stock to the inventory, the suppliers' balances to the payables, and what
    // they leave to the write's counter account.
    void bookStockAndPayables();
    // The write's answer, its change posted with the rest to `counter`.
    FakeAnswer booked(const FakeBusinessServer::Route& route, const RecordedRequest& request,
                      const std::string& memo, const std::string& counter);
    void bookOnlineSale(const Json& order, const Json& collection);
    // The stock at cost, and what the suppliers are owed net of their credit.
    std::int64_t stockValue() const;
    std::int64_t owedToSuppliers() const;
    Json openingFigures() const;
    // Brings the till's view (staff, stock, held sales) up to date with the business.
    void refreshTill();
    void refreshStaff();
    void refreshTillStock();
    std::string tillLocation() const;

    std::set<std::string> m_taken;                  // record ids already taken in
    std::map<std::string, std::string> m_entries;   // sale id -> its journal entry's id
    std::map<std::string, std::string> m_tillStock; // variant id -> stock the till was sent
    TillCatalogueFeed m_catalogueFeed;
    int m_staffChanges = 0;
    int m_sessions = 0;
};

} // namespace pos::test
