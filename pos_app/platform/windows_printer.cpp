// A receipt printer behind one of the system's print queues.
#include "pos_app/platform/windows_printer.h"

#include "pos_hardware/hardware_exception.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace pos::app {
namespace {

using hw::HardwareException;
using hw::HardwareFailure;
using hw::PrinterStatus;

// How far a job got before the spooler refused it.
struct JobOutcome {
    enum Step { printed, notCreated, notWritten, notFinished } step = printed;
    int error = 0;
};

// The spooler's calls of one job, made together on one thread of the pool.
JobOutcome runRawJob(const std::shared_ptr<PrintSpooler>& spooler, const QString& queue,
                     const QByteArray& bytes)
{
    const PrintSpooler::CreatedJob job = spooler->createJob(queue, WindowsPrinter::jobTitle);
    if (job.id == 0)
        return {JobOutcome::notCreated, job.error};
    // A refused job is cancelled: half a receipt must not print, nor a held job wait in the
    // queue to print long after the till reported it failed.
    if (!spooler->writeDocument(queue, job.id, WindowsPrinter::jobTitle, bytes)) {
        spooler->cancelJob(queue, job.id);
        return {JobOutcome::notWritten};
    }
    if (const int error = spooler->finishDocument(queue, job.id)) {
        spooler->cancelJob(queue, job.id);
        return {JobOutcome::notFinished, error};
    }
    return {};
}

int findQueue(const std::shared_ptr<PrintSpooler>& spooler, const QString& queue)
{
    return spooler->findQueue(queue);
}

std::optional<PrintSpooler::QueueState> readQueue(const std::shared_ptr<PrintSpooler>& spooler,
                                                  const QString& queue)
{
    return spooler->queueState(queue);
}

// An IPP reason keyword without its severity suffix.
QStringView reasonName(QStringView reason)
{
    for (const QStringView suffix : {u"-error", u"-warning", u"-report"}) {
        if (reason.endsWith(suffix))
            return reason.chopped(suffix.size());
    }
    return reason;
}

// What a queue's reported state means for printing; unknown when it could not be read.
PrinterStatus queueStatus(const std::optional<PrintSpooler::QueueState>& state)
{
    if (!state)
        return PrinterStatus::unknown;
    bool offline = state->stopped;
    for (const QString& reason : state->reasons) {
        const QStringView name = reasonName(reason);
        if (name == u"media-empty" || name == u"media-needed")
            return PrinterStatus::paperOut;
        offline = offline || name == u"offline";
    }
    return offline ? PrinterStatus::offline : PrinterStatus::unknown;
}

} // namespace

WindowsPrinter::WindowsPrinter(QString printerName, std::shared_ptr<PrintSpooler> spooler)
    : m_printerName(std::move(printerName)), m_spooler(std::move(spooler))
{
}

QStringList WindowsPrinter::installed(PrintSpooler& spooler)
{
    return spooler.queueNames();
}

QCoro::Task<> WindowsPrinter::connect()
{
    if (m_connected)
        co_return;
    QFuture<int> found = QtConcurrent::run(&findQueue, m_spooler, m_printerName);
    if (const int error = co_await found)
        throw HardwareException(HardwareFailure::offline,
                                QStringLiteral("OpenPrinter \"") + m_printerName + "\" failed (" +
                                    QString::number(error) + ')');
    m_connected = true;
}

QCoro::Task<PrinterStatus> WindowsPrinter::status()
{
    if (!m_connected)
        co_return PrinterStatus::offline;
    QFuture<std::optional<PrintSpooler::QueueState>> read =
        QtConcurrent::run(&readQueue, m_spooler, m_printerName);
    co_return queueStatus(co_await read);
}

QCoro::Task<> WindowsPrinter::printDocument(hw::EncodedDocument document)
{
    if (!m_connected)
        throw HardwareException(HardwareFailure::notConnected);
    hw::requirePrintable(co_await status());
    QFuture<JobOutcome> job =
        QtConcurrent::run(&runRawJob, m_spooler, m_printerName, document.bytes());
    const JobOutcome outcome = co_await job;
    switch (outcome.step) {
    case JobOutcome::printed:
        co_return;
    case JobOutcome::notCreated:
        throw HardwareException(HardwareFailure::offline,
                                "StartDocPrinter failed (" + QString::number(outcome.error) + ')');
    case JobOutcome::notWritten:
        // The spooler does not say how much it took, and a cancelled job prints nothing.
        throw HardwareException(HardwareFailure::offline,
                                QStringLiteral("WritePrinter wrote 0 bytes"));
    case JobOutcome::notFinished:
        throw HardwareException(HardwareFailure::offline,
                                "EndDocPrinter failed (" + QString::number(outcome.error) + ')');
    }
}

QCoro::Task<> WindowsPrinter::disconnect()
{
    m_connected = false;
    co_return;
}

} // namespace pos::app
