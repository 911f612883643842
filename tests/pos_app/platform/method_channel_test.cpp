// In-process method channels and the window channel client over them.
#include "pos_app/platform/desktop_window.h"
#include "pos_app/platform/method_channel.h"
#include "tests/support/await_task.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

namespace pos::test {
namespace {

using app::ChannelValue;
using app::DesktopWindow;
using app::DisplayPlacement;
using app::MethodChannelException;
using app::MethodChannels;
using app::MethodFailure;

// Drives the task to its end and gives the kind of failure it threw. A call that succeeds is
// recorded as a test failure first, so the `error` returned after it cannot pass for an expected
// one.
MethodFailure failureOf(QCoro::Task<ChannelValue>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const MethodChannelException& error) {
        return error.failure();
    }
    ADD_FAILURE() << "the call succeeded";
    return MethodFailure::error;
}

// A runner that answers every method of the window channel with one fixed reply.
void answerWindowChannel(MethodChannels& channels, ChannelValue reply, QStringList* calls = nullptr)
{
    // The reply is captured by copy, but `calls` stays a plain pointer: the list must outlive the
    // handler. Calls are logged as method, colon and JSON, for example `minimize:null`. Setting
    // the handler again replaces the earlier one.
    channels.setHandler(DesktopWindow::channelName,
                        [reply, calls](const QString& method,
                                       const ChannelValue& argument) -> QCoro::Task<ChannelValue> {
                            if (calls)
                                calls->append(method + ":" +
                                              QString::fromStdString(argument.dump()));
                            co_return ChannelValue(reply);
                        });
}

TEST(MethodChannelTest, AnswersOnALaterTurnAndReportsMissingHandlersAndErrors)
{
    MethodChannels channels;
    EXPECT_EQ(failureOf(channels.invoke("c", "ping")), MethodFailure::noHandler);

    bool ran = false;
    channels.setHandler(
        "c", [&](const QString& method, const ChannelValue& argument) -> QCoro::Task<ChannelValue> {
            ran = true;
            // An exception of a foreign type must reach the caller as a MethodChannelException,
            // with the general code "error" and its what() as the message.
            if (method == "fail")
                throw std::runtime_error("broken");
            if (method != "echo")
                throw MethodChannelException::notImplemented(method);
            co_return argument;
        });
    // invoke() only queues the call; the handler runs once awaitTask turns the event loop, so
    // `ran` is still false right after this line.
    auto pending = channels.invoke("c", "echo", {{"a", 1}});
    EXPECT_FALSE(ran) << "the handler ran inside the caller's own call";
    EXPECT_EQ(awaitTask(std::move(pending)), (ChannelValue{{"a", 1}}));
    EXPECT_EQ(failureOf(channels.invoke("c", "other")), MethodFailure::notImplemented);
    try {
        awaitTask(channels.invoke("c", "fail"));
        ADD_FAILURE();
    } catch (const MethodChannelException& error) {
        EXPECT_EQ(error.failure(), MethodFailure::error);
        EXPECT_EQ(error.code(), "error");
        EXPECT_EQ(error.message(), "broken");
    }
    // A null handler takes the channel away again, and calls fail as they did before one was set.
    channels.setHandler("c", nullptr);
    EXPECT_EQ(failureOf(channels.invoke("c", "echo")), MethodFailure::noHandler);
}

TEST(MethodChannelTest, ACallWaitingForItsTurnWhenTheChannelsGoFailsWithNoHandler)
{
    // Held by pointer so that the channels can be destroyed while a call is still queued.
    auto channels = std::make_unique<MethodChannels>();
    channels->setHandler("c", [](const QString&, const ChannelValue&) -> QCoro::Task<ChannelValue> {
        co_return true;
    });
    auto pending = channels->invoke("c", "ping");
    // The handler existed when the call was made, but its turn had not come. The waiting call must
    // notice that the channels are gone instead of reaching into them.
    channels.reset();
    EXPECT_EQ(failureOf(std::move(pending)), MethodFailure::noHandler);
}

TEST(DesktopWindowTest, PlacementsFromTheRunnersReplies)
{
    // Replies are matched exactly, case included; null and unknown text both mean that no display
    // was placed.
    const std::vector<std::pair<ChannelValue, DisplayPlacement>> cases = {
        {"second_monitor", DisplayPlacement::secondMonitor},
        {"same_monitor", DisplayPlacement::sameMonitor},
        {"none", DisplayPlacement::none},
        {nullptr, DisplayPlacement::none},
        {"SECOND_MONITOR", DisplayPlacement::none},
    };
    for (const auto& [reply, placement] : cases) {
        MethodChannels channels;
        QStringList calls;
        answerWindowChannel(channels, reply, &calls);
        EXPECT_EQ(awaitTask(DesktopWindow(channels).showCustomerDisplay(QStringLiteral("Shop"))),
                  placement)
            << reply.dump();
        // The title is logged as JSON, hence the quotes around Shop.
        EXPECT_EQ(calls, QStringList{R"(showCustomerDisplay:"Shop")"});
    }
}

TEST(DesktopWindowTest, FullScreenReplyAndCalls)
{
    MethodChannels channels;
    QStringList calls;
    answerWindowChannel(channels, nullptr, &calls);
    const DesktopWindow window(channels);
    EXPECT_FALSE(awaitTask(window.setFullScreen(true))) << "a missing reply counts as false";
    awaitTask(window.minimize());
    awaitTask(window.close());
    // No title travels as a JSON null, the same argument that the calls without one send.
    awaitTask(window.showCustomerDisplay(std::nullopt));
    EXPECT_EQ(calls,
              (QStringList{"setFullScreen:true", "minimize:null", "close:null",
                           "showCustomerDisplay:null"}));

    // This handler replaces the recording one, and without a list it logs nothing.
    answerWindowChannel(channels, true);
    EXPECT_TRUE(awaitTask(window.setFullScreen(true)));
}

TEST(DesktopWindowTest, ChannelFailuresReachTheCaller)
{
    MethodChannels channels;
    const DesktopWindow window(channels);
    // No handler is set yet, so this is the missing-handler failure; it must not be turned into a
    // plain false.
    EXPECT_THROW(awaitTask(window.setFullScreen(true)), MethodChannelException);
    channels.setHandler(DesktopWindow::channelName,
                        [](const QString&, const ChannelValue&) -> QCoro::Task<ChannelValue> {
                            // The unreachable co_return below makes this lambda a coroutine, so
                            // the exception is stored in the task and thrown on await. Without it
                            // the throw would leave the handler call itself.
                            throw MethodChannelException(MethodFailure::error, "denied", "no");
                            co_return ChannelValue();
                        });
    try {
        awaitTask(window.minimize());
        ADD_FAILURE();
    } catch (const MethodChannelException& error) {
        EXPECT_EQ(error.code(), "denied");
    }
}

} // namespace
} // namespace pos::test
