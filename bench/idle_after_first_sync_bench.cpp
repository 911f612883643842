// The till's memory idle on the sell screen after a real first sync of the large catalogue. The
// fake business server holds the catalogue in a process of its own (large-catalog-server); the
// till pairs with it and pulls the catalogue as a new till does, then shows the sell screen in a
// 1280 x 800 window until it settles. Reported: the resident memory (VmRSS) after the pull, idle
// on the screen and again once the heap has handed back its free memory, its share mapped from
// files (the program and its libraries), the heap's bytes in use and SQLite's own share of them,
// and the time from the pairing to the end of the pull. A small seed (the smoke test) pulls a
// tenth.
#include "bench/catalog_seed.h"
#include "bench/resident_memory.h"
#include "bench/seed_size.h"
#include "pos_app/device/device_service.h"
#include "pos_app/screens/sell/sell_screen.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_core/money.h"
#include "tests/pos_app/state/state_fixture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlcipher/sqlite3.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace t = pos::test;
using Clock = std::chrono::steady_clock;

constexpr double mebibyte = 1024.0 * 1024.0;

// The server process, and what it says of itself once listening.
class ServerProcess {
public:
    explicit ServerProcess(int variants)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(POS_LARGE_CATALOG_SERVER), {QString::number(variants)});
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(120'000))
                throw std::runtime_error("the catalogue server never said where it listens");
        const pos::Json told = pos::Json::parse(m_process.readLine().toStdString());
        address = QUrl(QString::fromStdString(told.at("address").get<std::string>()));
        device = told.at("device");
        token = told.at("token").get<std::string>();
    }
    ~ServerProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    QUrl address;
    pos::Json device;
    std::string token;

private:
    QProcess m_process;
};

// A new till over a database file of its own; its in-process fake server holds no rows and is
// never asked.
class NewTill : public t::StateTest {
public:
    using StateTest::providers;
    using StateTest::services;

    void TestBody() override {}
};

// The heap's bytes in use, the large blocks it maps on their own included.
double heapInUseMegabytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / mebibyte;
}

// The product tiles the screen shows: the grid is filled.
int tilesShown(const QWidget& screen)
{
    int tiles = 0;
    for (const QWidget* widget : screen.findChildren<QWidget*>())
        tiles += widget->isVisible() && widget->objectName().startsWith(QLatin1String("product-v"));
    return tiles;
}

void BM_IdleOnTheSellScreenAfterFirstSync(benchmark::State& state)
{
    const int variants = pos::bench::seeded(static_cast<int>(state.range(0)));
    QLocale::setDefault(QLocale(QLocale::English));
    pos::core::MoneyFormat::useLocale("en");
    for (auto _ : state) {
        const ServerProcess server(variants);
        NewTill till;
        pos::app::DeviceService& device = till.services().device();
        const auto start = Clock::now();
        t::awaitTask(device.adopt(server.device, server.address, server.token));
        t::awaitTask(device.activate());
        t::awaitTask(device.bootstrap());
        t::awaitTask(device.pullCatalog());
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        state.counters["rss_mb_after_pull"] = pos::bench::residentMegabytes();

        QWidget window;
        applyTheme(pos::app::AppTheme::light(pos::app::brandingProvider()), window);
        window.resize(1280, 800);
        auto* screen = new pos::app::SellScreen(till.providers, &window);
        screen->setGeometry(window.rect());
        window.show();
        t::processEventsUntil([&] { return screen->idle(); });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.counters["tiles"] = tilesShown(*screen);
        // The till never trims its heap itself: both, so what the heap keeps free shows.
        state.counters["rss_mb_untrimmed"] = pos::bench::residentMegabytes();
        malloc_trim(0);
        state.counters["rss_mb"] = pos::bench::residentMegabytes();
        state.counters["rss_file_mb"] = pos::bench::statusMegabytes("RssFile");
        state.counters["heap_mb"] = heapInUseMegabytes();
        state.counters["sqlite_mb"] = static_cast<double>(sqlite3_memory_used()) / mebibyte;
    }
    state.counters["variants"] = variants;
}

BENCHMARK(BM_IdleOnTheSellScreenAfterFirstSync)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
