// Raw jobs and queue state through libcups.
#include "pos_app/platform/linux/cups_print_spooler.h"

#ifndef Q_OS_WIN

#include <cups/cups.h>

#include <memory>

namespace pos::app {
namespace {

// libcups reads names as C strings: a name holding a NUL would name some other queue.
std::optional<QByteArray> cName(const QString& text)
{
    // No value means there is no queue to ask for: callers then give their own failure answer, or
    // do nothing, without contacting the server.
    if (text.isEmpty() || text.contains(QChar(0)))
        return std::nullopt;
    return text.toUtf8();
}

bool succeeded(ipp_status_t status)
{
    // The class "successful-ok" of IPP status codes.
    return status < 0x0100;
}

// cupsFreeDests takes an array and its length; a single named destination counts as an array of
// one.
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPointer = std::unique_ptr<cups_dest_t, DestFree>;

// Null means either that the queue does not exist or that the request failed; only cupsLastError,
// read right afterwards, tells which.
DestPointer namedDest(const QByteArray& name)
{
    return DestPointer(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
}

} // namespace

QStringList CupsPrintSpooler::queueNames()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    // A failed request yields an empty list of names, the same as a server without queues.
    if (succeeded(cupsLastError())) {
        for (int i = 0; i < count; ++i) {
            if (!dests[i].instance)
                names.append(QString::fromUtf8(dests[i].name));
        }
    }
    cupsFreeDests(count, dests);
    return names;
}

int CupsPrintSpooler::findQueue(const QString& queue)
{
    const auto name = cName(queue);
    if (!name)
        return IPP_STATUS_ERROR_NOT_FOUND;
    if (namedDest(*name))
        return 0;
    const ipp_status_t error = cupsLastError();
    // No destination although the request went well means the queue is unknown. Passing the
    // successful status on could give 0, which callers would read as found.
    return succeeded(error) ? IPP_STATUS_ERROR_NOT_FOUND : error;
}

std::optional<PrintSpooler::QueueState> CupsPrintSpooler::queueState(const QString& queue)
{
    const auto name = cName(queue);
    if (!name)
        return std::nullopt;
    const DestPointer dest = namedDest(*name);
    if (!dest)
        return std::nullopt;
    // Options arrive as text, so a stopped queue reads as "5" and is converted before comparing. A
    // missing state counts as not stopped.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
    QueueState result;
    result.stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    // The reasons are one comma-separated text: "media-empty,door-open" becomes two entries.
    if (reasons)
        result.reasons = QString::fromUtf8(reasons).split(',', Qt::SkipEmptyParts);
    return result;
}

PrintSpooler::CreatedJob CupsPrintSpooler::createJob(const QString& queue, const QString& title)
{
    const auto name = cName(queue);
    if (!name)
        return {0, IPP_STATUS_ERROR_NOT_FOUND};
    const int id =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name->constData(), title.toUtf8().constData(), 0, nullptr);
    // cupsCreateJob gives 0 when it fails, so the last error is read only then; a real job number
    // goes with error 0.
    return {id, id ? 0 : static_cast<int>(cupsLastError())};
}

bool CupsPrintSpooler::writeDocument(const QString& queue, int job, const QString& documentName,
                                     const QByteArray& bytes)
{
    const auto name = cName(queue);
    if (!name)
        return false;
    // The raw format keeps the server from converting the printer commands, and the final 1 marks
    // this as the job's last document. The request stays open on this thread's connection until
    // finishDocument, which must therefore follow on the same thread.
    const http_status_t started =
        cupsStartDocument(CUPS_HTTP_DEFAULT, name->constData(), job,
                          documentName.toUtf8().constData(), CUPS_FORMAT_RAW, 1);
    if (started != HTTP_STATUS_CONTINUE)
        return false;
    return cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
}

// Ends the request that writeDocument left open and fetches the server's verdict on it. The job
// number is not needed, since the open request already belongs to that job.
int CupsPrintSpooler::finishDocument(const QString& queue, int)
{
    const auto name = cName(queue);
    if (!name)
        return IPP_STATUS_ERROR_NOT_FOUND;
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, name->constData());
    return succeeded(status) ? 0 : status;
}

void CupsPrintSpooler::cancelJob(const QString& queue, int job)
{
    // The last 0 cancels the job without purging it; the result is ignored.
    if (const auto name = cName(queue))
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name->constData(), job, 0);
}

} // namespace pos::app

#endif
