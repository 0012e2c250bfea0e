// libFuzzer target for the history's sealed file as the store loads it after a crash or a disk
// fault: the file's bytes as they stand (the box must refuse them, not read past them), or a
// box sealed under the right key around the bytes, so that the library's decoding is reached.
// Either must give a library or an error, without a crash or a hang.
#include "FuzzInput.h"

#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviSealedBox.h"
#include "core/records/store/VaviStore.h"

#include <QCoreApplication>

namespace {

const QByteArray keyBytes(vavi::VaviKey::length, '\x5a');

vavi::VaviStore &store()
{
    static vavi::VaviStore made(fuzz::scratch() + QStringLiteral("/history"),
                                std::make_shared<vavi::MemoryKeyStore>(keyBytes));
    return made;
}

} // namespace

#ifndef PELLMAR_FUZZ_REPLAY
// The store's thread needs an application; the replay test has one of its own.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}
#endif

PELLMAR_FUZZ_TARGET(sealed_library)
{
    const QByteArrayView input = fuzz::bytes(data, size);
    if (input.isEmpty())
        return 0;
    const QByteArrayView rest = input.sliced(1);
    QByteArray file;
    if (input.front() & 1) {
        const auto sealed = vavi::VaviSealedBox::seal(rest, u"history", *vavi::VaviKey::fromBytes(keyBytes));
        if (!sealed)
            return 0;
        file = *sealed;
    } else {
        file = rest.toByteArray();
    }
    fuzz::place(QStringLiteral("history/History.sealed"), file);
    const auto library = store().load();
    if (library) {
        for (const vavi::VaviItem &item : library->items)
            static_cast<void>(item.toJson());
        static_cast<void>(library->encode());
    }
    return 0;
}
