// The seeded till with a signed-in cashier, sales of its own made through the records writer,
// another register's sales as the documents pull stores them, and the sales history on screen.
#pragma once

#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sales/sales_screen.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/sync_controller.h"
#include "tests/pos_app/screens/printing_till.h"
#include "tests/support/seed_pull.h"

#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace pos::test {

class SalesTest : public PrintingTillTest {
protected:
    SalesTest() { signIn(till::cashierId); }
    // The services close only once the sync a void or return started has ended (read only when
    // one ran: reading the controller makes one).
    ~SalesTest() override
    {
        if (syncRuns() > 0)
            waitForSync();
    }

    void signIn(const char* staffId)
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{
                .userId = staffId, .name = "Staff", .role = "cashier", .token = std::nullopt});
    }
    app::AppLocalizations l() { return app::AppLocalizations::of(window.get()); }

    // A sale of this till in the open shift, paid in full by one method.
    std::string sell(std::vector<core::CartItem> lines, std::int64_t amount,
                     const char* method = "cash")
    {
        const auto shift = awaitTask(services().records().openShift());
        app::CompleteSaleRequest request{
            .cart = core::Cart{std::move(lines)},
            .maxDiscountPercent = core::Decimal::parse("5"),
            .payments = {core::Payment{method, amount}},
            .shift = *shift,
            .staffId = till::cashierId,
        };
        return awaitTask(services().records().completeSale(std::move(request))).saleId;
    }

    // Another register's sale document with one soap line of `total`.
    static Json otherSale(const std::string& id, const std::string& number, const std::string& at,
                          std::int64_t total, bool voided = false,
                          const char* registerName = "Back")
    {
        return Json{{"id", id},
                    {"number", number},
                    {"register", {{"name", registerName}}},
                    {"occurred_at", at},
                    {"total", total},
                    {"voided", voided},
                    {"lines",
                     {{{"line_no", 1},
                       {"variant_id", till::soap},
                       {"product_name", "Soap"},
                       {"quantity", "1"},
                       {"base_quantity", "1"},
                       {"line_total", total},
                       {"tax_amount", 0}}}},
                    {"payments", {{{"method", "cash"}, {"amount", total}}}}};
    }
    // The other registers' sales, on the server and as the till's last documents pull stored
    // them: every sync replaces the stored ones with the server's.
    void storeOtherSales(const Json& sales)
    {
        waitForSync();
        business().streams["sales"] = sales;
        awaitTask(db().transaction(
            [&](app::SqliteConnection& c) { storeDocuments(c, sales, Json::array()); }));
    }
    void exec(const std::string& sql)
    {
        awaitTask(db().transaction([&](app::SqliteConnection& c) { c.exec(sql); }));
    }
    std::int64_t count(const std::string& sql)
    {
        return awaitTask(db().run([&](app::SqliteConnection& c) { return c.firstInt64(sql); }));
    }
    // Until no sync runs: one still running from an earlier step would store the bootstrap it
    // pulled over what the test changes next.
    void waitForSync()
    {
        waitFor([this] { return !providers.read(app::syncControllerProvider).syncing; });
    }
    // The member's permissions, on the till and on the server alike: every sync pulls the staff
    // list from the server.
    void setPermissions(const char* staffId, const Json& permissions)
    {
        waitForSync();
        exec("UPDATE staff_members SET permissions = '" + permissions.dump() + "' WHERE id = '" +
             staffId + "'");
        for (Json& member : business().staff)
            if (member["id"] == staffId)
                member["permissions"] = permissions;
    }
    // One of the till's settings, on the till and on the server alike.
    void setPosSetting(const char* name, const Json& value)
    {
        waitForSync();
        business().posSettings[name] = value;
        const std::string settings = business().posSettings.dump();
        awaitTask(db().transaction([&settings](app::SqliteConnection& c) {
            app::DeviceValueAccess::setJson(c, "pos_settings", Json::parse(settings));
        }));
    }
    std::optional<std::string> text(const std::string& sql)
    {
        return awaitTask(db().run([&](app::SqliteConnection& c) { return c.firstText(sql); }));
    }
    app::StoreSaleView saleView(const std::string& id)
    {
        return *awaitTask(services().documents().sale(id));
    }

    // The sales history filling the till's window at `width`.
    app::SalesScreen* showScreen(int width = 1024)
    {
        screen = new app::SalesScreen(providers, window.get());
        if (!window->layout()) {
            auto* column = new QVBoxLayout(window.get());
            column->setContentsMargins(0, 0, 0, 0);
        }
        window->layout()->addWidget(screen);
        window->resize(width, 700);
        screen->show();
        waitFor([this] { return !findOrNull(QStringLiteral("sales-loading")); });
        return screen;
    }
    QWidget* row(const std::string& id)
    {
        return findOrNull(QStringLiteral("sale-") + QString::fromStdString(id));
    }
    // The sale rows shown, top to bottom.
    std::vector<std::string> shownIds()
    {
        std::vector<std::pair<int, std::string>> rows;
        for (QWidget* found : screen->findChildren<QWidget*>()) {
            const QString name = found->objectName();
            if (name.startsWith(QLatin1String("sale-")) && found->inherits("pos::app::Tappable") &&
                found->isVisibleTo(screen))
                rows.emplace_back(found->mapTo(screen, QPoint()).y(), name.mid(5).toStdString());
        }
        std::ranges::sort(rows);
        std::vector<std::string> ids;
        for (auto& [y, id] : rows)
            ids.push_back(id);
        return ids;
    }

    app::SalesScreen* screen = nullptr;
};

} // namespace pos::test
