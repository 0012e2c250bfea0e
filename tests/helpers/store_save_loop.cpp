// Saves a growing library into a store folder, again and again, until it is killed. A test kills
// it at random moments to show that a history file is never left half-written.
//
// usage: store_save_loop FOLDER KEY_HEX [TEXT_LENGTH]
// Each entry has a text of TEXT_LENGTH characters (2000 unless told); with long texts a save
// spans many of the chunks the store writes in, so a kill lands in the middle of a stream.
#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviStore.h"
#include "tests/core/records/StoreTestSupport.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vavi;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 && arguments.size() != 4)
        return 2;
    const qsizetype textLength = arguments.size() == 4 ? arguments[3].toLongLong() : 2000;
    VaviStore store(arguments[1], std::make_shared<MemoryKeyStore>(QByteArray::fromHex(arguments[2].toLatin1())));
    for (int count = 1;; count = count % 400 + 1) {
        const VaviLibrary library = storetest::textLibrary(count, textLength);
        // "saving N" goes out just before a save begins, "saved N" once it is on disk, so a test
        // can aim its kill at the write rather than at building the next library.
        std::printf("saving %d\n", count);
        std::fflush(stdout);
        if (!store.saveNow(library))
            return 1;
        std::printf("saved %d\n", count);
        std::fflush(stdout);
    }
}
