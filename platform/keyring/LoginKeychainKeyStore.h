#pragma once

#include "core/records/store/VaviKeyStore.h"

#include <QString>

#include <chrono>

namespace platform {

// Keeps the history key in the user's login keyring (the Secret Service) through QtKeychain.
// Only a definite "not found" counts as no key: a locked keyring, a refused access, a missing
// service or a keyring that does not answer within the time limit (ten seconds unless told) is a
// `keychain` error, so the history stays closed rather than being sealed under a new key. An
// answer that arrives after the caller gave up is dropped. The plaintext fallback of QtKeychain
// is never enabled.
//
// A load first reads the key straight from the Secret Service, which never prompts, and only then
// through QtKeychain, whose read may wait on the keyring's unlock prompt; while such a read is
// pending, a later load joins it rather than queueing another. So a keyring unlocked by other
// means while the prompt is open gives its key to the next load.
class LoginKeychainKeyStore : public vavi::VaviKeyStore {
public:
    // The statuses the store distinguishes: success, and nothing stored under the name.
    static constexpr qint32 successStatus = 0;
    static constexpr qint32 itemNotFoundStatus = -25300;
    // The keyring gave no answer in time.
    static constexpr qint32 timeoutStatus = -25308;

    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    LoginKeychainKeyStore(QString service, QString account, std::chrono::milliseconds timeout = defaultTimeout);

    // The names the application keeps its key under.
    static QString applicationService();
    static QString applicationAccount();

    const QString &service() const { return m_service; }
    const QString &account() const { return m_account; }

    std::expected<std::optional<QByteArray>, vavi::VaviStoreError> load() override;
    std::expected<void, vavi::VaviStoreError> save(const QByteArray &key) override;
    std::expected<void, vavi::VaviStoreError> deleteKey() override;

    // The status an outcome of QtKeychain (its `QKeychain::Error` value) becomes; every outcome
    // has its own status.
    static qint32 statusForKeychainError(int error);

private:
    QString m_service;
    QString m_account;
    std::chrono::milliseconds m_timeout;
};

} // namespace platform
