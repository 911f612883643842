// Tasks nobody awaits: kept by the process while they run, their failures reported, not thrown.
#include "pos_app/state/detached_task.h"
#include "pos_app/state/kept_while_running.h"
#include "pos_app/state/provider_element.h"

#include <gmock/gmock.h>

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

using app::KeptWhileRunning;
using app::startDetached;

// Something a task waits for until the test opens it.
class Gate {
public:
    // An awaiter that parks its coroutine in the gate, so the test, not an event loop, decides
    // when the task goes on.
    class Wait {
    public:
        explicit Wait(Gate& gate) : m_gate(&gate) {}
        bool await_ready() const noexcept { return false; }
        // The gate has room for one waiter: a second one would overwrite the first handle, which
        // could then no longer be resumed.
        void await_suspend(std::coroutine_handle<> waiting) { m_gate->m_waiting = waiting; }
        void await_resume() const noexcept {}

    private:
        Gate* m_gate;
    };

    Wait wait() { return Wait(*this); }
    // The handle is taken out before it is resumed, so a coroutine that waits on the gate again
    // while it runs keeps its new handle. A task must be waiting: resuming an empty handle is
    // undefined behaviour.
    void open() { std::exchange(m_waiting, {}).resume(); }

private:
    std::coroutine_handle<> m_waiting;
};

// `failure` is a copy in the coroutine frame, but `gate` is a reference and must outlive the task.
QCoro::Task<> waitThen(Gate& gate, std::optional<std::exception_ptr> failure)
{
    auto wait = gate.wait();
    co_await wait;
    if (failure)
        std::rethrow_exception(*failure);
}

TEST(DetachedTaskTest, IsKeptWhileItWaitsAndLetGoWhenItEndsHoweverItEnds)
{
    struct Case {
        const char* what;
        std::optional<std::exception_ptr> failure;
        std::vector<std::string> reported;
    };
    for (const Case& c : {
             Case{"ends", std::nullopt, {}},
             Case{"fails", std::make_exception_ptr(std::runtime_error("no paper")), {"no paper"}},
             Case{"its container ended", std::make_exception_ptr(app::ProviderDisposed()), {}},
             Case{"throws no exception object",
                  std::make_exception_ptr(42),
                  {"an exception of unknown type"}},
         }) {
        SCOPED_TRACE(c.what);
        // The count covers the whole process, so the checks compare it with its value before the
        // start.
        const int before = KeptWhileRunning::count();
        Gate gate;
        std::vector<std::string> reported;
        startDetached(waitThen(gate, c.failure),
                      [&reported](const std::string& what) { reported.push_back(what); });
        EXPECT_EQ(KeptWhileRunning::count(), before + 1);
        // The task runs to its end inside this call, so the count and the reports can be checked
        // without running an event loop.
        gate.open();
        EXPECT_EQ(KeptWhileRunning::count(), before);
        EXPECT_EQ(reported, c.reported);
    }
}

} // namespace
} // namespace pos::test
