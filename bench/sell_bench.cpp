// The till at scan and keystroke speed over 100,000 variants: a scan until its line shows in a
// cart of 50 lines, and one more character in the search field until the grid shows its new
// tiles, for each shape of query that the catalogue benchmark measures. The sell screen fills a
// 1280 x 800 window on the seeded till with the real services, and is painted offscreen: each
// figure ends once the window has repainted what changed, as its loop does after a change. The
// whole window painted again, which the till never does for a scan or a keystroke, is reported
// beside it.
#include "bench/bench_till.h"
#include "bench/catalog_seed.h"
#include "pos_app/screens/sell/sell_screen.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/cart_notifier.h"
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
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace pos;
using bench::barcodeOf;
using Category = std::optional<std::string>;

constexpr int cartLines = 50;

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

// The seeded till with the large catalogue and the sell screen in its window, made once: the
// catalogue takes seconds to write.
class SellBench {
public:
    SellBench()
    {
        bench::seedLargeCatalog(m_till.db());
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
    std::size_t lines() { return m_till.providers.read(app::cartProvider).items.size(); }
    const core::Cart& fullCart() const { return m_fullCart; }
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
    EventCounter m_counter; // of the whole application, as long as the fixture lives
    app::SellScreen* m_screen;
    core::Cart m_fullCart;
};

SellBench& fixture()
{
    // Never destroyed: the application and its event loop are gone by the time statics are.
    static auto* instance = new SellBench;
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

// A scan of a product not in the 50-line cart until the cart shows its line, painted.
void BM_ScanUntilItsLineShows(benchmark::State& state)
{
    SellBench& f = fixture();
    Parts parts;
    int next = 0;
    for (auto _ : state) {
        parts.refill += secondsOf([&] { f.cart().setState(f.fullCart()); });
        f.settle();
        f.paintChanges();
        const std::string code = barcodeOf(activeProduct(1000 + next++ % 1000), 1);
        f.countPaints();
        state.SetIterationTime(secondsOf([&] {
            f.scan(code);
            f.waitFor([&] { return f.find(QStringLiteral("cart-row-50")) != nullptr; },
                      "the scanned line");
            f.paintChanges();
        }));
        parts.painted += f.painted();
        parts.paintAll += secondsOf([&] { f.paintAll(); });
        ++parts.count;
    }
    state.counters["cartLines"] = static_cast<double>(f.lines());
    parts.report(state);
}
BENCHMARK(BM_ScanUntilItsLineShows)->UseManualTime()->Unit(benchmark::kMillisecond);

// From `before` in the field, the key that makes it `after` (one more character, or Backspace
// when `after` is shorter) until the grid of `after` is shown and painted.
void BM_OneMoreCharacterUntilTheTilesShow(benchmark::State& state, const std::string& before,
                                          const std::string& after, const Category& category)
{
    SellBench& f = fixture();
    f.cart().setState(f.fullCart());
    f.chooseCategory(category);
    const bool erasing = after.size() < before.size();
    Parts parts;
    for (auto _ : state) {
        f.typeAfresh(before);
        f.paintChanges();
        f.countPaints();
        state.SetIterationTime(secondsOf([&] {
            if (erasing)
                QTest::keyClick(f.search(), Qt::Key_Backspace);
            else
                QTest::keyClick(f.search(), after.back());
            f.settle();
            f.paintChanges();
        }));
        parts.painted += f.painted();
        parts.paintAll += secondsOf([&] { f.paintAll(); });
        ++parts.count;
    }
    if (f.search()->text().toStdString() != after)
        throw std::runtime_error("the field does not read \"" + after + "\"");
    state.counters["tiles"] = f.tilesShown();
    parts.report(state);
}

const Category any;
const Category syrups = "Syrup";

#define KEYSTROKE(name, before, after, category)                                                   \
    BENCHMARK_CAPTURE(BM_OneMoreCharacterUntilTheTilesShow, name, std::string(before),             \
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
KEYSTROKE(barcode, barcodeOf(12'345, 2).substr(0, 12), barcodeOf(12'345, 2), any);
KEYSTROKE(category, "a", "", syrups);
KEYSTROKE(category_three_chars, "ib", "ibu", syrups);

} // namespace
