// The network printer against a printer on loopback: the paper sensor's answers, silence,
// chatter, hang-ups, refused and unanswered connects.
#include "pos_app/platform/network_printer.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/printer_test_helpers.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_receipt_printer.h"
#include "tests/support/manual_timers.h"

#include <gmock/gmock.h>

#include <QTcpServer>

namespace pos::test {
namespace {

using app::NetworkPrinter;
using hw::HardwareException;
using hw::HardwareFailure;
using hw::PrinterStatus;
using Reply = FakeReceiptPrinter::Reply;
using namespace std::chrono_literals;

// The text ends at its first zero byte, so binary documents have to be built from a QByteArray
// with a size.
hw::EncodedDocument document(const char* text)
{
    return hw::EncodedDocument(QByteArray(text));
}

class NetworkPrinterTest : public ::testing::Test {
protected:
    // Declared before `printer`, as is `fake`: members are initialised in this order, and the
    // printer is built from both.
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    FakeReceiptPrinter fake;
    // A connect may take 4 s and a status answer 1500 ms, both measured on the manual timers, so
    // neither runs out until a test advances them.
    NetworkPrinter printer{fake.host(), fake.port(), 4s, 1500ms, timers};

    // Waits until the printer has asked `count` times in all, then lets the status wait run out.
    void letStatusTimeOut(int count)
    {
        // The clock may move only after the request has arrived, when the wait is under way. The
        // count is compared for equality with the newest connection's total, so it must include
        // the requests of earlier status calls and prints.
        processEventsUntil([&] {
            return !fake.connections().empty() && fake.connections().back().statusRequests == count;
        });
        timers->advance(1500ms);
    }
};

TEST_F(NetworkPrinterTest, PaperSensorIsTheLastByteOfTheAnswer)
{
    // Paper is out when the last byte has both bits of 0x60: 0x72 & 0x60 is 0x60, while 0x32 &
    // 0x60 is only 0x20. The two-byte rows hold the same bytes in both orders to show that the
    // last one decides.
    const struct {
        Reply reply;
        PrinterStatus expected;
    } cases[] = {
        {Reply::with("\x12"), PrinterStatus::ready},
        {Reply::with("\x72"), PrinterStatus::paperOut}, // bits 0x20 and 0x40
        {Reply::with("\x32"), PrinterStatus::ready},    // 0x20 alone
        {Reply::with("\x12\x72"), PrinterStatus::paperOut},
        {Reply::with("\x72\x12"), PrinterStatus::ready},
        {Reply::none(), PrinterStatus::unknown},
    };
    fake.script({});
    awaitTask(printer.connect());
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.bytes.toHex().toStdString());
        fake.script({c.reply});
        auto status = printer.status();
        ++asked;
        // Only silence needs the clock moved; the other replies arrive by themselves.
        if (c.reply.kind == Reply::silence)
            letStatusTimeOut(asked);
        EXPECT_EQ(awaitTask(std::move(status)), c.expected);
        EXPECT_TRUE(timers->pending().empty()); // the wait's timer ended with it
    }
    ASSERT_EQ(fake.connections().size(), 1u); // one connection throughout, silence included
    // Nothing but one status request per question was sent, not even after the unanswered one.
    EXPECT_EQ(fake.connections()[0].received, statusRequest.repeated(asked));
}

TEST_F(NetworkPrinterTest, SilentPrinterStillPrintsAfterTheWait)
{
    fake.script({Reply::none()});
    awaitTask(printer.connect());
    // Printing asks for the paper status first. Silence makes it unknown, which must not block the
    // document; only a reported lack of paper does.
    auto printing = printer.printDocument(document("Hello\n"));
    letStatusTimeOut(1);
    awaitTask(std::move(printing));
    processEventsUntil([&] { return fake.connections()[0].received == statusRequest + "Hello\n"; });
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::ready); // still connected
}

