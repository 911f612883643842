// The seeded till with a recording print road, stored hardware settings and the window's snack
// bar: what the tests of printing roads share.
#pragma once

#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/ui/snack_bar.h"
#include "tests/support/await_task.h"
#include "tests/support/print_recorder.h"
#include "tests/support/till_fixture.h"

#include <QFile>

#include <memory>

namespace pos::test {

class PrintingTillTest : public TillTest {
protected:
    // Stores the settings and waits until the till reads them.
    void useHardware(bool autoPrint, bool drawer,
                     app::PrinterConnection connection = app::PrinterConnection::network)
    {
        processEventsUntil(
            [&] { return !providers.read(app::hardwareSettingsProvider).isLoading(); });
        const app::HardwareSettings settings{
            .connection = connection, .host = "10.0.0.9", .autoPrint = autoPrint, .drawer = drawer};
        awaitTask(providers.notifier(app::hardwareSettingsProvider).save(settings));
    }
    QString snack() { return app::SnackBar::of(window.get())->message(); }
    // A sale of the cart recorded in the open shift, as the pay road records it.
    app::CompletedSale record(core::Cart cart, std::vector<core::Payment> payments,
                              std::optional<std::int64_t> tendered = std::nullopt,
                              std::optional<std::string> approverId = std::nullopt)
    {
        const auto shift = awaitTask(db().run([this](app::SqliteConnection& c) {
            return app::select(c, db().shifts()).getSingle();
        }));
        app::CompleteSaleRequest request{.approverId = std::move(approverId),
                                         .cart = std::move(cart),
                                         .maxDiscountPercent = core::Decimal::fromInt(5),
                                         .payments = std::move(payments),
                                         .shift = shift,
                                         .staffId = till::cashierId,
                                         .tendered = tendered};
        return awaitTask(services().records().completeSale(std::move(request)));
    }
    // Every message the snack bar holds, the one shown first, each dismissed once read.
    QStringList snacks()
    {
        QStringList read;
        app::SnackBar* bar = app::SnackBar::of(window.get());
        while (!bar->message().isEmpty()) {
            read.append(bar->message());
            bar->dismiss();
        }
        return read;
    }
    // Every sync from now on fails after its push with an error that is not the server's: the
    // bootstrap it pulls cannot be stored.
    void failEverySync()
    {
        awaitTask(services().database().run([](app::SqliteConnection& c) {
            c.exec("CREATE TRIGGER refuse_bootstrap BEFORE INSERT ON device_values "
                   "WHEN NEW.key = 'device' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }));
    }
    QByteArray logged()
    {
        QFile log(QString::fromStdString(providers.read(app::appLogProvider)->file().string()));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    std::shared_ptr<PrintRecorder> recorder = PrintRecorder::installIn(providers);
};

} // namespace pos::test
