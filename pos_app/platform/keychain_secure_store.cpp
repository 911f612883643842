// QtKeychain jobs awaited with QCoro.
#include "pos_app/platform/keychain_secure_store.h"

#include "pos_app/platform/secret_text.h"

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
    // The bytes as stored (text is stored as UTF-8), without the text copies textData() makes;
    // the job's buffer, shared with `stored`, is wiped once copied: it may hold a key.
    const QByteArray stored = job.binaryData();
    std::string value(stored.constData(), static_cast<std::size_t>(stored.size()));
    wipeBytes(const_cast<char*>(stored.constData()), static_cast<std::size_t>(stored.size()));
    co_return value;
}

QCoro::Task<> KeychainSecureStore::write(SecretName name, std::string value)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(serviceName));
    prepare(job, name);
    job.setTextData(QString::fromStdString(value));
    wipeBytes(value.data(), value.size());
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
