// The print queues of the CUPS server that libcups is pointed at (CUPS_SERVER, client.conf).
#pragma once

#include "pos_app/platform/print_spooler.h"

#include <QtGlobal>

#ifndef Q_OS_WIN

namespace pos::app {

// Error codes are IPP status codes; every call uses its thread's default connection.
class CupsPrintSpooler : public PrintSpooler {
public:
    // Instances (lpoptions copies of a queue) are left out: they are not queues of their own.
    QStringList queueNames() override;
    int findQueue(const QString& queue) override;
    std::optional<QueueState> queueState(const QString& queue) override;
    CreatedJob createJob(const QString& queue, const QString& title) override;
    bool writeDocument(const QString& queue, int job, const QString& documentName,
                       const QByteArray& bytes) override;
    int finishDocument(const QString& queue, int job) override;
    void cancelJob(const QString& queue, int job) override;
};

} // namespace pos::app

#endif
