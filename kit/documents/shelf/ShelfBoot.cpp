/*
 * Works out when the system started and which boot it is, from the kernel's files first and the
 * clock second, so a missing file still leaves a usable time.
 */
#include "kit/documents/shelf/ShelfBoot.h"

#include "kit/process/SmallFile.h"

#include <ctime>

using namespace Qt::StringLiterals;

namespace kit {

ShelfBoot ShelfBoot::current(Date now, const QString &procRoot)
{
    ShelfBoot boot{.time = now, .session = std::nullopt};
    // A boot id is one line of 37 bytes; /proc/stat has a few lines a processor.
    if (const auto id = smallFileBytes(procRoot + u"/sys/kernel/random/boot_id"_s, 256)) {
        const QString text = QString::fromUtf8(*id).trimmed();
        if (!text.isEmpty())
            boot.session = text;
    }
    if (const auto stat = smallFileBytes(procRoot + u"/stat"_s, 4 << 20)) {
        for (const QByteArray &line : stat->split('\n')) {
            if (!line.startsWith("btime "))
                continue;
            bool ok = false;
            const qlonglong seconds = line.mid(6).trimmed().toLongLong(&ok);
            // "btime 1700000000" gives 1700000000 seconds after its 6-character prefix; a value
            // that is malformed or not positive is passed over.
            if (ok && seconds > 0)
                return ShelfBoot{.time = Date::fromUnixSeconds(static_cast<double>(seconds)), .session = boot.session};
        }
    }
    // This clock also counts time spent suspended, so subtracting it from `now` reaches the actual
    // start. If it fails, `now` itself stays as the time.
    timespec sinceBoot{};
    if (::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) == 0)
        boot.time = now.adding(-(static_cast<double>(sinceBoot.tv_sec) + static_cast<double>(sinceBoot.tv_nsec) / 1e9));
    return boot;
}

} // namespace kit