TEST_F(NetworkPrinterTest, BytesSentUnaskedAnswerNothing)
{
    awaitTask(printer.connect());
    // connect() can finish before the fake has accepted its side, and unasked bytes need an open
    // connection there.
    processEventsUntil([&] { return fake.openNow() == 1; });
    fake.sendUnasked(QByteArray("\x72\x72\x72", 3)); // paper out, were it an answer
    // Lets the bytes arrive before the question is asked; they must be dropped then, or the status
    // below would be paperOut instead of unknown.
    turnEventLoop();
    fake.script({Reply::none()});
    auto status = printer.status();
    letStatusTimeOut(1);
    EXPECT_EQ(awaitTask(std::move(status)), PrinterStatus::unknown);

    // A late answer to a request that timed out does not answer the next one either.
    fake.sendUnasked(QByteArray(1, '\x72'));
    turnEventLoop();
    // The stale 0x72 would read as paperOut, so ready can only come from the answer to this
    // request.
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::ready);
}

TEST_F(NetworkPrinterTest, GarbageFloodIsReadAndDropped)
{
    awaitTask(printer.connect());
    processEventsUntil([&] { return fake.openNow() == 1; });
    fake.sendUnasked(QByteArray(4 << 20, '\0'));
    // 0xFF has both paper bits set, so ready can come only from the closing 0x12, after 64 KiB of
    // misleading bytes.
    fake.script({Reply::with(QByteArray(64 << 10, '\xFF') + '\x12')});
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::ready);
}

TEST_F(NetworkPrinterTest, PrinterHangingUpDropsTheConnection)
{
    fake.script({Reply::hangUp()});
    awaitTask(printer.connect());
    // Nobody advances the clock here: the lost connection itself has to end the wait, and its
    // timer must go with it.
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline); // lost while waiting
    EXPECT_TRUE(timers->pending().empty());
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
    // With the connection already gone, printing fails as notConnected, not as offline, and
    // disconnecting is no error.
    EXPECT_EQ(hardwareFailureOf(printer.printDocument(document("x"))).failure(),
              HardwareFailure::notConnected);
    awaitTask(printer.disconnect());
}

TEST_F(NetworkPrinterTest, PrinterHangingUpMidDocumentFailsOffline)
{
    // The printer leaves after 64 KiB of a 32 MiB document, so most of it is still unsent when the
    // connection breaks.
    fake.hangUpAfter(64 << 10);
    awaitTask(printer.connect());
    const auto failure =
        hardwareFailureOf(printer.printDocument(hw::EncodedDocument(QByteArray(32 << 20, 'x'))));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    EXPECT_TRUE(failure.message().has_value());
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline); // dropped
}

// A document is printed once the printer shows it read all of it: the end of its stream after
// ours, or an answer to a later status request.
class UntakenDocumentTest : public NetworkPrinterTest {
protected:
    // Connects, prints and disconnects as one job; gives the job's first failure, if any.
    QCoro::Task<std::optional<HardwareException>> printJob(QByteArray bytes)
    {
        std::optional<HardwareException> failure;
        try {
            co_await printer.connect();
            co_await printer.printDocument(hw::EncodedDocument(std::move(bytes)));
        } catch (const HardwareException& printing) {
            // Kept instead of handled here, because co_await is not allowed inside a catch block
            // and the disconnect below must run after a failed print too.
            failure = printing;
        }
        try {
            // Small documents fit into the system's buffers, so a failure may show only on
            // closing. It counts unless printing has already failed, as the first failure is the
            // one reported.
            co_await printer.disconnect();
        } catch (const HardwareException& closing) {
            if (!failure)
                failure = closing;
        }
        co_return failure;
    }
    // Runs the job while the printer takes `pace` bytes a second of the test's clock.
    std::optional<HardwareException> printAtPace(const QByteArray& bytes, qsizetype pace)
    {
        // Lets the fake read the status request at once, so that only the document is held back.
        fake.takeOnly(statusRequest.size());
        // The outer optional is empty while the job runs; once it is set, an empty inner one means
        // that the job ended without a failure.
        std::optional<std::optional<HardwareException>> outcome;
        // The coroutine reads its captures through this lambda object, so the lambda needs a name
        // and must outlive `running`.
        auto job = [&]() -> QCoro::Task<> { outcome = co_await printJob(bytes); };
        auto running = job();
        // One round is one second of test time: the fake may read `pace` more bytes, then the
        // clock moves. At a pace of 0 only a deadline can end the loop.
        while (!outcome) {
            turnEventLoop();
            fake.takeMore(pace);
            timers->advance(1s);
        }
        return *outcome;
    }
};

