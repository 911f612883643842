// Raw queues on the test CUPS server through its own command-line tools and libcups.
#include "tests/support/cups_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <atomic>
#include <stdexcept>

namespace pos::test {
namespace {

// The administration tools live in sbin, which an ordinary user's PATH may not hold.
QString tool(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin")});
    return path;
}

// Runs a tool with its arguments as given (no shell) and fails with its output.
void run(const QString& name, const QStringList& arguments)
{
    const QString program = tool(name);
    if (program.isEmpty())
        throw std::runtime_error(name.toStdString() + " is not installed");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((name + ' ' + arguments.join(' ') + ": ").toStdString() +
                                 process.readAll().toStdString());
}

QString uniqueName()
{
    static std::atomic<int> made = 0;
    return QStringLiteral("rovalen-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

struct Jobs {
    cups_job_t* list = nullptr;
    int count = 0;
    Jobs(const QString& queue, int which)
    {
        count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.toUtf8().constData(), 0, which);
    }
    ~Jobs() { cupsFreeJobs(count, list); }
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;
};

} // namespace

std::optional<QString> CupsQueue::unavailable()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return QStringLiteral("CUPS_SERVER is not set: run the tests through scripts/test-session, "
                              "which starts a private CUPS server (packages cups-daemon, cups)");
    if (tool(QStringLiteral("lpadmin")).isEmpty())
        return QStringLiteral("lpadmin is not installed (package cups-client)");
    return std::nullopt;
}

CupsQueue::CupsQueue(quint16 printerPort) : m_name(uniqueName())
{
    run(QStringLiteral("lpadmin"),
        {"-p", m_name, "-E", "-v", "socket://127.0.0.1:" + QString::number(printerPort)});
}

CupsQueue::~CupsQueue()
{
    try {
        run(QStringLiteral("lpadmin"), {"-x", m_name});
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
    }
}

void CupsQueue::stop()
{
    run(QStringLiteral("cupsdisable"), {m_name});
}

void CupsQueue::start()
{
    run(QStringLiteral("cupsenable"), {m_name});
}

int CupsQueue::jobCount() const
{
    return Jobs(m_name, CUPS_WHICHJOBS_ALL).count;
}

QStringList CupsQueue::completedJobTitles(int count) const
{
    // The server marks a job completed a moment after its backend has sent the last byte and
    // ended; asked again until it has, with a limit only against a hang.
    const QDeadlineTimer hang(std::chrono::seconds(60));
    while (!hang.hasExpired()) {
        const Jobs jobs(m_name, CUPS_WHICHJOBS_COMPLETED);
        if (jobs.count >= count) {
            QStringList titles;
            for (int i = 0; i < jobs.count; ++i)
                titles.append(QString::fromUtf8(jobs.list[i].title));
            return titles;
        }
        QThread::msleep(10);
    }
    ADD_FAILURE() << "the queue " << m_name.toStdString() << " did not complete " << count
                  << " jobs";
    return {};
}

} // namespace pos::test
