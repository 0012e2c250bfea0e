// libFuzzer target for the desktop-entry reader: any file in an applications folder must be
// indexed or skipped, without a crash or a hang.
#include "FuzzInput.h"

#include "platform/desktop/DesktopEntryIndex.h"

PELLMAR_FUZZ_TARGET(desktop_entries)
{
    fuzz::place(QStringLiteral("applications/org.example.Fuzz.desktop"), fuzz::bytes(data, size));
    const QStringList folders{fuzz::scratch() + QStringLiteral("/applications")};
    for (const QLocale &locale : {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Austria)}) {
        const platform::DesktopEntryIndex index = platform::DesktopEntryIndex::scan(folders, locale);
        fuzz::require(index.size() <= 1);
        for (const platform::DesktopEntryIndex::Entry &entry : index.entries())
            static_cast<void>(index.byWindowClass(entry.windowClass, entry.windowClass));
        static_cast<void>(platform::DesktopEntryIndex::find(QStringLiteral("org.example.Fuzz"), folders, locale));
    }
    return 0;
}
