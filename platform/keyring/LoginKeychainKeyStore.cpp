#include "platform/keyring/LoginKeychainKeyStore.h"

#include "platform/keyring/LibSecretSession.h"
#include "platform/keyring/SecretServiceReader.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

using vavi::VaviStoreError;

namespace {

struct StatusRow {
    QKeychain::Error error;
    qint32 status;
};

// One status per outcome, chosen from the login keychain's own status codes.
constexpr std::array<StatusRow, 8> statusTable{{
    {QKeychain::NoError, LoginKeychainKeyStore::successStatus},
    {QKeychain::EntryNotFound, LoginKeychainKeyStore::itemNotFoundStatus},
    {QKeychain::CouldNotDeleteEntry, -61},     // write permission refused
    {QKeychain::AccessDeniedByUser, -128},     // the user cancelled
    {QKeychain::AccessDenied, -25293},         // locked or refused
    {QKeychain::NoBackendAvailable, -25291},   // no keyring service
    {QKeychain::NotImplemented, -4},           // not implemented
    {QKeychain::OtherError, -2070},            // any other failure of the keyring
}};

struct Outcome {
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// What a waiting caller and the keyring thread share. It outlives a caller that gave up, so a
// job that answers late writes into memory that still exists.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Outcome> outcome;
};

// Waits for a job's outcome until the deadline; nothing when the keyring did not answer in time.
std::optional<Outcome> outcomeBy(Pending &pending, QDeadlineTimer deadline)
{
    std::unique_lock lock(pending.mutex);
    if (!pending.done.wait_for(lock, deadline.remainingTimeAsDuration(), [&] { return pending.outcome.has_value(); }))
        return std::nullopt;
    return pending.outcome;
}

// QtKeychain runs its jobs one after another through a queue that lives on the thread that made
// the first job, and the Secret Service answers on that thread's event loop. So every job of the
// process runs on this one thread, and callers wait for it with a time limit instead of spinning
// an event loop of their own.
class KeyringThread {
public:
    static KeyringThread &instance()
    {
        static KeyringThread thread;
        return thread;
    }

    using MakeJob = std::function<QKeychain::Job *(QObject *parent)>;

    // The job's outcome, or nothing when the keyring did not answer in time.
    std::optional<Outcome> run(MakeJob makeJob, std::chrono::milliseconds timeout)
    {
        const QDeadlineTimer deadline(timeout);
        return outcomeBy(*start(std::move(makeJob), {}), deadline);
    }

    // The read of an entry that is under way, or a new one when none is. A read may wait on the
    // keyring's unlock prompt for as long as the prompt stays open, and every later job of
    // QtKeychain queues behind it; a caller that retries therefore joins the read already asked
    // for instead of stacking another prompt behind it. Once the read answers, the next caller
    // starts a fresh one.
    std::shared_ptr<Pending> read(const QString &service, const QString &account)
    {
        const Entry entry{service, account};
        std::lock_guard guard(m_readsMutex);
        if (const auto under = m_reads.find(entry); under != m_reads.end())
            return under->second;
        auto pending = start(
            [service, account](QObject *parent) {
                auto *job = new QKeychain::ReadPasswordJob(service, parent);
                job->setKey(account);
                return job;
            },
            [this, entry] {
                std::lock_guard done(m_readsMutex);
                m_reads.erase(entry);
            });
        m_reads.emplace(entry, pending);
        return pending;
    }

private:
    using Entry = std::pair<QString, QString>;

    KeyringThread() : m_context(std::make_unique<QObject>()), m_session(QDBusConnection::sessionBus())
    {
        m_thread.setObjectName(u"app.orlanthe.vavi.keyring"_s);
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }

    ~KeyringThread()
    {
        m_thread.quit();
        m_thread.wait();
    }

    // Makes and starts the job on the keyring thread; `finished` runs there once its outcome is
    // in place.
    std::shared_ptr<Pending> start(MakeJob makeJob, std::function<void()> finished)
    {
        auto pending = std::make_shared<Pending>();
        QObject *context = m_context.get();
        LibSecretSession *session = &m_session;
        QMetaObject::invokeMethod(
            context,
            [context, session, makeJob = std::move(makeJob), finished = std::move(finished), pending] {
                // A keyring daemon restarted since the last job took the session of QtKeychain's
                // connection with it; this job opens a new one.
                session->renewIfServiceChanged();
                QKeychain::Job *job = makeJob(context);
                job->setAutoDelete(true);
                job->setInsecureFallback(false);
                QObject::connect(job, &QKeychain::Job::finished, context,
                                 [pending, finished](QKeychain::Job *answered) {
                                     Outcome outcome{answered->error(), {}};
                                     if (const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(answered))
                                         outcome.data = read->binaryData();
                                     {
                                         std::lock_guard guard(pending->mutex);
                                         pending->outcome = std::move(outcome);
                                     }
                                     pending->done.notify_all();
                                     if (finished)
                                         finished();
                                 });
                job->start();
            },
            Qt::QueuedConnection);
        return pending;
    }

