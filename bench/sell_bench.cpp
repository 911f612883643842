// The till at scan and keystroke speed over 100,000 variants: a scan until its line shows in a
// cart of 50 lines, and one more character in the search field until the grid shows its new
// tiles, for each shape of query that the catalogue benchmark measures. The sell screen fills a
// 1280 x 800 window on the seeded till with the real services, and is painted offscreen: each
// figure ends once the window has repainted what changed, as its loop does after a change. The
// whole window painted again, which the till never does for a scan or a keystroke, is reported
// beside it. The screen's own part of each is measured too, with the reads left out: the line
// added to the cart as the scan adds it, and the keystroke's listing handed over as soon as it is
// asked for (read once before); and the scan's reads alone, in its one job on the database's
// worker and in the two jobs of before.
#include "bench/bench_till.h"
#include "bench/catalog_seed.h"
#include "bench/resident_memory.h"
#include "bench/run_benchmarks.h"
#include "pos_app/pos/scanned_cart_line.h"
#include "pos_app/screens/sell/sell_screen.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/sell_catalog.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "tests/support/await_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace pos;
using bench::barcodeOf;
using Category = std::optional<std::string>;

constexpr int cartLines = 50;
constexpr int addedLines = 10;

// Every 50th product is inactive: its barcode finds nothing.
int activeProduct(int n)
{
    return 1 + n + n / 49;
}

// Counts the events delivered, and the paint events among them.
struct EventCounter : QObject {
    EventCounter() { qApp->installEventFilter(this); }
    void reset() { events = painted = 0; }
    int events = 0;
    int painted = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++events;
        painted += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The local catalogue, or, once canned, the listings it gave before handed over at once: a
// keystroke's figure without its read.
class CannableCatalog : public app::SellCatalog {
public:
    explicit CannableCatalog(std::shared_ptr<app::SellCatalog> local) : m_local(std::move(local)) {}
    void setCanned(bool canned) { m_canned = canned; }

    QCoro::Task<std::vector<app::Category>> categories() override { return m_local->categories(); }
    QCoro::Task<std::vector<app::CatalogItem>> items(std::string search,
                                                     Category categoryId) override
    {
        return m_local->items(std::move(search), std::move(categoryId));
    }
    QCoro::Task<app::CatalogListing> listing(std::string search, Category categoryId) override
    {
        const std::pair key{search, categoryId};
        if (m_canned)
            if (const auto found = m_listed.find(key); found != m_listed.end()) {
                // A copy: the task's value is moved out by the one awaiting it.
                app::CatalogListing copy = found->second;
                co_return copy;
            }
        app::CatalogListing listed =
            co_await m_local->listing(std::move(search), std::move(categoryId));
        m_listed[key] = listed;
        co_return listed;
    }
    QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string code) override
    {
        return m_local->byBarcode(std::move(code));
    }
    QCoro::Task<app::ScannedCartLine> scannedLine(std::string code) override
    {
        return m_local->scannedLine(std::move(code));
    }

private:
    std::shared_ptr<app::SellCatalog> m_local;
    bool m_canned = false;
    std::map<std::pair<std::string, Category>, app::CatalogListing> m_listed;
};

// The seeded till with the large catalogue and the sell screen in its window, made once: the
// catalogue takes seconds to write.
class SellBench {
public:
    SellBench()
    {
        bench::seedLargeCatalog(m_till.db());
        m_catalog = std::make_shared<CannableCatalog>(app::localCatalog(m_till.providers));
        m_till.providers.overrideWith(
            app::sellCatalogProvider,
            app::Provider<std::shared_ptr<app::SellCatalog>>(
                [catalog = m_catalog](app::Ref) -> std::shared_ptr<app::SellCatalog> {
                    return catalog;
                }));
        applyTheme(app::AppTheme::light(app::brandingProvider()), *m_till.window);
        m_till.window->resize(1280, 800);
        m_screen = new app::SellScreen(m_till.providers, m_till.window.get());
        m_screen->setGeometry(m_till.window->rect());
        m_screen->show();
        settle();
        const auto catalog = app::localCatalog(m_till.providers);
        for (int n = 0; n < cartLines; ++n) {
            const auto line = test::awaitTask(catalog->byBarcode(barcodeOf(activeProduct(n), 0)));
            if (!line)
                throw std::runtime_error("a cart line's barcode found nothing");
            m_fullCart.items.push_back(*line);
        }
        for (int n = 0; n < addedLines; ++n) {
            const auto line =
                test::awaitTask(catalog->byBarcode(barcodeOf(activeProduct(2000 + n), 1)));
            if (!line)
                throw std::runtime_error("an added line's barcode found nothing");
            m_added.push_back(*line);
        }
    }

