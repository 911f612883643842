// The operating system's print queues: their names, their state and raw jobs sent to them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace pos::app {

// Every call waits for the spooler, so callers make them off the UI thread. The calls of one job
// are made on one thread, one after another: a spooler may keep its connection per thread.
class PrintSpooler {
public:
    // A queue as the spooler reports it, in the words of IPP whatever the system.
    struct QueueState {
        bool stopped = false;
        // "printer-state-reasons" keywords, such as "media-empty-error" or "offline-report".
        QStringList reasons;
    };
    // A new job's id, or 0 and the spooler's error code.
    struct CreatedJob {
        int id = 0;
        int error = 0;
    };

    virtual ~PrintSpooler() = default;

    // The queues in the spooler's own order; empty when there are none or they cannot be read.
    virtual QStringList queueNames() = 0;
    // 0 when the queue exists, else the spooler's error code.
    virtual int findQueue(const QString& queue) = 0;
    // Nothing when the queue cannot be read.
    virtual std::optional<QueueState> queueState(const QString& queue) = 0;
    virtual CreatedJob createJob(const QString& queue, const QString& title) = 0;
    // The job's one document, passed to the printer unchanged; false when the spooler refused
    // any of it.
    virtual bool writeDocument(const QString& queue, int job, const QString& documentName,
                               const QByteArray& bytes) = 0;
    // Closes the job's document, which releases the job to the printer: 0, or the spooler's
    // error code when it refused the job.
    virtual int finishDocument(const QString& queue, int job) = 0;
    virtual void cancelJob(const QString& queue, int job) = 0;
};

} // namespace pos::app
