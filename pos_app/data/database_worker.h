// The thread every statement of the database runs on, one job at a time in posting order.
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
    // Lets the job that runs end, drops those still posted and stops the thread; jobs posted
    // later never run. Called for every worker before the process's exit clean-up.
    void stopForExit();

private:
    void loop();
    void stop(bool dropPosted);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // started by the constructor once the queue exists
};

} // namespace pos::app