    QThread m_thread;
    std::unique_ptr<QObject> m_context;
    // Touched on the keyring thread only.
    LibSecretSession m_session;
    std::mutex m_readsMutex;
    std::map<Entry, std::shared_ptr<Pending>> m_reads;
};

// Items of QtKeychain carry the service as "server" and the account as "user".
SecretServiceReader::Attributes entryAttributes(const QString &service, const QString &account)
{
    return {{u"server"_s, service}, {u"user"_s, account}};
}

VaviStoreError keychainError(QKeychain::Error error)
{
    return VaviStoreError::keychain(LoginKeychainKeyStore::statusForKeychainError(error));
}

// QtKeychain answers "not found" also when the item exists in a locked collection whose unlock
// prompt could not be shown: its lookup sees unlocked items only. Taking that for "no key" would
// make a new key and lock the user out of their history for good, so the answer is checked with
// the Secret Service itself. Without a Secret Service on the bus another keyring (KWallet) gave
// the answer, and it stands.
std::expected<void, VaviStoreError> confirmNotFound(const QString &service, const QString &account,
                                                    std::chrono::milliseconds timeout)
{
    const auto matches = SecretServiceReader(QDBusConnection::sessionBus())
                             .search(entryAttributes(service, account), QDeadlineTimer(timeout));
    if (!matches) {
        switch (matches.error()) {
        case SecretServiceReader::Failure::noBus:
            return std::unexpected(keychainError(QKeychain::NoBackendAvailable));
        case SecretServiceReader::Failure::noService:
            return {};
        case SecretServiceReader::Failure::noAnswer:
            return std::unexpected(VaviStoreError::keychain(LoginKeychainKeyStore::timeoutStatus));
        case SecretServiceReader::Failure::badAnswer:
            break;
        }
        return std::unexpected(keychainError(QKeychain::OtherError));
    }
    if (!matches->locked.isEmpty())
        return std::unexpected(keychainError(QKeychain::AccessDenied));
    if (!matches->unlocked.isEmpty())
        return std::unexpected(keychainError(QKeychain::OtherError));
    return {};
}

} // namespace

LoginKeychainKeyStore::LoginKeychainKeyStore(QString service, QString account, std::chrono::milliseconds timeout)
    : m_service(std::move(service)), m_account(std::move(account)), m_timeout(timeout)
{
}

QString LoginKeychainKeyStore::applicationService()
{
    return u"app.orlanthe.vavi.history"_s;
}

QString LoginKeychainKeyStore::applicationAccount()
{
    return u"history-key"_s;
}

qint32 LoginKeychainKeyStore::statusForKeychainError(int error)
{
    for (const StatusRow &row : statusTable) {
        if (row.error == error)
            return row.status;
    }
    return statusTable.back().status;
}

// The read through QtKeychain may show the keyring's unlock prompt and then waits on it for as
// long as it stays open. So the key is first read directly from the Secret Service, which never
// prompts: a collection unlocked by other means (the login at a screen unlock, another program)
// opens the history at once, also while an earlier prompting read is still pending; that read's
// later answer is then not waited for. Only when the direct read finds nothing is the prompting
// read asked for, or joined, within what is left of the time limit.
std::expected<std::optional<QByteArray>, VaviStoreError> LoginKeychainKeyStore::load()
{
    const QDeadlineTimer deadline(m_timeout);
    if (auto unlocked = SecretServiceReader(QDBusConnection::sessionBus())
                            .readUnlocked(entryAttributes(m_service, m_account), deadline))
        return *unlocked;
    if (deadline.hasExpired())
        return std::unexpected(VaviStoreError::keychain(timeoutStatus));
    const auto prompting = KeyringThread::instance().read(m_service, m_account);
    const auto outcome = outcomeBy(*prompting, deadline);
    if (!outcome)
        return std::unexpected(VaviStoreError::keychain(timeoutStatus));
    const qint32 status = statusForKeychainError(outcome->error);
    if (status != successStatus && status != itemNotFoundStatus)
        return std::unexpected(VaviStoreError::keychain(status));
    // A stored value of any length, empty included, is what is stored: the key rule treats one
    // that is not 32 bytes as no usable key and replaces it. Taking an empty secret for "not
    // found" would meet the item again below and fail for good.
    if (status == successStatus)
        return outcome->data;
    if (auto confirmed = confirmNotFound(m_service, m_account, m_timeout); !confirmed)
        return std::unexpected(confirmed.error());
    return std::nullopt;
}

// Each job is made on the keyring thread, possibly after its caller gave up waiting, so it gets
// copies of the names rather than a pointer back into the key store.
std::expected<void, VaviStoreError> LoginKeychainKeyStore::save(const QByteArray &key)
{
    const auto outcome = KeyringThread::instance().run([service = m_service, account = m_account, key](QObject *parent) {
        auto *job = new QKeychain::WritePasswordJob(service, parent);
        job->setKey(account);
        job->setBinaryData(key);
        return job;
    }, m_timeout);
    if (!outcome)
        return std::unexpected(VaviStoreError::keychain(timeoutStatus));
    if (const qint32 status = statusForKeychainError(outcome->error); status != successStatus)
        return std::unexpected(VaviStoreError::keychain(status));
    return {};
}

std::expected<void, VaviStoreError> LoginKeychainKeyStore::deleteKey()
{
    const auto outcome = KeyringThread::instance().run([service = m_service, account = m_account](QObject *parent) {
        auto *job = new QKeychain::DeletePasswordJob(service, parent);
        job->setKey(account);
        return job;
    }, m_timeout);
    if (!outcome)
        return std::unexpected(VaviStoreError::keychain(timeoutStatus));
    const qint32 status = statusForKeychainError(outcome->error);
    if (status != successStatus && status != itemNotFoundStatus)
        return std::unexpected(VaviStoreError::keychain(status));
    return {};
}

} // namespace platform
