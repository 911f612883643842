// The process's list of coroutines that nobody else owns while they run.
#include "pos_app/state/kept_while_running.h"

#include <mutex>
#include <unordered_set>

namespace pos::app {
namespace {

struct Kept {
    std::mutex mutex;
    std::unordered_set<void*> frames;
};

// Never destroyed: it must still hold the frames when the process's last checks run.
Kept& kept()
{
    static Kept* const frames = new Kept;
    return *frames;
}

} // namespace

bool KeptWhileRunning::Start::await_suspend(std::coroutine_handle<> running)
{
    m_owner->m_frame = running.address();
    const std::scoped_lock lock(kept().mutex);
    kept().frames.insert(running.address());
    return false;
}

KeptWhileRunning::~KeptWhileRunning()
{
    if (!m_frame)
        return;
    const std::scoped_lock lock(kept().mutex);
    kept().frames.erase(m_frame);
}

int KeptWhileRunning::count()
{
    const std::scoped_lock lock(kept().mutex);
    return static_cast<int>(kept().frames.size());
}

} // namespace pos::app
