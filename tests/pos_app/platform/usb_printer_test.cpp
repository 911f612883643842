// The USB printer over its channel, against a native side the test scripts.
#include "pos_app/platform/usb_printer.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/printer_test_helpers.h"
#include "tests/support/await_task.h"

#include <gmock/gmock.h>

#include <map>

namespace pos::test {
namespace {

using app::ChannelValue;
using app::MethodChannelException;
using app::MethodFailure;
using app::UsbPrinter;
using hw::HardwareFailure;
using hw::PrinterStatus;

// Answers the channel: each method with its scripted value or error; records every call.
class FakeUsbNative {
public:
    // The handler captures this, so the fake has to stay at its address for as long as the channel
    // may call it.
    explicit FakeUsbNative(app::MethodChannels& channels)
    {
        channels.setHandler(QString::fromLatin1(UsbPrinter::channelName),
                            [this](const QString& method, const ChannelValue& argument) {
                                return answer(method, argument);
                            });
    }

    // A method without an entry here gets a default ChannelValue, which stands for no result.
    std::map<QString, ChannelValue> answers;
    // An error wins over an answer scripted for the same method.
    std::map<QString, MethodChannelException> errors;
    std::vector<std::pair<QString, ChannelValue>> calls;

private:
    // Takes its parameters by value because it is a coroutine: the copies live in its frame, while
    // references could outlast what the caller passed.
    QCoro::Task<ChannelValue> answer(QString method, ChannelValue argument)
    {
        // Recorded before the error is looked up, so calls that fail are in the list too.
        calls.emplace_back(method, argument);
        if (const auto error = errors.find(method); error != errors.end())
            throw error->second;
        co_return answers.contains(method) ? answers[method] : ChannelValue();
    }
};

class UsbPrinterTest : public testing::Test {
protected:
    // Declared first because the two members below are built from it: the fake registers its
    // handler on it and the printer sends through it.
    std::shared_ptr<app::MethodChannels> channels = std::make_shared<app::MethodChannels>();
    FakeUsbNative native{*channels};
    UsbPrinter printer{QStringLiteral("0416:5011:A1"), channels};
    const hw::EncodedDocument document{QByteArray("receipt\n")};

    // The names in the order of the calls, failed ones included, so a test can also prove that
    // something was not sent.
    QStringList methods() const
    {
        QStringList names;
        for (const auto& [method, argument] : native.calls)
            names.append(method);
        return names;
    }
};

TEST_F(UsbPrinterTest, PrintsTheBytesToItsDeviceAndKnowsOnlyWhetherItIsConnected)
{
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
    awaitTask(printer.connect());
    // The second connect and the second disconnect send nothing: the list below has one of each.
    // The status queries do not appear in it either.
    awaitTask(printer.connect());
    // A connected printer reports unknown rather than ready, because the channel tells nothing of
    // paper or faults.
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::unknown);
    awaitTask(printer.printDocument(document));
    awaitTask(printer.disconnect());
    awaitTask(printer.disconnect());
    EXPECT_EQ(methods(), QStringList({"connect", "write", "disconnect"}));
    EXPECT_EQ(native.calls[0].second, ChannelValue({{"id", "0416:5011:A1"}}));
    const ChannelValue& write = native.calls[1].second;
    EXPECT_EQ(write["id"], "0416:5011:A1");
    // Stops the test here if the bytes came as another type, since get_binary() below throws on
    // anything but binary.
    ASSERT_TRUE(write["bytes"].is_binary());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(write["bytes"].get_binary().data()),
                         qsizetype(write["bytes"].get_binary().size())),
              "receipt\n");
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
}

TEST_F(UsbPrinterTest, PrintingBeforeConnectSendsNothing)
{
    // The refusal comes from the printer itself, before the channel is used.
    EXPECT_EQ(hardwareFailureOf(printer.printDocument(document)).failure(),
              HardwareFailure::notConnected);
    EXPECT_TRUE(native.calls.empty());
}

