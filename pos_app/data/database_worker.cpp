// The worker's thread and job queue, and its stop before the process's own exit clean-up.
#include "pos_app/data/database_worker.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace pos::app {

namespace {

// The workers whose thread still runs. At process exit each is stopped before libcrypto's own
// exit clean-up and before static destruction: a worker still opening a database then (its key
// derived with libcrypto) raced them, with a double free, a crash or a hang.
struct LiveWorkers {
    std::mutex mutex;
    std::set<DatabaseWorker*> workers;
};

LiveWorkers& liveWorkers()
{
    static auto* live = new LiveWorkers; // never destroyed: read by the exit step
    return *live;
}

void stopLiveWorkers()
{
    LiveWorkers& live = liveWorkers();
    std::lock_guard lock(live.mutex);
    for (DatabaseWorker* worker : live.workers)
        worker->stopForExit();
}

void stopLiveWorkersAtExit()
{
    static const bool registered = [] {
        // libcrypto registers its clean-up when first used; used first here, it is registered
        // before this step, and exit steps run in reverse order. Asked for nothing it does
        // nothing at all, and then registered its clean-up at the first key derivation, on a
        // worker, after this step: it ran first at exit, under the derivation.
        OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
        return std::atexit(stopLiveWorkers) == 0;
    }();
    static_cast<void>(registered);
}

} // namespace

DatabaseWorker::DatabaseWorker()
{
    stopLiveWorkersAtExit();
    LiveWorkers& live = liveWorkers();
    std::lock_guard lock(live.mutex);
    m_thread = std::thread([this] { loop(); });
    live.workers.insert(this);
}

DatabaseWorker::~DatabaseWorker()
{
    {
        LiveWorkers& live = liveWorkers();
        std::lock_guard lock(live.mutex);
        live.workers.erase(this);
    }
    stop(false);
}

void DatabaseWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DatabaseWorker::stopForExit()
{
    stop(true);
}

void DatabaseWorker::stop(bool dropPosted)
{
    std::deque<Job> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (dropPosted)
            dropped.swap(m_jobs);
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void DatabaseWorker::loop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(); // jobs catch their own exceptions
    }
}

} // namespace pos::app
