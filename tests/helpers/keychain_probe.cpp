// Runs one operation of the login-keychain key store in a process of its own, so a test can show
// that a key saved by one process is found by another.
//
// usage: keychain_probe load|save|delete SERVICE ACCOUNT [KEY_HEX]
// prints "key <hex>", "none", "ok" or "error <status>"
#include "platform/keyring/LoginKeychainKeyStore.h"

#include <QCoreApplication>

#include <cstdio>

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
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4)
        return 2;
    LoginKeychainKeyStore keys(arguments[2], arguments[3]);
    const QString action = arguments[1];
    if (action == QLatin1StringView("load")) {
        const auto key = keys.load();
        if (!key)
            return report(key.error());
        if (!key->has_value())
            std::printf("none\n");
        else
            std::printf("key %s\n", (*key)->toHex().constData());
        return 0;
    }
    if (action == QLatin1StringView("save") && arguments.size() == 5) {
        if (const auto saved = keys.save(QByteArray::fromHex(arguments[4].toLatin1())); !saved)
            return report(saved.error());
    } else if (action == QLatin1StringView("delete")) {
        if (const auto deleted = keys.deleteKey(); !deleted)
            return report(deleted.error());
    } else {
        return 2;
    }
    std::printf("ok\n");
    return 0;
}
