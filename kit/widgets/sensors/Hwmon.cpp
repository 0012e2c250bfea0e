/*
 * Turns the hwmon folders into Chip values and reads single attributes from them. chips picks the
 * numbered folders and readChip fills one Chip from each folder's file names, reading only the
 * chip's name and the labels. The measured values are read later, by celsius and number, at each
 * call. A file that gives no usable content ends as nullopt, so callers choose their own fallback.
 */
#include "kit/widgets/sensors/Hwmon.h"

#include "kit/process/SmallFile.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit::Hwmon {

namespace {

// The number in a name like "hwmon12" or "temp3_input", or nothing.
std::optional<int> numberIn(const QRegularExpression &pattern, const QString &name)
{
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits too many for an int make toInt fail, so such a name counts as having no number.
    const int value = match.capturedView(1).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> text(const QString &path)
{
    // Labels and names are short; anything longer is not one.
    const std::optional<QByteArray> bytes = smallFileBytes(path, 256);
    if (!bytes)
        return std::nullopt;
    const QString value = QString::fromUtf8(bytes->trimmed());
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

Chip readChip(const QString &path)
{
    static const QRegularExpression tempPattern(u"^temp(\\d+)_input$"_s);
    static const QRegularExpression fanPattern(u"^fan(\\d+)_input$"_s);
    // A chip without a usable name file takes its folder's name, such as "hwmon3".
    Chip chip{path, text(path + u"/name"_s).value_or(QDir(path).dirName()), {}, {}};
    const QStringList files = QDir(path).entryList(QDir::Files | QDir::System | QDir::Readable);
    for (const QString &file : files) {
        if (const std::optional<int> index = numberIn(tempPattern, file)) {
            const QString base = path + u"/temp"_s + QString::number(*index);
            chip.temperatures.append({*index, text(base + u"_label"_s), path + u'/' + file});
        } else if (const std::optional<int> fan = numberIn(fanPattern, file)) {
            chip.fans.append(*fan);
        }
    }
    // The directory listing is in name order, where "temp10_input" precedes "temp2_input"; sorting
    // by index puts 2 before 10.
    std::ranges::sort(chip.temperatures, {}, &Temperature::index);
    std::ranges::sort(chip.fans);
    return chip;
}

} // namespace

QString classFolder(const QString &root)
{
    // Both "/data" and "/data/" give "/data/sys/class/hwmon", and an empty root gives the same
    // path as "/".
    return (root.endsWith(u'/') ? root : root + u'/') + u"sys/class/hwmon"_s;
}

QList<Chip> chips(const QString &root)
{
    static const QRegularExpression folderPattern(u"^hwmon(\\d+)$"_s);
    const QString classPath = classFolder(root);
    QList<std::pair<int, QString>> folders;
    for (const QString &entry : QDir(classPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (const std::optional<int> number = numberIn(folderPattern, entry))
            folders.append({*number, entry});
    }
    // Pairs compare by number first, so hwmon2 comes before hwmon10. Code that keeps the first
    // match among the chips depends on this order.
    std::ranges::sort(folders);
    QList<Chip> result;
    for (const auto &[number, entry] : folders) {
        const QString path = classPath + u'/' + entry;
        if (QDir(path).exists())
            result.append(readChip(path));
    }
    return result;
}

std::optional<double> celsius(const QString &inputPath)
{
    const std::optional<qint64> millidegrees = smallFileInteger(inputPath);
    if (!millidegrees)
        return std::nullopt;
    // 45500 becomes 45.5.
    return static_cast<double>(*millidegrees) / 1000.0;
}

std::optional<double> number(const Chip &chip, const QString &attribute)
{
    const std::optional<qint64> value = smallFileInteger(chip.path + u'/' + attribute);
    if (!value)
        return std::nullopt;
    return static_cast<double>(*value);
}

} // namespace kit::Hwmon
