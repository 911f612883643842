// A print spooler in memory for the tests of the printer above it: queues and state as the test
// sets them, each step of a job refusable, and every call recorded with the thread it came on.
#pragma once

#include "pos_app/platform/print_spooler.h"

#include <QThread>

#include <mutex>
#include <vector>

namespace pos::test {

class FakePrintSpooler : public app::PrintSpooler {
public:
    struct Call {
        QString what; // "find Receipt", "create Receipt \"title\"", "write 7", "finish 7", ...
        QThread* thread;
    };

    QStringList queues{QStringLiteral("Receipt")};
    // The code of a queue that is not in `queues`.
    int missingQueueError = 1030;
    // Nothing: the state cannot be read.
    std::optional<QueueState> state = QueueState{};
    // Each step refuses when set.
    int createError = 0;
    bool writeRefused = false;
    int finishError = 0;

    QByteArray written;
    QString documentName;

    std::vector<Call> calls() const
    {
        const std::lock_guard lock(m_lock);
        return m_calls;
    }
    QStringList callNames() const
    {
        QStringList names;
        for (const Call& call : calls())
            names.append(call.what);
        return names;
    }

    QStringList queueNames() override
    {
        record(QStringLiteral("list"));
        return queues;
    }
    int findQueue(const QString& queue) override
    {
        record("find " + queue);
        return queues.contains(queue) ? 0 : missingQueueError;
    }
    std::optional<QueueState> queueState(const QString& queue) override
    {
        record("state " + queue);
        return state;
    }
    CreatedJob createJob(const QString& queue, const QString& title) override
    {
        record("create " + queue + " \"" + title + '"');
        if (createError)
            return {0, createError};
        return {jobId, 0};
    }
    bool writeDocument(const QString&, int job, const QString& name,
                       const QByteArray& bytes) override
    {
        record("write " + QString::number(job));
        if (writeRefused)
            return false;
        documentName = name;
        written = bytes;
        return true;
    }
    int finishDocument(const QString&, int job) override
    {
        record("finish " + QString::number(job));
        return finishError;
    }
    void cancelJob(const QString&, int job) override { record("cancel " + QString::number(job)); }

    static constexpr int jobId = 7;

private:
    void record(QString what)
    {
        const std::lock_guard lock(m_lock);
        m_calls.push_back({std::move(what), QThread::currentThread()});
    }

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
};

} // namespace pos::test
