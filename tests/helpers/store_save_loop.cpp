// Saves a growing library into a store folder, again and again, until it is killed. A test kills
// it at random moments to show that a history file is never left half-written.
//
// usage: store_save_loop FOLDER KEY_HEX
#include "core/records/MemoryKeyStore.h"
#include "core/records/VaviStore.h"
#include "tests/core/records/StoreTestSupport.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vavi;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    VaviStore store(arguments[1], std::make_shared<MemoryKeyStore>(QByteArray::fromHex(arguments[2].toLatin1())));
    for (int count = 1;; count = count % 400 + 1) {
        if (!store.saveNow(storetest::textLibrary(count, 2000)))
            return 1;
        std::printf("%d\n", count);
        std::fflush(stdout);
    }
}
