#include "kit/widgets/system/MacAbout.h"

#include "kit/json/Json.h"
#include "kit/process/SmallFile.h"
#include "kit/widgets/dev/ContainerListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// /proc/cpuinfo lists every core; on a large machine it runs to a few hundred kilobytes.
constexpr qsizetype kAboutCpuinfoLimit = qsizetype{4} * 1024 * 1024;

// The firmware's chassis kinds of portable computers: portable, laptop, notebook, sub-notebook,
// tablet and convertible.
constexpr std::array<qint64, 6> kAboutPortableChassis{8, 9, 10, 14, 31, 32};

// A firmware or kernel text: up to its first zero byte (the device tree ends its texts with
// one), white space trimmed; nothing when that leaves nothing.
std::optional<QString> aboutFileText(const QString &path)
{
    std::optional<QByteArray> bytes = smallFileBytes(path);
    if (!bytes)
        return std::nullopt;
    const qsizetype zero = bytes->indexOf('\0');
    if (zero >= 0)
        bytes->truncate(zero);
    const QString text = QString::fromUtf8(*bytes).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The machine's name from its firmware: the product prefixed by its maker (unless the product
// already starts with it), else the device tree's model on boards without one.
std::optional<QString> firmwareModel(const QString &root)
{
    const std::optional<QString> product = aboutFileText(root + u"/sys/class/dmi/id/product_name"_s);
    if (product) {
        const std::optional<QString> vendor = aboutFileText(root + u"/sys/class/dmi/id/sys_vendor"_s);
        if (vendor && !product->startsWith(*vendor, Qt::CaseInsensitive))
            return *vendor + u' ' + *product;
        return product;
    }
    return aboutFileText(root + u"/proc/device-tree/model"_s);
}

std::optional<QString> processorName(const QString &root)
{
    const std::optional<QByteArray> bytes = smallFileBytes(root + u"/proc/cpuinfo"_s, kAboutCpuinfoLimit);
    if (!bytes)
        return std::nullopt;
    for (const QByteArray &line : bytes->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "model name")
            continue;
        const QString name = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return std::nullopt;
}

// PRETTY_NAME of an os-release file, its shell quoting undone.
std::optional<QString> prettySystemName(const QByteArray &bytes)
{
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("PRETTY_NAME="))
            continue;
        QByteArray value = line.mid(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            const bool escapes = value.front() == '"';
            value = value.mid(1, value.size() - 2);
            if (escapes) {
                QByteArray plain;
                for (qsizetype i = 0; i < value.size(); ++i) {
                    if (value[i] == '\\' && i + 1 < value.size())
                        ++i;
                    plain.append(value[i]);
                }
                value = plain;
            }
        }
        const QString name = QString::fromUtf8(value).trimmed();
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    return std::nullopt;
}

QString systemName(const QString &root)
{
    // /etc/os-release is usually a link into /usr/lib, which the reader does not follow; the
    // file it points to is the second place to look anyway.
    for (const QString &path : QStringList{root + u"/etc/os-release"_s, root + u"/usr/lib/os-release"_s}) {
        if (const std::optional<QByteArray> bytes = smallFileBytes(path, 65536))
            if (const std::optional<QString> name = prettySystemName(*bytes))
                return *name;
    }
    return u"Linux"_s;
}

} // namespace

MacAbout MacAbout::current()
{
    return read(u""_s);
}

MacAbout MacAbout::read(const QString &root)
{
    MacAbout about;
    about.system = systemName(root);
    if (const std::optional<QString> model = firmwareModel(root))
        about.model = *model;
    about.chip = processorName(root);
    const std::optional<qint64> chassis = smallFileInteger(root + u"/sys/class/dmi/id/chassis_type"_s);
    about.isPortable = chassis && std::ranges::find(kAboutPortableChassis, *chassis) != kAboutPortableChassis.end();
    return about;
}

std::pair<std::optional<QString>, std::optional<QString>> MacAbout::parse(QByteArrayView bytes)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(bytes);
    if (!document.isObject())
        return {};
    const QJsonValue hardware = document.object().value(u"SPHardwareDataType"_s);
    if (!hardware.isArray() || hardware.toArray().isEmpty())
        return {};
    const QJsonArray entries = hardware.toArray();
    if (!std::ranges::all_of(entries, [](const QJsonValue &entry) { return entry.isObject(); }))
        return {};
    const QJsonObject first = entries.first().toObject();
    const auto text = [&first](const QString &key) -> std::optional<QString> {
        const QJsonValue value = first.value(key);
        if (!value.isString())
            return std::nullopt;
        const QString raw = value.toString();
        QString trimmed = ContainerListing::trimmedOfBlanks(raw).toString();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed;
    };
    std::optional<QString> chip = text(u"chip_type"_s);
    if (!chip)
        chip = text(u"cpu_type"_s);
    return {text(u"machine_name"_s), chip};
}

QString MacAbout::symbol() const
{
    return isPortable ? u"laptopcomputer"_s : symbol(model);
}

QString MacAbout::symbol(QStringView model)
{
    const QString lower = model.toString().toLower();
    if (lower.contains(u"macbook"))
        return u"laptopcomputer"_s;
    if (lower.contains(u"mac mini"))
        return u"macmini"_s;
    if (lower.contains(u"mac studio"))
        return u"macstudio"_s;
    if (lower.contains(u"mac pro"))
        return u"macpro.gen3"_s;
    return u"desktopcomputer"_s;
}

QString MacAbout::systemText(int major, int minor, int patch)
{
    QString text = u"macOS "_s + QString::number(major) + u'.' + QString::number(minor);
    if (patch > 0)
        text += u'.' + QString::number(patch);
    return text;
}

} // namespace kit
