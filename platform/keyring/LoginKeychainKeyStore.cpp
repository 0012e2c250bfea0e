#include "platform/keyring/LoginKeychainKeyStore.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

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
        auto pending = std::make_shared<Pending>();
        QObject *context = m_context.get();
        QMetaObject::invokeMethod(
            context,
            [context, makeJob = std::move(makeJob), pending] {
                QKeychain::Job *job = makeJob(context);
                job->setAutoDelete(true);
                job->setInsecureFallback(false);
                QObject::connect(job, &QKeychain::Job::finished, context, [pending](QKeychain::Job *finished) {
                    Outcome outcome{finished->error(), {}};
                    if (const auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
                        outcome.data = read->binaryData();
                    {
                        std::lock_guard guard(pending->mutex);
                        pending->outcome = std::move(outcome);
                    }
                    pending->done.notify_all();
                });
                job->start();
            },
            Qt::QueuedConnection);

        std::unique_lock lock(pending->mutex);
        if (!pending->done.wait_for(lock, timeout, [&] { return pending->outcome.has_value(); }))
            return std::nullopt;
        return pending->outcome;
    }

private:
    KeyringThread() : m_context(std::make_unique<QObject>())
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

    QThread m_thread;
    std::unique_ptr<QObject> m_context;
};

// QtKeychain answers "not found" also when the item exists in a locked collection whose unlock
// prompt could not be shown: its lookup sees unlocked items only. Taking that for "no key" would
// make a new key and lock the user out of their history for good, so the answer is checked with
// the Secret Service itself. Items of QtKeychain carry the service as "server" and the account as
// "user". Without a Secret Service on the bus another keyring (KWallet) gave the answer, and it
// stands.
std::expected<void, VaviStoreError> confirmNotFound(const QString &service, const QString &account,
                                                    std::chrono::milliseconds timeout)
{
    using StringMap = QMap<QString, QString>;
    static const QMetaType registered = qDBusRegisterMetaType<StringMap>();
    Q_UNUSED(registered);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::unexpected(VaviStoreError::keychain(LoginKeychainKeyStore::statusForKeychainError(
            QKeychain::NoBackendAvailable)));
    QDBusMessage search = QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                                                         u"org.freedesktop.Secret.Service"_s, u"SearchItems"_s);
    search << QVariant::fromValue(StringMap{{u"server"_s, service}, {u"user"_s, account}});
    const QDBusMessage reply = bus.call(search, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (reply.errorName() == u"org.freedesktop.DBus.Error.ServiceUnknown")
            return {};
        return std::unexpected(VaviStoreError::keychain(LoginKeychainKeyStore::timeoutStatus));
    }
    const QList<QVariant> lists = reply.arguments();
    if (lists.size() != 2)
        return std::unexpected(VaviStoreError::keychain(LoginKeychainKeyStore::statusForKeychainError(
            QKeychain::OtherError)));
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(lists.at(0));
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(lists.at(1));
    if (!locked.isEmpty())
        return std::unexpected(VaviStoreError::keychain(LoginKeychainKeyStore::statusForKeychainError(
            QKeychain::AccessDenied)));
    if (!unlocked.isEmpty())
        return std::unexpected(VaviStoreError::keychain(LoginKeychainKeyStore::statusForKeychainError(
            QKeychain::OtherError)));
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

// Each job is made on the keyring thread, possibly after its caller gave up waiting, so it gets
// copies of the names rather than a pointer back into the key store.
std::expected<std::optional<QByteArray>, VaviStoreError> LoginKeychainKeyStore::load()
{
    const auto outcome = KeyringThread::instance().run([service = m_service, account = m_account](QObject *parent) {
        auto *job = new QKeychain::ReadPasswordJob(service, parent);
        job->setKey(account);
        return job;
    }, m_timeout);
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
