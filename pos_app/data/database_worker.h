#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pos::app {

// One background thread that runs posted jobs one at a time, in the order they were posted.
class DatabaseWorker {
public:
    using Job = std::function<void()>;

    DatabaseWorker();
    // Runs the jobs already posted, then stops the thread.
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    void post(Job job);

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // last: starts after the queue exists
};

} // namespace pos::app
