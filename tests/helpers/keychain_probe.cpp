// Runs one operation of the login-keychain key store in a process of its own, so a test can show
// that a key saved by one process is found by another.
//
// usage: keychain_probe [--timeout-ms N] load|save|delete|storekey SERVICE ACCOUNT [KEY_HEX]
//        keychain_probe [--timeout-ms N] lines SERVICE ACCOUNT
// prints "key <hex>", "none", "ok" or "error <status>"; `storekey` asks a history store over that
// key store for its key, which makes and saves one when none is stored. `lines` reads one action
// a line (with its key, for save) from its input and answers each, all through one key store, so
// a test can act on the keyring between two retries of the same process.
#include "core/records/store/VaviStore.h"
#include "platform/keyring/LoginKeychainKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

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

// Runs one action and prints its answer; 2 for an action it does not know.
int perform(const std::shared_ptr<LoginKeychainKeyStore> &keys, const QString &action, const QString &keyHex)
{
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
    if (action == QLatin1StringView("save") && !keyHex.isEmpty()) {
        if (const auto saved = keys->save(QByteArray::fromHex(keyHex.toLatin1())); !saved)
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
    if (arguments[1] != QLatin1StringView("lines")) {
        // The answer is out before the process ends, so that a fault at exit shows as one of its
        // own rather than as an answer never given.
        const int status = perform(keys, arguments[1], arguments.value(4));
        std::fflush(stdout);
        return status;
    }
    QTextStream input(stdin);
    QString line;
    while (input.readLineInto(&line)) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty() && perform(keys, words[0], words.value(1)) == 2)
            std::printf("unknown %s\n", qPrintable(words[0]));
        std::fflush(stdout);
    }
    return 0;
}
