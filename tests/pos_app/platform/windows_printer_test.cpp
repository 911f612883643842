// The print queue printer over a spooler in memory: what the queue's state means, each refusal
// of the spooler with its message, and the spooler's calls kept off the UI thread.
#include "pos_app/platform/windows_printer.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/printer_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_print_spooler.h"

#include <gmock/gmock.h>

#include <QThread>

namespace pos::test {
namespace {

using app::PrintSpooler;
using app::WindowsPrinter;
using hw::HardwareFailure;
using hw::PrinterStatus;
using testing::ElementsAre;

// Drives a WindowsPrinter over a spooler in memory that plays back a scripted queue state or error
// and records each call with its thread. Connecting looks the queue up once; printing then reads
// the queue's state and, unless that rules printing out, creates a job, writes the bytes and
// finishes it. Most checks compare the recorded calls, since their order and absence show what the
// printer did. Before a successful connect, and after a disconnect, printing is refused and no
// call reaches the spooler.
const QByteArray document("\x1B@receipt\x1DV\x42\x00", 12);

class WindowsPrinterTest : public ::testing::Test {
protected:
    // Declared before the printer, whose initialiser takes it.
    std::shared_ptr<FakePrintSpooler> spooler = std::make_shared<FakePrintSpooler>();
    WindowsPrinter printer{QStringLiteral("Receipt"), spooler};

