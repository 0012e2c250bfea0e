// Runs one operation of the login-keychain key store in a process of its own, so a test can show
// that a key saved by one process is found by another.
//
// usage: keychain_probe [--timeout-ms N] load|save|delete|storekey SERVICE ACCOUNT [KEY_HEX]
// prints "key <hex>", "none", "ok" or "error <status>"; `storekey` asks a history store over that
// key store for its key, which makes and saves one when none is stored.
#include "core/records/VaviStore.h"
#include "platform/keyring/LoginKeychainKeyStore.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace vavi;
using platform::LoginKeychainKeyStore;

namespace {

int report(const VaviStoreError &error)
{
    std::printf("error %d\n", static_cast<int>(error.status));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    std::chrono::milliseconds timeout = LoginKeychainKeyStore::defaultTimeout;
    if (arguments.size() > 2 && arguments[1] == QLatin1StringView("--timeout-ms")) {
        timeout = std::chrono::milliseconds(arguments[2].toInt());
        arguments.remove(1, 2);
    }
    if (arguments.size() < 4)
        return 2;
    auto keys = std::make_shared<LoginKeychainKeyStore>(arguments[2], arguments[3], timeout);
    const QString action = arguments[1];
    if (action == QLatin1StringView("storekey")) {
        // The key rule never touches the folder, so it need not exist.
        VaviStore store(QDir::temp().filePath(QStringLiteral("keychain-probe-unused")), keys);
        const auto key = store.key();
        if (!key)
            return report(key.error());
        std::printf("key %s\n", key->toBytes().toHex().constData());
        return 0;
    }
    if (action == QLatin1StringView("load")) {
        const auto key = keys->load();
        if (!key)
            return report(key.error());
        if (!key->has_value())
            std::printf("none\n");
        else
            std::printf("key %s\n", (*key)->toHex().constData());
        return 0;
    }
    if (action == QLatin1StringView("save") && arguments.size() == 5) {
        if (const auto saved = keys->save(QByteArray::fromHex(arguments[4].toLatin1())); !saved)
            return report(saved.error());
    } else if (action == QLatin1StringView("delete")) {
        if (const auto deleted = keys->deleteKey(); !deleted)
            return report(deleted.error());
    } else {
        return 2;
    }
    std::printf("ok\n");
    return 0;
}
