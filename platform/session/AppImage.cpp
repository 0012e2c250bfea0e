#include "platform/session/AppImage.h"

#include "kit/process/ChildProcess.h"
#include "kit/process/DevTool.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace platform::AppImage {

namespace {

// The most of unsquashfs's listing that is read: a line a file, about a hundred thousand files.
constexpr qsizetype listingCap = qsizetype{8} * 1024 * 1024;

template <typename T>
T readNumber(const QByteArray &header, qsizetype at, bool bigEndian)
{
    T value{};
    std::memcpy(&value, header.constData() + at, sizeof value);
    return bigEndian ? qFromBigEndian(value) : qFromLittleEndian(value);
}

} // namespace

std::optional<QString> runningImage(const QProcessEnvironment &environment)
{
    const QString image = environment.value(u"APPIMAGE"_s);
    if (image.isEmpty() || environment.value(u"APPDIR"_s).isEmpty())
        return std::nullopt;
    return image;
}

std::optional<qint64> payloadOffset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(64);
    if (header.size() < 52 || !header.startsWith("\x7f" "ELF"))
        return std::nullopt;
    const char elfClass = header[4];
    const bool bigEndian = header[5] == 2;
    quint64 tableOffset = 0;
    quint64 entrySize = 0;
    quint64 entries = 0;
    if (elfClass == 2 && header.size() >= 64) {
        tableOffset = readNumber<quint64>(header, 0x28, bigEndian);
        entrySize = readNumber<quint16>(header, 0x3A, bigEndian);
        entries = readNumber<quint16>(header, 0x3C, bigEndian);
    } else if (elfClass == 1) {
        tableOffset = readNumber<quint32>(header, 0x20, bigEndian);
        entrySize = readNumber<quint16>(header, 0x2E, bigEndian);
        entries = readNumber<quint16>(header, 0x30, bigEndian);
    } else {
        return std::nullopt;
    }
    // Sizes here are at most 2^64 / 2^16 / 2^16, so compare before adding to stay in range.
    const auto size = static_cast<quint64>(file.size());
    if (tableOffset > size || entrySize * entries > size - tableOffset)
        return std::nullopt;
    return static_cast<qint64>(tableOffset + entrySize * entries);
}

std::optional<QString> identifierOf(const QString &path, int timeoutMilliseconds)
{
    const std::optional<qint64> offset = payloadOffset(path);
    if (!offset)
        return std::nullopt;
    const std::optional<QString> tool = kit::DevTool::firstExecutable(
        {u"/usr/bin/unsquashfs"_s, u"/usr/local/bin/unsquashfs"_s, u"/bin/unsquashfs"_s, u"/usr/sbin/unsquashfs"_s});
    if (!tool)
        return std::nullopt;
    // An absolute path never begins with a dash, so it cannot read as an option.
    const std::expected<kit::ChildProcess::Result, kit::ProcessError> listing = kit::ChildProcess::run({
        .program = *tool,
        .arguments = {u"-o"_s, QString::number(*offset), u"-l"_s, u"-d"_s, u"image"_s, QFileInfo(path).absoluteFilePath()},
        .timeout = timeoutMilliseconds / 1000.0,
        .outputCap = listingCap,
    });
    // A listing cut short may lack the entry, or hide a second one: which application it is
    // cannot be told then.
    if (!listing || listing->timedOut || listing->signalled || listing->status != 0 || listing->trimmed)
        return std::nullopt;

    std::optional<QString> identifier;
    const QStringList lines = QString::fromUtf8(listing->output).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.startsWith(u"image/") || line.count(u'/') != 1 || !line.endsWith(u".desktop"))
            continue;
        if (identifier)
            return std::nullopt; // two entries: which application it is cannot be told
        identifier = line.sliced(6, line.size() - 6 - 8);
    }
    if (identifier && identifier->isEmpty())
        return std::nullopt;
    return identifier;
}

} // namespace platform::AppImage
