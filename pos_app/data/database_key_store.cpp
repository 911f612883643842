/*
 * Reads, writes and deletes one named entry of the operating system's credential store through
 * QtKeychain jobs, as coroutines. Each operation sets up its own job, starts it and suspends until
 * it has finished, then turns the job's error code into a result or a SecureStoreError. An absent
 * entry is an ordinary answer when reading or deleting, but any error fails a write.
 */
#include "pos_app/data/database_key_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace pos::app {
namespace {

template <class Job>
void prepare(Job& job, const std::string& entryName)
{
    // The job is a local of the calling coroutine, which reads its error after the wait and then
    // destroys it; a job that deleted itself would be freed twice.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(entryName));
}

// Starts the job and waits for it; the job reports on the event loop.
QCoro::Task<> run(QKeychain::Job& job)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const char* action, const std::string& entryName, const QKeychain::Job& job)
{
    throw SecureStoreError(std::string(action) + " \"" + entryName +
                           "\" in the secure store failed: " + job.errorString().toStdString());
}

} // namespace

QCoro::Task<std::optional<std::string>> SecureDatabaseKeyStore::read()
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, m_entryName);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        fail("Reading", m_entryName, job);
    co_return job.textData().toStdString();
}

QCoro::Task<> SecureDatabaseKeyStore::write(std::string value)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, m_entryName);
    job.setTextData(QString::fromStdString(value));
    co_await run(job);
    if (job.error() != QKeychain::NoError)
        fail("Writing", m_entryName, job);
}

QCoro::Task<> SecureDatabaseKeyStore::remove()
{
    QKeychain::DeletePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, m_entryName);
    co_await run(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        fail("Deleting", m_entryName, job);
}

} // namespace pos::app