TEST_F(UntakenDocumentTest, ASlowPrinterGetsTheWholeDocumentWithinItsDeadline)
{
    const QByteArray document(1 << 20, 'x'); // 10 s + 16 s for its 16 × 64 KiB
    EXPECT_EQ(NetworkPrinter::writeDeadline(document.size()), 26s);
    // At 64 KiB a second the 1 MiB takes about 16 s, inside the 26 s; at 32 KiB it would take 32 s
    // and runs out of time.
    const struct {
        qsizetype pace;
        bool printed;
    } cases[] = {{64 << 10, true}, {32 << 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace);
        // The number of connections so far is the index of the one this job will open.
        const std::size_t connection = fake.connections().size();
        const auto failure = printAtPace(document, c.pace);
        EXPECT_EQ(!failure, c.printed);
        if (failure) {
            EXPECT_EQ(failure->failure(), HardwareFailure::offline);
            continue;
        }
        // The job can end before the fake has seen the close, so the received bytes are compared
        // only after that.
        processEventsUntil([&] { return !fake.connections()[connection].open; });
        EXPECT_EQ(fake.connections()[connection].received, statusRequest + document)
            << "the tail is never cut";
    }
}

TEST_F(UntakenDocumentTest, APrinterThatStopsReadingFailsAtTheDeadlineOfItsDocument)
{
    // Nothing is released after the status request, so not one byte of the document is read.
    fake.takeOnly(statusRequest.size());
    // Larger than the system's buffers on both ends, so the writing itself stalls.
    const QByteArray document(32 << 20, 'x');
    std::optional<HardwareException> failure;
    bool done = false;
    auto job = [&]() -> QCoro::Task<> {
        failure = co_await printJob(document);
        done = true;
    };
    auto running = job();
    // 32 MiB are 512 blocks of 64 KiB, at one second each on top of the fixed 10 s.
    const std::chrono::milliseconds deadline = NetworkPrinter::writeDeadline(document.size());
    EXPECT_EQ(deadline, 10s + 512s);
    // The connect and the status question use timers of their own first. The clock is moved only
    // once a timer of exactly the document's deadline is pending, or the advance would hit the
    // wrong wait.
    processEventsUntil([&] {
        const auto pending = timers->pending();
        return std::find(pending.begin(), pending.end(), deadline) != pending.end();
    });
    // One second short of the deadline the job must still be waiting; the last second ends it.
    timers->advance(deadline - 1s);
    turnEventLoop();
    EXPECT_FALSE(done);
    timers->advance(1s);
    processEventsUntil([&] { return done; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->failure(), HardwareFailure::offline);
    EXPECT_THAT(failure->message()->toStdString(), testing::HasSubstr("did not take"));
    EXPECT_TRUE(timers->pending().empty());
}

TEST_F(UntakenDocumentTest, APrinterThatTakesTheBytesButNeverReadsThemIsNoPrint)
{
    // Six bytes fit into the system's buffers, so writing them succeeds although the printer reads
    // none of them. Only the wait for a sign that they were read can tell.
    const auto failure = printAtPace(QByteArray("Hello\n"), 0);
    ASSERT_TRUE(failure) << "reported printed";
    EXPECT_EQ(failure->failure(), HardwareFailure::offline);
    EXPECT_THAT(failure->message()->toStdString(), testing::HasSubstr("did not take"));
}

TEST_F(UntakenDocumentTest, APrinterThatClosesRightAfterItsAnswerIsNoPrint)
{
    // The 0x12 reports paper and lets the document go out, but it was sent before the document, so
    // neither it nor the hang-up proves that anything was read.
    fake.script({Reply::withThenHangUp("\x12")});
    std::optional<HardwareException> failure = awaitTask(printJob("Hello\n"));
    ASSERT_TRUE(failure) << "reported printed";
    EXPECT_EQ(failure->failure(), HardwareFailure::offline);
}

TEST_F(UntakenDocumentTest, AnAnswerAfterTheDocumentShowsItTakenBeforeThePrinterCloses)
{
    // The drawer kick's status request comes after the receipt: its answer shows the receipt
    // read, whatever happens to the connection next.
    fake.script({Reply::with("\x12"), Reply::withThenHangUp("\x12")});
    awaitTask(printer.connect());
    // Printing uses up the first scripted reply; the status call below gets the second, after
    // which the fake hangs up.
    awaitTask(printer.printDocument(document("Receipt\n")));
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::ready);
    processEventsUntil([&] { return fake.openNow() == 0; });
    // awaitTask would rethrow a failure, so returning normally is the check: the receipt already
    // counts as taken, and the closed connection does not undo that.
    awaitTask(printer.disconnect());
}

