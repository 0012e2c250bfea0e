// libFuzzer target for the import of pins from the older programs: their widget list (the
// first part of the input) and a pins file in their folder (the second part), merged as the
// first start does, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/documents/pins/ClipboardPinsImport.h"
#include "kit/documents/pins/PinPictures.h"

PELLMAR_FUZZ_TARGET(pins_import)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 2);
    const QString corvel = fuzz::scratch() + QStringLiteral("/corvel");
    fuzz::place(QStringLiteral("corvel/Pins.json"), input[1]);
    const kit::PinPictures pictures(kit::SharedFolder{.base = fuzz::scratch() + QStringLiteral("/shared"), .namespaceName = std::nullopt});
    const kit::Date now{800'000'000};
    static_cast<void>(kit::ClipboardPinsImport::migrate(input[0], corvel, pictures, now));
    return 0;
}
