/*
 * Reads how much room a mounted file system has and finds the label of the device mounted at "/".
 * The label takes two steps: the mount table gives the device number of the root, then the links
 * in the label folder are followed until one leads to a block device with that number. Both the
 * table and the link names carry escaped bytes, each in its own notation, and are decoded before
 * use.
 */
#include "kit/widgets/monitors/VolumeSpace.h"

#include "kit/process/ProcFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace kit {

namespace {

qint64 saturatedBytes(unsigned long long blocks, unsigned long long size)
{
    unsigned long long bytes = 0;
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    // Two limits matter: the product may not fit 64 unsigned bits, or it may fit there and still
    // exceed the signed result.
    if (__builtin_mul_overflow(blocks, size, &bytes) || bytes > largest)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(bytes);
}

// A mountinfo field with the kernel's escapes ("\040" for a space) undone.
QString mountInfoField(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A first digit up to 3 keeps the value within one byte, as octal 377 is 255. For "\040"
        // the code is 32, and the skip of 3 plus the loop's own step passes all four characters. A
        // sequence that is not octal is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bool ok = false;
            const int code = QByteArray(field.sliced(i + 1, 3).data(), 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

} // namespace

VolumeSpace VolumeSpace::fromBlocks(unsigned long long availableBlocks, unsigned long long totalBlocks,
                                    unsigned long long fragmentSize)
{
    return {.available = saturatedBytes(availableBlocks, fragmentSize), .total = saturatedBytes(totalBlocks, fragmentSize)};
}

std::optional<VolumeSpace> VolumeSpace::read(const QString &path)
{
    struct statvfs figures {};
    if (::statvfs(QFile::encodeName(path).constData(), &figures) != 0)
        return std::nullopt;
    // `f_bavail` leaves out the blocks reserved for the superuser, and the block counts are in
    // units of `f_frsize`, not `f_bsize`.
    return fromBlocks(figures.f_bavail, figures.f_blocks, figures.f_frsize);
}

std::optional<MountLine> rootMountLine(const QString &mountInfo)
{
    // Through the one bounded reader, as every reader of the mount table: never a fifo, never cut.
    const std::optional<QByteArray> table = readMountTable(mountInfo);
    if (!table)
        return std::nullopt;
    std::optional<MountLine> root;
    for (const QByteArray &line : table->split('\n')) {
        // id parent major:minor root mountpoint options …
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // The mount point is the fifth field; this also drops the empty piece after the final
        // newline.
        if (fields.size() < 5)
            continue;
        // The last mount over "/" is the one that shows.
        if (mountInfoField(fields[4]) == QLatin1String("/"))
            root = MountLine{.device = QString::fromLatin1(fields[2]), .mountPoint = QStringLiteral("/")};
    }
    return root;
}

QString udevUnescaped(const QString &name)
{
    // The escapes stand for bytes of UTF-8 text, so they are undone on the bytes.
    const QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            // Two hex digits make one byte: "\x2f" is 47, a slash. A letter outside ASCII arrives
            // as several escapes, so decoding to text waits until all bytes are collected.
            const int code = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    return QString::fromUtf8(out);
}

std::optional<QString> rootVolumeLabel(const QString &mountInfo, const QString &byLabelFolder)
{
    const std::optional<MountLine> root = rootMountLine(mountInfo);
    if (!root)
        return std::nullopt;
    const QStringList numbers = root->device.split(u':');
    if (numbers.size() != 2)
        return std::nullopt;
    bool majorOk = false;
    bool minorOk = false;
    // "8:2" becomes major 8, minor 2. The flags are set while the arguments are evaluated, so the
    // number counts only after the check below.
    const dev_t device = makedev(numbers[0].toUInt(&majorOk), numbers[1].toUInt(&minorOk));
    if (!majorOk || !minorOk)
        return std::nullopt;
    const QDir folder(byLabelFolder);
    // `QDir::System` is needed because the links lead to device nodes, which a plain listing
    // leaves out. Sorting by name settles which label wins if two links match.
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat target {};
        // `stat` follows the link to the node. `st_rdev` is the number of the device the node
        // stands for, while `st_dev` would be that of the file system holding the node.
        if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &target) == 0 && S_ISBLK(target.st_mode)
            && target.st_rdev == device)
            return udevUnescaped(name);
    }
    return std::nullopt;
}

} // namespace kit
