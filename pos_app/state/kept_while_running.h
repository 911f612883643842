// Keeping a coroutine that nobody owns while it runs.
#pragma once

#include <coroutine>

namespace pos::app {

// A coroutine started and its task dropped is owned by nobody until it ends. Awaiting `start`
// at its beginning hands it to the process until this object, a local of its body, ends; one
// still waiting when the process ends (on a database that closed, a container that ended) goes
// with the process, as a static would, and a leak checker sees it held rather than lost:
//     KeptWhileRunning kept;
//     co_await kept.start();
class KeptWhileRunning {
public:
    // Never suspends: it only learns which coroutine it runs in. Copied freely by the compiler.
    class Start {
    public:
        explicit Start(KeptWhileRunning& owner) : m_owner(&owner) {}
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> running);
        void await_resume() const noexcept {}

    private:
        KeptWhileRunning* m_owner;
    };

    KeptWhileRunning() = default;
    KeptWhileRunning(const KeptWhileRunning&) = delete;
    KeptWhileRunning& operator=(const KeptWhileRunning&) = delete;
    ~KeptWhileRunning();

    Start start() { return Start(*this); }

    // How many coroutines are kept now.
    static int count();

private:
    void* m_frame = nullptr;
};

} // namespace pos::app
