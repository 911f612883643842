// Opening, placing and feeding the customer display window.
#include "pos_app/platform/customer_display_window.h"

#include "pos_app/platform/event_loop_wait.h"
#include "pos_app/platform/secondary_windows.h"
#include "pos_core/customer_display_cart.h"
#include "pos_core/json_member.h"
#include "pos_core/json_text.h"
#include "pos_hardware/hardware_exception.h"

#include <nlohmann/json.hpp>

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <utility>

namespace pos::app {

QString customerDisplayArguments()
{
    return QStringLiteral(R"({"role":"customer_display"})");
}

bool isCustomerDisplayArguments(const QString& argument)
{
    // Far longer than the mark; a longer text is no mark and is not read.
    constexpr std::size_t longestMark = 4096;
    try {
        const std::string text = argument.toStdString();
        return core::textMember(core::parseJson(text, longestMark), "role") == "customer_display";
    } catch (const core::JsonTextError&) {
        // Text that parseJson rejects belongs to some other window, so it is an ordinary "no" and
        // not an error.
        return false;
    }
}

struct WindowCustomerDisplay::Opening {
    QFuture<int> future;
    // Cleared when the display goes: the windows may go with it while the opening still pings.
    SecondaryWindows* windows = nullptr;
};

namespace {

using Opening = WindowCustomerDisplay::Opening;

// Called afresh before each use of the windows, because the display can be destroyed while
// openWindow is suspended in a ping or a delay. The cleared pointer then becomes an offline
// exception that ends the opening.
SecondaryWindows& windowsOf(const Opening& opening)
{
    if (!opening.windows)
        throw hw::HardwareException(hw::HardwareFailure::offline);
    return *opening.windows;
}

// Creates the window and pings it until its code has set the window's handler. Runs on its own;
// the opening it fills outlives every waiter.
QCoro::Task<> openWindow(std::shared_ptr<QPromise<int>> promise, std::shared_ptr<Opening> opening,
                         WindowCustomerDisplay::Delay delay)
{
    try {
        const int id = windowsOf(*opening).create(customerDisplayArguments());
        // With 100 attempts and 100 ms between them, a window that never sets a handler is given
        // up after 99 pauses, about 9.9 seconds plus the time of the pings. Only noHandler is
        // retried; another failure ends the loop at once.
        for (int attempt = 1;; ++attempt) {
            // Carries the decision out of the handler, because C++ does not allow co_await inside
            // a catch block.
            bool waiting = false;
            try {
                co_await windowsOf(*opening).invoke(id, QStringLiteral("ping"));
            } catch (const MethodChannelException& error) {
                if (error.failure() != MethodFailure::noHandler ||
                    attempt == WindowCustomerDisplay::maxPingAttempts)
                    throw;
                waiting = true;
            }
            if (!waiting)
                break;
            co_await delay(WindowCustomerDisplay::pingInterval);
        }
        promise->addResult(id);
    } catch (...) {
        // Nobody awaits this task, so its failure travels through the future to whoever waits in
        // opened.
        promise->setException(std::current_exception());
    }
    promise->finish();
}

} // namespace

WindowCustomerDisplay::WindowCustomerDisplay(QString title, DesktopWindow window,
                                             SecondaryWindows& windows, Delay delay, Log log)
    : m_title(std::move(title)), m_window(window), m_windows(&windows),
      m_delay(delay ? std::move(delay) : Delay(waitOnEventLoop)), m_log(std::move(log))
{
}

WindowCustomerDisplay::~WindowCustomerDisplay()
{
    // The opening may outlive the display through the shared pointer held by openWindow, so it
    // must lose its pointer to the windows here.
    if (m_opening)
        m_opening->windows = nullptr;
}

QCoro::Task<int> WindowCustomerDisplay::opened()
{
    // Set before openWindow starts and not reset afterwards, so callers arriving during the pings
    // share one window. A failed opening is kept as well: later callers get the same exception
    // instead of a second window.
    if (!m_opening) {
        auto promise = std::make_shared<QPromise<int>>();
        m_opening = std::make_shared<Opening>();
        m_opening->future = promise->future();
        m_opening->windows = m_windows;
        promise->start();
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // being awaited, keeping the promise and the opening alive through its own parameters.
        openWindow(promise, m_opening, m_delay);
    }
    QFuture<int> future = m_opening->future;
    co_return co_await future;
}

QCoro::Task<int> WindowCustomerDisplay::openedAndPlaced()
{
    const int id = co_await opened();
    if (!m_shown) {
        m_placement = co_await m_window.showCustomerDisplay(m_title);
        // Set only after placing succeeded, so a failed placement is tried again on the next call.
        // hide clears it, which makes the next show place the window again.
        m_shown = true;
    }
    co_return id;
}

QCoro::Task<bool> WindowCustomerDisplay::isAvailable()
{
    if (m_failed)
        co_return false;
    try {
        const int id = co_await openedAndPlaced();
        co_await m_windows->invoke(id, QStringLiteral("ping"));
        co_return true;
    } catch (...) {
        // m_failed stays untouched, so an unanswered check does not by itself switch the display
        // off.
        co_return false;
    }
}

QCoro::Task<> WindowCustomerDisplay::showCart(core::CustomerDisplayCart cart)
{
    co_await show(core::customerDisplayState(cart));
}

QCoro::Task<> WindowCustomerDisplay::showIdle()
{
    // Idle is sent as a null state through the same "show" method as a cart.
    co_await show(nullptr);
}

QCoro::Task<> WindowCustomerDisplay::show(ChannelValue state)
{
    const hw::HardwareException offline(hw::HardwareFailure::offline);
    if (m_failed)
        throw offline;
    std::string failure;
    try {
        const int id = co_await openedAndPlaced();
        co_await m_windows->invoke(id, QStringLiteral("show"), std::move(state));
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    // Several shows can be suspended at once; only the first to fail finds m_failed still false
    // and writes the log line. Callers see just offline, so the cause is found in the log alone.
    if (!m_failed && m_log)
        m_log("The customer display failed and stays off until the program restarts: " + failure);
    m_failed = true;
    throw offline;
}

QCoro::Task<> WindowCustomerDisplay::hide()
{
    // Without an opening there is nothing to hide, and calling opened would create a window just
    // to hide it.
    if (!m_opening || !m_shown || m_failed)
        co_return;
    m_shown = false;
    const int id = co_await opened();
    m_windows->hide(id);
}

} // namespace pos::app
