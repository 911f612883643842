// The program's barcode source: trimming, camera repeats, delivery to the receivers present, the
// end of the stream, and its provider.
#include "pos_app/hardware/barcode_stream.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/clock_providers.h"
#include "tests/support/fake_clocks.h"

#include <gmock/gmock.h>

#include <memory>

namespace pos::app {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Feeds codes to the barcode source through add and addFromCamera, and compares what comes out of
// its scanned signal with the list a small recorder keeps. The source runs on a fake stopwatch, so
// the camera's repeat window is tested by passing time by hand. Closing ends delivery for both
// ways in. The last test takes the source from its provider instead and checks that disposing the
// container closes it.
struct Received {
    explicit Received(AppBarcodeSource& source)
    {
        // The context object bounds the connection: when the recorder goes, its context goes too,
        // and the lambda with its captured this is not called again.
        QObject::connect(&source, &AppBarcodeSource::scanned, &context,
                         [this](const hw::BarcodeScan& scan) { codes.push_back(scan.code()); });
    }
    QObject context;
    std::vector<QString> codes;
};

class BarcodeSourceTest : public testing::Test {
protected:
    // The order of these members matters: the source needs the clocks and the recorder needs the
    // source. Destruction runs backwards, so the recorder disconnects while the source still
    // exists.
    test::FakeClocks clocks;
    AppBarcodeSource source{clocks.stopwatch()};
    Received received{source};
};

TEST_F(BarcodeSourceTest, AddTrimsAndIgnoresBlanks)
{
    // Three inputs, one delivery: the padded code arrives without its spaces and tab, while
    // whitespace alone and a null string produce no signal at all.
    source.add(QStringLiteral("  4006381333931\t"));
    source.add(QStringLiteral(" \t\n "));
    source.add(QString());
    EXPECT_THAT(received.codes, ElementsAre(QStringLiteral("4006381333931")));
}

TEST_F(BarcodeSourceTest, CameraRepeatsWithinTheWindowAreOneScan)
{
    struct Case {
        const char* name;
        // Each wait counts from the report before it, not from the start of the case.
        std::vector<std::pair<std::chrono::milliseconds, const char*>> reports; // wait, code
        std::vector<QString> expected;
    };
    // The window is 1500 ms and its end lies outside: a repeat after exactly 1500 ms is a new
    // scan. A suppressed repeat renews the window, as the third case shows: its last report comes
    // 2000 ms after the delivered one but 1000 ms after the previous report, and is still dropped.
    // Just the latest code is remembered, so A1, B2, A1 within 200 ms gives three scans.
    const Case cases[] = {
        {"twice 1 s apart", {{0ms, "A1"}, {1000ms, "A1"}}, {"A1"}},
        {"three times 1 s apart", {{0ms, "A1"}, {1000ms, "A1"}, {1000ms, "A1"}}, {"A1"}},
        {"twice 1.6 s apart", {{0ms, "A1"}, {1600ms, "A1"}}, {"A1", "A1"}},
        {"exactly the window apart", {{0ms, "A1"}, {1500ms, "A1"}}, {"A1", "A1"}},
        {"two codes at once", {{0ms, "A1"}, {0ms, "B2"}}, {"A1", "B2"}},
        {"back to the first", {{0ms, "A1"}, {100ms, "B2"}, {100ms, "A1"}}, {"A1", "B2", "A1"}},
        // Compared as received: a padded copy is another code, added and then trimmed.
        {"padded copy", {{0ms, "A1"}, {10ms, " A1"}}, {"A1", "A1"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own clock and source. With a shared source, the A1 that ends one case
        // could swallow the A1 that opens the next.
        test::FakeClocks caseClocks;
        AppBarcodeSource camera(caseClocks.stopwatch());
        Received got(camera);
        for (const auto& [wait, code] : c.reports) {
            caseClocks.pass(wait);
            camera.addFromCamera(QString::fromLatin1(code));
        }
        EXPECT_EQ(got.codes, c.expected) << c.name;
    }
}

TEST_F(BarcodeSourceTest, EachScanReachesOnlyTheReceiversPresentWhenAdded)
{
    std::vector<QString> order;
    QObject first;
    auto second = std::make_unique<QObject>();
    // Declared ahead of both receivers because the first lambda captures it by reference, though
    // it is assigned only once the second receiver is connected.
    QMetaObject::Connection secondConnection;
    QObject::connect(&source, &AppBarcodeSource::scanned, &first, [&](const hw::BarcodeScan& s) {
        order.push_back(QStringLiteral("first ") + s.code());
        // Cancels the next receiver and subscribes a new one in the middle of the delivery.
        QObject::disconnect(secondConnection);
        // Qt does not call a connection made during an emission until the next one, so "late"
        // stays out of the order for this scan.
        QObject::connect(&source, &AppBarcodeSource::scanned, &first,
                         [&](const hw::BarcodeScan& t) { order.push_back("late " + t.code()); });
    });
    secondConnection = QObject::connect(
        &source, &AppBarcodeSource::scanned, second.get(),
        [&](const hw::BarcodeScan& s) { order.push_back(QStringLiteral("second ") + s.code()); });
    source.add(QStringLiteral("111"));
    EXPECT_THAT(order, ElementsAre(QStringLiteral("first 111")));
    EXPECT_THAT(received.codes, ElementsAre(QStringLiteral("111")));
}

TEST_F(BarcodeSourceTest, AReceiverDeletedDuringDeliveryIsSkipped)
{
    // Receivers run in the order they were connected, so the killer deletes this object before its
    // own turn comes. Deleting a QObject drops its connections, which keeps the second lambda from
    // running.
    auto doomed = std::make_unique<QObject>();
    bool reached = false;
    QObject killer;
    QObject::connect(&source, &AppBarcodeSource::scanned, &killer,
                     [&](const hw::BarcodeScan&) { doomed.reset(); });
    QObject::connect(&source, &AppBarcodeSource::scanned, doomed.get(),
                     [&](const hw::BarcodeScan&) { reached = true; });
    source.add(QStringLiteral("222"));
    EXPECT_FALSE(reached);
}

TEST_F(BarcodeSourceTest, NothingAfterClose)
{
    int closedSignals = 0;
    QObject::connect(&source, &AppBarcodeSource::closed, [&] { ++closedSignals; });
    source.add(QStringLiteral("before"));
    // Closing twice is allowed and signals closed once. Afterwards both add and addFromCamera drop
    // what they are given.
    source.close();
    source.close();
    source.add(QStringLiteral("after"));
    source.addFromCamera(QStringLiteral("camera"));
    EXPECT_THAT(received.codes, ElementsAre(QStringLiteral("before")));
    EXPECT_EQ(closedSignals, 1);
    EXPECT_TRUE(source.isClosed());
}

TEST(BarcodeSourceProviderTest, OneSourceOnTheInjectedClockClosedWhenDisposed)
{
    test::FakeClocks clocks;
    // Held outside the inner block so that the source outlives the container. The closed state
    // seen at the end therefore comes from disposal, not from the source's own destruction.
    std::shared_ptr<AppBarcodeSource> source;
    {
        Providers providers;
        // The override comes before the first read, so the source is built on the fake stopwatch.
        providers.overrideWith(monotonicClockProvider,
                               Provider<MonotonicClock>([&](Ref) { return clocks.stopwatch(); }));
        source = providers.read(barcodeSourceProvider);
        EXPECT_EQ(source, providers.read(barcodeSourceProvider));
        Received got(*source);
        source->addFromCamera(QStringLiteral("C3"));
        clocks.pass(1000ms);
        source->addFromCamera(QStringLiteral("C3"));
        EXPECT_THAT(got.codes, ElementsAre(QStringLiteral("C3")));
        EXPECT_FALSE(source->isClosed());
    }
    EXPECT_TRUE(source->isClosed());
}

} // namespace
} // namespace pos::app
