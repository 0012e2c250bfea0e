// Opens a sealed history with its key from the login keychain and prints the text of each copy,
// newest first, one per line, so a test can read what another process saved.
//
// usage: history_probe FOLDER SERVICE ACCOUNT
// prints the texts, or "error <status>" and exits 1.
#include "core/records/store/VaviStore.h"
#include "platform/keyring/LoginKeychainKeyStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    auto keys = std::make_shared<platform::LoginKeychainKeyStore>(arguments[2], arguments[3]);
    vavi::VaviStore store(arguments[1], keys);
    const auto library = store.load();
    if (!library) {
        std::printf("error %d\n", static_cast<int>(library.error().status));
        return 1;
    }
    for (const vavi::VaviItem &item : library->items)
        std::printf("%s\n", item.plainText().toUtf8().constData());
    return 0;
}
