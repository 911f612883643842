// Raw jobs and queue state through winspool.
#include "pos_app/platform/windows/winspool_print_spooler.h"

#ifdef Q_OS_WIN

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

namespace pos::app {
namespace {

// On failure returns null and sets the error, which is left untouched on success. The caller must
// close the handle it gets.
HANDLE openPrinter(const QString& queue, DWORD& error)
{
    std::wstring name = queue.toStdWString();
    HANDLE handle = nullptr;
    if (!OpenPrinterW(name.data(), &handle, nullptr)) {
        error = GetLastError();
        return nullptr;
    }
    return handle;
}

} // namespace

QStringList WinspoolPrintSpooler::queueNames()
{
    constexpr DWORD localAndConnections = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD returned = 0;
    // The first call passes no buffer and only learns the size needed; its failure is expected, so
    // its result is not checked.
    EnumPrintersW(localAndConnections, nullptr, 4, nullptr, 0, &needed, &returned);
    if (needed == 0)
        return {};
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(localAndConnections, nullptr, 4, buffer.data(), needed, &needed, &returned))
        return {};
    // The entries and the names they point to both live in the buffer, so each name is copied into
    // a QString before it goes away.
    const auto* entries = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    QStringList names;
    for (DWORD i = 0; i < returned; ++i)
        names.append(QString::fromWCharArray(entries[i].pPrinterName));
    return names;
}

int WinspoolPrintSpooler::findQueue(const QString& queue)
{
    DWORD error = 0;
    HANDLE handle = openPrinter(queue, error);
    // 0 means the queue was found, so a failure without a system code still has to return
    // something else.
    if (!handle)
        return error ? static_cast<int>(error) : ERROR_INVALID_PRINTER_NAME;
    ClosePrinter(handle);
    return 0;
}

std::optional<PrintSpooler::QueueState> WinspoolPrintSpooler::queueState(const QString& queue)
{
    DWORD error = 0;
    HANDLE handle = openPrinter(queue, error);
    if (!handle)
        return std::nullopt;
    // Level 6 holds nothing but the status word, so a fixed struct is enough and no size query is
    // needed.
    PRINTER_INFO_6 info{};
    DWORD needed = 0;
    const BOOL read = GetPrinterW(handle, 6, reinterpret_cast<LPBYTE>(&info), sizeof info, &needed);
    ClosePrinter(handle);
    if (!read)
        return std::nullopt;
    QueueState state;
    state.stopped = info.dwStatus & (PRINTER_STATUS_ERROR | PRINTER_STATUS_NOT_AVAILABLE);
    // The reasons take the keyword form that queueStatus in windows_printer.cpp reads: it cuts the
    // suffix, so this one becomes media-empty and means paper out.
    if (info.dwStatus & PRINTER_STATUS_PAPER_OUT)
        state.reasons.append(QStringLiteral("media-empty-error"));
    if (info.dwStatus & PRINTER_STATUS_OFFLINE)
        state.reasons.append(QStringLiteral("offline-report"));
    return state;
}

PrintSpooler::CreatedJob WinspoolPrintSpooler::createJob(const QString& queue, const QString& title)
{
    DWORD error = 0;
    HANDLE handle = openPrinter(queue, error);
    if (!handle)
        return {0, static_cast<int>(error)};
    std::wstring name = title.toStdWString();
    std::wstring raw = L"RAW"; // the bytes go to the device unchanged
    DOC_INFO_1W document{name.data(), nullptr, raw.data()};
    const DWORD id = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&document));
    // No job was recorded, so nobody else would close this handle. The error is read first because
    // closing could overwrite it.
    if (id == 0) {
        error = GetLastError();
        ClosePrinter(handle);
        return {0, static_cast<int>(error)};
    }
    // The handle stays open in the map because writing and ending the document must use the handle
    // that started it.
    const std::lock_guard lock(m_lock);
    m_jobs[static_cast<int>(id)] = handle;
    return {static_cast<int>(id), 0};
}

bool WinspoolPrintSpooler::writeDocument(const QString&, int job, const QString&,
                                         const QByteArray& bytes)
{
    HANDLE handle = nullptr;
    {
        // The lock covers just the lookup, so a slow write does not hold up other jobs. The handle
        // stays in the map for finishDocument or cancelJob to take.
        const std::lock_guard lock(m_lock);
        const auto found = m_jobs.find(job);
        if (found == m_jobs.end())
            return false;
        handle = found->second;
    }
    StartPagePrinter(handle);
    DWORD written = 0;
    const BOOL wrote = WritePrinter(handle, const_cast<char*>(bytes.constData()),
                                    static_cast<DWORD>(bytes.size()), &written);
    EndPagePrinter(handle);
    // A partly accepted document counts as failed, and runRawJob then cancels the job.
    return wrote && written == static_cast<DWORD>(bytes.size());
}

int WinspoolPrintSpooler::finishDocument(const QString&, int job)
{
    // Taking the handle out first means it is closed once, whether or not ending the document
    // succeeds. A cancelJob after a failure here no longer finds it.
    HANDLE handle = takeJob(job);
    if (!handle)
        return ERROR_INVALID_HANDLE;
    const int error = EndDocPrinter(handle) ? 0 : static_cast<int>(GetLastError());
    ClosePrinter(handle);
    return error;
}

void WinspoolPrintSpooler::cancelJob(const QString& queue, int job)
{
    HANDLE handle = takeJob(job);
    const bool ownsDocument = handle != nullptr;
    DWORD error = 0;
    // Without a stored handle, as after a failed finishDocument, the queue is opened anew just to
    // delete the job.
    if (!handle && !(handle = openPrinter(queue, error)))
        return;
    // The job is deleted before its document is ended, since ending it first would hand the
    // spooler a complete job to print.
    SetJobW(handle, static_cast<DWORD>(job), 0, nullptr, JOB_CONTROL_DELETE);
    if (ownsDocument)
        EndDocPrinter(handle);
    ClosePrinter(handle);
}

// Finds and removes the handle under one lock, so two callers cannot both get it; ownership passes
// to the caller, and null means the job is not held.
void* WinspoolPrintSpooler::takeJob(int job)
{
    const std::lock_guard lock(m_lock);
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return nullptr;
    void* handle = found->second;
    m_jobs.erase(found);
    return handle;
}

} // namespace pos::app

#endif
