// The print queues of the Windows spooler.
#pragma once

#include "pos_app/platform/print_spooler.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <map>
#include <mutex>

namespace pos::app {

// Error codes are GetLastError values. A job holds its own printer handle from createJob until
// finishDocument or cancelJob.
class WinspoolPrintSpooler : public PrintSpooler {
public:
    QStringList queueNames() override;
    int findQueue(const QString& queue) override;
    std::optional<QueueState> queueState(const QString& queue) override;
    CreatedJob createJob(const QString& queue, const QString& title) override;
    bool writeDocument(const QString& queue, int job, const QString& documentName,
                       const QByteArray& bytes) override;
    int finishDocument(const QString& queue, int job) override;
    void cancelJob(const QString& queue, int job) override;

private:
    void* takeJob(int job);

    std::mutex m_lock;
    std::map<int, void*> m_jobs;
};

} // namespace pos::app

#endif