TEST_F(NetworkPrinterTest, PaperOutSendsNothing)
{
    // 0x7E holds both bits of 0x60, so this is paper out although other bits are set as well.
    fake.script({Reply::with("\x7E")});
    awaitTask(printer.connect());
    EXPECT_EQ(hardwareFailureOf(printer.printDocument(document("Hello\n"))).failure(),
              HardwareFailure::paperOut);
    // Gives wrongly sent document bytes the time to arrive before the received bytes are compared.
    turnEventLoop();
    EXPECT_EQ(fake.connections()[0].received, statusRequest);
}

TEST_F(NetworkPrinterTest, ConnectTwiceIsOneConnectionAndDisconnectWithoutConnectIsNothing)
{
    // Disconnecting before the first connect, and again after the last disconnect, must return
    // without an error.
    awaitTask(printer.disconnect());
    awaitTask(printer.connect());
    awaitTask(printer.connect());
    awaitTask(printer.printDocument(document("A\n")));
    awaitTask(printer.disconnect());
    awaitTask(printer.disconnect());
    processEventsUntil([&] { return fake.openNow() == 0; });
    ASSERT_EQ(fake.connections().size(), 1u);
    // A single status request, the one made by printing: the second connect neither opened a
    // connection nor sent anything.
    EXPECT_EQ(fake.connections()[0].received, statusRequest + "A\n");
    EXPECT_EQ(hardwareFailureOf(printer.printDocument(document("B\n"))).failure(),
              HardwareFailure::notConnected);
}

TEST(NetworkPrinterConnect, RefusedNamesTheAddressAndTheSocketsMessage)
{
    // Listening on port 0 lets the system choose a free port; once it is closed again nobody
    // listens there, and a connect is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    NetworkPrinter printer("127.0.0.1", port, 4s, 1500ms, std::make_shared<ManualTimers>());
    const auto failure = hardwareFailureOf(printer.connect());
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    const QString prefix = QStringLiteral("127.0.0.1:%1 ").arg(port);
    ASSERT_TRUE(failure.message());
    // The system's wording differs between platforms, so only the address in front is compared,
    // and that some text follows it.
    EXPECT_TRUE(failure.message()->startsWith(prefix)) << failure.what();
    EXPECT_GT(failure.message()->size(), prefix.size());
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
}

TEST(NetworkPrinterConnect, PortPastSixteenBitsIsNoPort)
{
    FakeReceiptPrinter fake;
    // Cut to 16 bits this would be the fake's own port.
    const std::int64_t port = fake.port() + 65536;
    NetworkPrinter printer(fake.host(), port, 4s, 1500ms, std::make_shared<ManualTimers>());
    const auto failure = hardwareFailureOf(printer.connect());
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    EXPECT_EQ(failure.message(), QStringLiteral("127.0.0.1:%1 is not a TCP port").arg(port));
    // A connection made by mistake would have reached the fake by now.
    turnEventLoop();
    EXPECT_TRUE(fake.connections().empty());
}

TEST(NetworkPrinterConnect, UnansweredConnectGivesUpWhenItsTimerFires)
{
    UnansweringPrinter silent;
    auto timers = std::make_shared<ManualTimers>();
    NetworkPrinter printer("127.0.0.1", silent.port(), 4s, 1500ms, timers);
    auto connecting = printer.connect();
    // Lets the connect start and set its timer, which must be the only one pending, before the
    // clock is moved.
    turnEventLoop();
    EXPECT_EQ(timers->pending(), std::vector{std::chrono::milliseconds(4s)});
    timers->advance(4s);
    const auto failure = hardwareFailureOf(std::move(connecting));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    EXPECT_EQ(failure.message(), QStringLiteral("127.0.0.1:%1 did not answer").arg(silent.port()));
    // The attempt that was given up must not be kept as a connection.
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline); // nothing kept
}

} // namespace
} // namespace pos::test