TEST_F(UsbPrinterTest, ChannelErrorsBecomeHardwareFailures)
{
    struct Case {
        QString code;
        QString message;
        HardwareFailure failure;
        QString text;
    };
    // The text is the code, a colon and the message, so "io_error" with "lp0: Input/output error"
    // keeps both colons. An empty message appears as the word null. Of the three codes only
    // permission_denied has a failure of its own; the other two count as offline.
    for (const Case& c : {
             Case{"permission_denied", "lp group", HardwareFailure::permissionDenied,
                  "permission_denied: lp group"},
             Case{"io_error", "lp0: Input/output error", HardwareFailure::offline,
                  "io_error: lp0: Input/output error"},
             Case{"not_found", "", HardwareFailure::offline, "not_found: null"},
         }) {
        SCOPED_TRACE(c.code.toStdString());
        // Replaces the error of the round before; a plain insert would keep the first one.
        native.errors.insert_or_assign(
            "connect", MethodChannelException(MethodFailure::error, c.code, c.message));
        // One printer serves all rounds. This works only because a failed connect leaves it
        // disconnected: if it counted as connected, the next connect would send nothing and no
        // failure would come back.
        const hw::HardwareException failure = hardwareFailureOf(printer.connect());
        EXPECT_EQ(failure.failure(), c.failure);
        EXPECT_EQ(failure.message(), c.text);
        EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
    }
}

TEST_F(UsbPrinterTest, FailedWriteLeavesThePrinterDisconnected)
{
    // The connect must succeed first, or the print would be refused without reaching the scripted
    // write error.
    awaitTask(printer.connect());
    native.errors.insert_or_assign(
        "write", MethodChannelException(MethodFailure::error, "timeout", "took nothing"));
    EXPECT_EQ(hardwareFailureOf(printer.printDocument(document)).message(),
              "timeout: took nothing");
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
    awaitTask(printer.disconnect()); // nothing left to close
    // The failed write is listed, but no disconnect follows it: the printer already counted itself
    // as disconnected.
    EXPECT_EQ(methods(), QStringList({"connect", "write"}));
}

TEST_F(UsbPrinterTest, FailedDisconnectStillCountsAsDisconnected)
{
    awaitTask(printer.connect());
    native.errors.insert_or_assign("disconnect",
                                   MethodChannelException(MethodFailure::error, "io_error", "x"));
    // The caller still learns of the failure, although the printer gives up the connection.
    EXPECT_EQ(hardwareFailureOf(printer.disconnect()).failure(), HardwareFailure::offline);
    EXPECT_EQ(awaitTask(printer.status()), PrinterStatus::offline);
}

TEST(UsbPrinterChannel, WithoutANativeSidePrintingIsUnsupportedAndTheListFailsAsItIs)
{
    // No handler is registered on these channels, so each call fails with noHandler. connect()
    // turns that into a hardware failure with a text of its own, while devices() lets the
    // channel's exception through unchanged.
    const auto channels = std::make_shared<app::MethodChannels>();
    UsbPrinter printer(QStringLiteral("1:2@1-1"), channels);
    const hw::HardwareException failure = hardwareFailureOf(printer.connect());
    EXPECT_EQ(failure.failure(), HardwareFailure::unsupported);
    EXPECT_EQ(failure.message(), "USB printing needs Android");
    try {
        awaitTask(UsbPrinter::devices(*channels));
        ADD_FAILURE() << "devices answered without a handler";
    } catch (const MethodChannelException& error) {
        EXPECT_EQ(error.failure(), MethodFailure::noHandler);
    }
}

TEST(UsbPrinterChannel, DeviceListTakesAnyValueInItsTextForm)
{
    const auto channels = std::make_shared<app::MethodChannels>();
    FakeUsbNative native(*channels);
    EXPECT_TRUE(awaitTask(UsbPrinter::devices(*channels)).empty()); // no result at all

    // Five entries give four devices. The number 7 becomes "7", a missing name becomes "null", and
    // true and the nested object become their JSON text. The large id is 2^64, one more than an
    // unsigned 64-bit integer holds, so it is parsed as a double and printed in exponent form. The
    // string entry is not a map and is skipped.
    native.answers["devices"] = ChannelValue::parse(
        R"([{"name": "Receipt", "id": "0416:5011:A1"}, {"name": "Kitchen", "id": 7},
            {"id": 18446744073709551616}, "not a map", {"name": true, "id": {"a": [1]}}])");
    EXPECT_EQ(awaitTask(UsbPrinter::devices(*channels)),
              (std::vector<app::UsbDeviceInfo>{{"Receipt", "0416:5011:A1"},
                                               {"Kitchen", "7"},
                                               {"null", "1.8446744073709552e+19"},
                                               {"true", R"({"a":[1]})"}}));

    // An object in place of the list gives no devices instead of an error.
    native.answers["devices"] = ChannelValue::object(); // not a list
    EXPECT_TRUE(awaitTask(UsbPrinter::devices(*channels)).empty());
    // The answer set above is still there; the error takes precedence over it.
    native.errors.insert_or_assign(
        "devices", MethodChannelException(MethodFailure::error, "permission_denied", "no"));
    EXPECT_THROW(awaitTask(UsbPrinter::devices(*channels)), MethodChannelException);
}

} // namespace
} // namespace pos::test