    // Until no reload, Enter or scan is being worked on.
    void settle()
    {
        if (!m_till.waitFor([this] { return m_screen->idle(); }))
            throw std::runtime_error("the sell screen never settled");
        QCoreApplication::processEvents();
        // What the running app's loop does between events: retired views go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void waitFor(const std::function<bool()>& done, const char* what)
    {
        if (!m_till.waitFor(done))
            throw std::runtime_error(std::string("never happened: ") + what);
    }
    // The whole window painted again as it stands, into an image.
    void paintAll() { benchmark::DoNotOptimize(m_till.window->grab()); }
    // What the window's loop does after a change, without waiting for anything: the posted
    // layout requests, then the repaint of what changed into the window's backing store, until
    // nothing posted is left.
    void paintChanges()
    {
        for (int round = 0; round < 10; ++round) {
            const int before = m_counter.events;
            QCoreApplication::sendPostedEvents();
            if (m_counter.events == before)
                break;
        }
    }
    // Counts the paint events (one per widget painted) from now on.
    void countPaints() { m_counter.reset(); }
    int painted() const { return m_counter.painted; }

    app::CartNotifier& cart() { return m_till.providers.notifier(app::cartProvider); }
    app::PosServices& services()
    {
        return *m_till.providers.read(app::posServicesProvider).value();
    }
    CannableCatalog& catalog() { return *m_catalog; }
    std::size_t lines() { return m_till.providers.read(app::cartProvider).items.size(); }
    const core::Cart& fullCart() const { return m_fullCart; }
    // Lines of products not in the full cart, read once.
    const core::CartItem& addedLine(int n) const
    {
        return m_added[static_cast<std::size_t>(n % addedLines)];
    }
    void scan(const std::string& code)
    {
        m_till.providers.read(app::barcodeSourceProvider)->add(QString::fromStdString(code));
    }
    // The shown widget of that name (a retired view may still hold one, hidden).
    QWidget* find(const QString& name)
    {
        for (QWidget* widget : m_screen->findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    // Whether the cart shows its row 51. Asked at every pass of the loop while a scan's job runs,
    // so among the cart table's own rows: a search of the screen's thousands of objects took a
    // quarter of a millisecond, and the last one, after the row had shown, counted in the figure.
    bool lastRowShown()
    {
        if (!m_cartTable || !m_cartTable->isVisible())
            m_cartTable = find(QStringLiteral("cart-table"));
        const auto* row = m_cartTable
            ? m_cartTable->findChild<QWidget*>(QStringLiteral("cart-row-50"),
                                               Qt::FindDirectChildrenOnly)
            : nullptr;
        return row && row->isVisible();
    }
    QLineEdit* search() { return m_screen->findChild<QLineEdit*>(QStringLiteral("sell-search")); }
    // The text typed into an empty field, key by key, and its grid shown.
    void typeAfresh(const std::string& text)
    {
        search()->setFocus();
        search()->selectAll();
        QTest::keyClick(search(), Qt::Key_Backspace);
        for (const char character : text)
            QTest::keyClick(search(), character);
        settle();
    }
    void chooseCategory(const Category& category)
    {
        const QString chip =
            QStringLiteral("category-") + QString::fromStdString(category.value_or("all"));
        waitFor([&] { return find(chip) != nullptr; }, "the category chip");
        qobject_cast<QAbstractButton*>(find(chip))->click();
        settle();
    }
    int tilesShown()
    {
        int tiles = 0;
        for (const QWidget* widget : m_screen->findChildren<QWidget*>())
            tiles +=
                widget->isVisible() && widget->objectName().startsWith(QLatin1String("product-v"))
                ? 1
                : 0;
        return tiles;
    }

private:
    bench::BenchTill m_till;
    std::shared_ptr<CannableCatalog> m_catalog;
    EventCounter m_counter; // of the whole application, as long as the fixture lives
    app::SellScreen* m_screen;
    QPointer<QWidget> m_cartTable;
    core::Cart m_fullCart;
    std::vector<core::CartItem> m_added;
};

SellBench& fixture()
{
    // Ended with the benchmarks: the application and its event loop are gone by the time statics
    // are.
    static SellBench* instance = nullptr;
    if (!instance) {
        instance = new SellBench;
        test::atBenchmarksEnd([] { delete std::exchange(instance, nullptr); });
    }
    return *instance;
}

double secondsOf(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Beside the figure, as means: the paint events of the change (one per widget repainted), the whole
// window painted again as it stands (ms), and (for the scan) the cart panel refilled from 51 lines
// to 50 without any read (ms).
struct Parts {
    double painted = 0;
    double paintAll = 0;
    double refill = 0;
    int count = 0;

    void report(benchmark::State& state) const
    {
        if (count == 0)
            return;
        state.counters["painted"] = painted / count;
        state.counters["paintAllMs"] = 1000 * paintAll / count;
        if (refill > 0)
            state.counters["refillMs"] = 1000 * refill / count;
    }
};

// A line added to the 50-line cart by `add` (given the iteration's number) until the cart shows
// it, painted.
void lineAddedToTheFullCart(benchmark::State& state,
                            const std::function<void(SellBench&, int)>& add)
{
    SellBench& f = fixture();
    Parts parts;
    int next = 0;
    for (auto _ : state) {
        parts.refill += secondsOf([&] { f.cart().setState(f.fullCart()); });
        f.settle();
        f.paintChanges();
        const int n = next++;
        f.countPaints();
        state.SetIterationTime(secondsOf([&] {
            add(f, n);
            f.paintChanges();
        }));
        if (!f.lastRowShown())
            throw std::runtime_error("the added line is not shown");
        parts.painted += f.painted();
        parts.paintAll += secondsOf([&] { f.paintAll(); });
        ++parts.count;
    }
    state.counters["cartLines"] = static_cast<double>(f.lines());
    parts.report(state);
}

// A scan of a product not in the cart until the cart shows its line.
void BM_ScanUntilItsLineShows(benchmark::State& state)
{
    lineAddedToTheFullCart(state, [](SellBench& f, int n) {
        f.scan(barcodeOf(activeProduct(1000 + n % 1000), 1));
        f.waitFor([&] { return f.lastRowShown(); }, "the scanned line");
    });
}
BENCHMARK(BM_ScanUntilItsLineShows)->UseManualTime()->Unit(benchmark::kMillisecond);

// The screen's part of that scan: the line added as the scan adds it once its reads are done.
void BM_LineAddedUntilItShows(benchmark::State& state)
{
    lineAddedToTheFullCart(state,
                           [](SellBench& f, int n) { f.cart().addWhenFree(f.addedLine(n)); });
}
BENCHMARK(BM_LineAddedUntilItShows)->UseManualTime()->Unit(benchmark::kMillisecond);

// The till idle on the sell screen over its catalogue: the process's resident memory once the
// screen has settled and the allocator has handed back what it held free (the seeding's).
void BM_IdleOnTheSellScreen(benchmark::State& state)
{
    SellBench& f = fixture();
    for (auto _ : state) {
        f.settle();
        malloc_trim(0);
        state.SetIterationTime(0);
    }
    state.counters["rss_mb"] = bench::residentMegabytes();
}
BENCHMARK(BM_IdleOnTheSellScreen)->Iterations(1)->UseManualTime();

// The two jobs a scan took before it read both in one: the barcode's look-up, then the batch
// choice of its line.
QCoro::Task<> scanReadInTwoJobs(app::PosServices& services, std::string code)
{
    const auto line = co_await app::Catalog(services.database()).byBarcode(std::move(code));
    benchmark::DoNotOptimize(co_await services.pharmacy().choiceFor(line->variantId()));
}

// The scan's reads alone, on the seeded pharmacy till (its switch on, so every scan asks the
// pharmacy rules): the one job, or the two jobs of before.
void BM_ScanReads(benchmark::State& state, bool inOneJob)
{
    SellBench& f = fixture();
    app::PosServices& services = f.services();
    int next = 0;
    for (auto _ : state) {
        const std::string code = barcodeOf(activeProduct(1000 + next++ % 1000), 1);
        state.SetIterationTime(secondsOf([&] {
            if (inOneJob)
                benchmark::DoNotOptimize(test::awaitTask(
                    app::readScannedCartLine(services.database(), services.clock(), code)));
            else
                test::awaitTask(scanReadInTwoJobs(services, code));
        }));
    }
}
BENCHMARK_CAPTURE(BM_ScanReads, oneJob, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanReads, twoJobs, false)->UseManualTime()->Unit(benchmark::kMillisecond);

// From `before` in the field, the key that makes it `after` (one more character, or Backspace
// when `after` is shorter) until the grid of `after` is shown and painted. `canned`: the
// listings are read once before and handed over at once, so only the screen's part is timed.
void oneMoreCharacter(benchmark::State& state, const std::string& before, const std::string& after,
                      const Category& category, bool canned)
{
    SellBench& f = fixture();
    f.catalog().setCanned(canned);
    f.cart().setState(f.fullCart());
    f.chooseCategory(category);
    const bool erasing = after.size() < before.size();
    const auto key = [&] {
        if (erasing)
            QTest::keyClick(f.search(), Qt::Key_Backspace);
        else
            QTest::keyClick(f.search(), after.back());
    };
    if (canned) {
        f.typeAfresh(before);
        key();
        f.settle();
    }
    Parts parts;
    for (auto _ : state) {
        f.typeAfresh(before);
        f.paintChanges();
        f.countPaints();
        state.SetIterationTime(secondsOf([&] {
            key();
            f.settle();
            f.paintChanges();
        }));
        parts.painted += f.painted();
        parts.paintAll += secondsOf([&] { f.paintAll(); });
        ++parts.count;
    }
    f.catalog().setCanned(false);
    if (f.search()->text().toStdString() != after)
        throw std::runtime_error("the field does not read \"" + after + "\"");
    state.counters["tiles"] = f.tilesShown();
    parts.report(state);
}

void BM_OneMoreCharacterUntilTheTilesShow(benchmark::State& state, const std::string& before,
                                          const std::string& after, const Category& category)
{
    oneMoreCharacter(state, before, after, category, false);
}

// The same with the read left out.
void BM_OneMoreCharacterScreenPart(benchmark::State& state, const std::string& before,
                                   const std::string& after, const Category& category)
{
    oneMoreCharacter(state, before, after, category, true);
}

const Category any;
const Category syrups = "Syrup";

#define KEYSTROKE(name, before, after, category)                                                   \
    BENCHMARK_CAPTURE(BM_OneMoreCharacterUntilTheTilesShow, name, std::string(before),             \
                      std::string(after), category)                                                \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK_CAPTURE(BM_OneMoreCharacterScreenPart, name, std::string(before),                    \
                      std::string(after), category)                                                \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)

// The catalogue benchmark's shapes, each reached by its last keystroke (the empty text and the
// category alone by erasing the one character before them).
KEYSTROKE(empty, "a", "", any);
KEYSTROKE(one_char, "", "a", any);
KEYSTROKE(two_chars, "i", "ib", any);
KEYSTROKE(two_chars_in_no_name, "q", "qx", any);
KEYSTROKE(three_chars, "ib", "ibu", any);
KEYSTROKE(common_stem, "Table", "Tablet", any);
KEYSTROKE(six_chars, "Zenmi", "Zenmi ", any);
KEYSTROKE(barcode, barcodeOf(bench::sampleProduct(), 2).substr(0, 12),
          barcodeOf(bench::sampleProduct(), 2), any);
KEYSTROKE(category, "a", "", syrups);
KEYSTROKE(category_three_chars, "ib", "ibu", syrups);

} // namespace
