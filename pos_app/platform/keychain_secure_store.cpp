// QtKeychain jobs awaited with QCoro.
#include "pos_app/platform/keychain_secure_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace pos::app {
namespace {

template <class Job>
void prepare(Job& job, const SecretName& name)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(name.key));
}

// Starts the job and waits for it; the job reports on the event loop.
QCoro::Task<> run(QKeychain::Job& job)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const char* action, const SecretName& name, const QKeychain::Job& job)
{
    throw SecureStoreError(std::string(action) + " \"" + name.key +
                           "\" in the secure store failed: " + job.errorString().toStdString());
}

} // namespace

QCoro::Task<std::optional<std::string>> KeychainSecureStore::read(SecretName name)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, name);
    co_await run(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        fail("Reading", name, job);
    co_return job.textData().toStdString();
}

QCoro::Task<> KeychainSecureStore::write(SecretName name, std::string value)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, name);
    job.setTextData(QString::fromStdString(value));
    co_await run(job);
    if (job.error() != QKeychain::NoError)
        fail("Writing", name, job);
}

QCoro::Task<> KeychainSecureStore::remove(SecretName name)
{
    QKeychain::DeletePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, name);
    co_await run(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        fail("Deleting", name, job);
}

} // namespace pos::app
