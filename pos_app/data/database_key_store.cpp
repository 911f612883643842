#include "pos_app/data/database_key_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace pos::app {
namespace {

template <class Job>
void prepare(Job& job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromLatin1(SecureDatabaseKeyStore::keyName));
}

// Starts the job and waits for it; the job reports on the event loop.
QCoro::Task<> run(QKeychain::Job& job)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const char* action, const QKeychain::Job& job)
{
    throw SecureStoreError(std::string(action) + " the database key in the secure store failed: " +
                           job.errorString().toStdString());
}

} // namespace

QCoro::Task<std::optional<std::string>> SecureDatabaseKeyStore::read()
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(serviceName));
    prepare(job);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        fail("Reading", job);
    co_return job.textData().toStdString();
}

QCoro::Task<> SecureDatabaseKeyStore::write(std::string value)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job);
    job.setTextData(QString::fromStdString(value));
    co_await run(job);
    if (job.error() != QKeychain::NoError)
        fail("Writing", job);
}

QCoro::Task<> SecureDatabaseKeyStore::remove()
{
    QKeychain::DeletePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job);
    co_await run(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        fail("Deleting", job);
}

} // namespace pos::app