    void print() { awaitTask(printer.printDocument(hw::EncodedDocument(document))); }
    // Expects the print to fail and hands back the exception, so a test can look at both its
    // failure and its message.
    hw::HardwareException printFailure()
    {
        return hardwareFailureOf(printer.printDocument(hw::EncodedDocument(document)));
    }
};

TEST_F(WindowsPrinterTest, QueueStateMeansAStatus)
{
    struct Case {
        const char* name;
        std::optional<PrintSpooler::QueueState> state;
        PrinterStatus status;
    };
    using State = PrintSpooler::QueueState;
    // A paper reason counts with or without a severity suffix, as "media-empty" and
    // "media-empty-error" show, and wherever it stands in the list. It is weighed before the
    // stopped flag, so a stopped queue without paper reports paperOut, not offline.
    const Case cases[] = {
        {"paper out wins over stopped", State{true, {"media-empty-error"}},
         PrinterStatus::paperOut},
        {"paper needed", State{false, {"media-needed-warning"}}, PrinterStatus::paperOut},
        {"paper out among others", State{false, {"toner-low-report", "media-empty"}},
         PrinterStatus::paperOut},
        {"stopped", State{true, {"none"}}, PrinterStatus::offline},
        {"offline reported", State{false, {"offline-report"}}, PrinterStatus::offline},
        {"nothing reported", State{false, {"none"}}, PrinterStatus::unknown},
        {"other media trouble is no paper out",
         State{false, {"media-jam-error", "media-low-report"}}, PrinterStatus::unknown},
        {"unreadable", std::nullopt, PrinterStatus::unknown},
    };
    // Needed once for all cases: a printer that is not connected reports offline whatever the
    // queue's state is.
    awaitTask(printer.connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spooler->state = c.state;
        EXPECT_EQ(awaitTask(printer.status()), c.status);
    }
}

TEST_F(WindowsPrinterTest, PrintsOneRawJobOffTheUiThread)
{
    awaitTask(printer.connect());
    print();
    EXPECT_THAT(spooler->callNames(),
                ElementsAre("find Receipt", "state Receipt", "create Receipt \"Rovalen+ receipt\"",
                            "write 7", "finish 7"));
    EXPECT_EQ(spooler->written, document);
    EXPECT_EQ(spooler->documentName, "Rovalen+ receipt");
    const auto calls = spooler->calls();
    // The list includes the lookup made by connect() and the state query, so those must run off
    // this thread as well.
    for (const auto& call : calls)
        EXPECT_NE(call.thread, QThread::currentThread()) << call.what.toStdString();
    // The steps of the job share the thread, and with it a spooler's per-thread connection.
    EXPECT_EQ(calls[2].thread, calls[3].thread);
    EXPECT_EQ(calls[3].thread, calls[4].thread);
}

TEST_F(WindowsPrinterTest, RefusedStepFailsOfflineAndCancelsTheJob)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each is handed
        // the spooler of its own round.
        void (*refuse)(FakePrintSpooler&);
        const char* message;
        QStringList jobCalls;
    };
    // What is cancelled depends on how far the job came. A refused create leaves no job to cancel,
    // a refused write is cancelled without finishing, and a refused finish is cancelled after the
    // attempt.
    const Case cases[] = {
        {"create",
         [](FakePrintSpooler& s) { s.createError = 1281; },
         "StartDocPrinter failed (1281)",
         {"create Receipt \"Rovalen+ receipt\""}},
        {"write",
         [](FakePrintSpooler& s) { s.writeRefused = true; },
         "WritePrinter wrote 0 bytes",
         {"create Receipt \"Rovalen+ receipt\"", "write 7", "cancel 7"}},
        {"finish",
         [](FakePrintSpooler& s) { s.finishError = 1282; },
         "EndDocPrinter failed (1282)",
         {"create Receipt \"Rovalen+ receipt\"", "write 7", "finish 7", "cancel 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spooler for each round, so neither the scripted error nor the recorded calls carry
        // over. The fixture's printer still holds the first spooler, hence the new printer below.
        spooler = std::make_shared<FakePrintSpooler>();
        WindowsPrinter refused(QStringLiteral("Receipt"), spooler);
        c.refuse(*spooler);
        awaitTask(refused.connect());
        const auto failure =
            hardwareFailureOf(refused.printDocument(hw::EncodedDocument(document)));
        EXPECT_EQ(failure.failure(), HardwareFailure::offline);
        EXPECT_EQ(failure.message(), QString::fromUtf8(c.message));
        // Skips the first two calls, the queue lookup and the state query, which are the same in
        // each round.
        EXPECT_EQ(spooler->callNames().mid(2), c.jobCalls);
    }
}

TEST_F(WindowsPrinterTest, QueueThatCannotPrintGetsNoJob)
{
    awaitTask(printer.connect());
    spooler->state = PrintSpooler::QueueState{true, {"media-empty-error"}};
    EXPECT_EQ(printFailure().failure(), HardwareFailure::paperOut);
    spooler->state = PrintSpooler::QueueState{true, {"none"}};
    const auto offline = printFailure();
    EXPECT_EQ(offline.failure(), HardwareFailure::offline);
    // A refusal based on the queue's state has no message, unlike one from a failed spooler call.
    EXPECT_EQ(offline.message(), std::nullopt);
    // An unreadable state does not stop the receipt.
    spooler->state = std::nullopt;
    print();
    EXPECT_EQ(spooler->written, document);
    // Three prints but one job: the first two were refused before a job was created.
    EXPECT_EQ(spooler->callNames().filter("create").size(), 1);
}

TEST_F(WindowsPrinterTest, UnknownQueueFailsConnectAndStaysClosed)
{
    WindowsPrinter missing(QStringLiteral("Kitchen \"2\""), spooler);
    const auto failure = hardwareFailureOf(missing.connect());
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    // The queue's name goes into the message as it is, its own quotes unescaped.
    EXPECT_EQ(failure.message(), "OpenPrinter \"Kitchen \"2\"\" failed (1030)");
    // notConnected, not offline: the failed connect did not open the printer, so the print is
    // refused without trying the queue.
    EXPECT_EQ(hardwareFailureOf(missing.printDocument(hw::EncodedDocument(document))).failure(),
              HardwareFailure::notConnected);
    EXPECT_EQ(awaitTask(missing.status()), PrinterStatus::offline);
}

TEST_F(WindowsPrinterTest, ConnectAndDisconnectTwice)
{
    EXPECT_EQ(printFailure().failure(), HardwareFailure::notConnected);
    awaitTask(printer.connect());
    awaitTask(printer.connect());
    // The second connect does not look the queue up again.
    EXPECT_EQ(spooler->callNames(), QStringList{"find Receipt"});
    awaitTask(printer.disconnect());
    awaitTask(printer.disconnect());
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
    EXPECT_EQ(printFailure().failure(), HardwareFailure::notConnected);
    // Still the single lookup: neither the disconnects nor the refused prints before and after
    // them called the spooler.
    EXPECT_EQ(spooler->callNames(), QStringList{"find Receipt"});
}

} // namespace
} // namespace pos::test
