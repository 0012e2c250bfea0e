#include "kit/documents/shelf/ShelfBoot.h"

#include "kit/files/PrivateFile.h"

#include <ctime>

using namespace Qt::StringLiterals;

namespace kit {

ShelfBoot ShelfBoot::current(Date now, const QString &procRoot)
{
    ShelfBoot boot{.time = now, .session = std::nullopt};
    // Proc files report a size of 0; the reader goes on to their end all the same.
    if (const auto id = readPrivateFile(procRoot + u"/sys/kernel/random/boot_id"_s)) {
        const QString text = QString::fromUtf8(*id).trimmed();
        if (!text.isEmpty())
            boot.session = text;
    }
    if (const auto stat = readPrivateFile(procRoot + u"/stat"_s)) {
        for (const QByteArray &line : stat->split('\n')) {
            if (!line.startsWith("btime "))
                continue;
            bool ok = false;
            const qlonglong seconds = line.mid(6).trimmed().toLongLong(&ok);
            if (ok && seconds > 0)
                return ShelfBoot{.time = Date::fromUnixSeconds(static_cast<double>(seconds)), .session = boot.session};
        }
    }
    timespec sinceBoot{};
    if (::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) == 0)
        boot.time = now.adding(-(static_cast<double>(sinceBoot.tv_sec) + static_cast<double>(sinceBoot.tv_nsec) / 1e9));
    return boot;
}

} // namespace kit
