/*
 * Classifies the processor from text that the system keeps under /proc and /sys. current joins the
 * steps once: brandText finds the text, uname tells whether the machine is arm64, and detect turns
 * both into a kind, with a generation and tier for the m family. modelIdentifier is a lookup of
 * its own that shares only the file search with brandText.
 */
#include "kit/widgets/sensors/MacChip.h"

#include "kit/process/SmallFile.h"

#include <QRegularExpression>
#include <QSet>

#include <sys/utsname.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString withSlash(const QString &root)
{
    return root.endsWith(u'/') ? root : root + u'/';
}

// The text of the first of these files that holds one, up to a NUL (device-tree values end
// with one).
std::optional<QString> firstFileText(const QString &root, std::initializer_list<QString> paths)
{
    for (const QString &path : paths) {
        if (const std::optional<QByteArray> bytes = smallFileBytes(withSlash(root) + path)) {
            const qsizetype end = bytes->indexOf('\0');
            const QString text = QString::fromUtf8(end < 0 ? *bytes : bytes->left(end)).trimmed();
            // A file that is blank after trimming does not end the search; the next path is tried.
            if (!text.isEmpty())
                return text;
        }
    }
    return std::nullopt;
}

} // namespace

MacChip MacChip::detect(QStringView brand, bool isArm64)
{
    // The answer when no pattern below fits: the architecture alone decides, so an empty brand
    // gives otherAppleSilicon on arm64 and unknown elsewhere.
    const MacChip fallback = of(isArm64 ? Kind::otherAppleSilicon : Kind::unknown);
    const QString lower = brand.toString().toLower();
    // This test must precede the search for an m and a number, because "Intel Core m3" would
    // otherwise be taken for generation 3 of the m family.
    if (lower.contains(u"intel"))
        return of(Kind::intel);
    if (lower.contains(u"a18 pro"))
        return of(Kind::a18Pro);
    // The word boundaries keep the "m64" in "arm64" from matching, while "apple m1 max" gives 1.
    static const QRegularExpression generationPattern(uR"(\bm(\d+)\b)"_s);
    const QRegularExpressionMatch match = generationPattern.match(lower);
    if (!match.hasMatch())
        return fallback;
    bool ok = false;
    const int generation = match.capturedView(1).toInt(&ok);
    // Zero and numbers too large for an int fall back, which keeps the generation of an m chip at
    // least 1.
    if (!ok || generation <= 0)
        return fallback;
    const QStringList list = lower.split(u' ', Qt::SkipEmptyParts);
    // The tier must be a whole word between spaces: "Apple M3 Pro" gives m(3, pro), and "Apple M3"
    // stays base.
    const QSet<QString> words(list.cbegin(), list.cend());
    Tier tier = Tier::base;
    if (words.contains(u"ultra"_s))
        tier = Tier::ultra;
    else if (words.contains(u"max"_s))
        tier = Tier::max;
    else if (words.contains(u"pro"_s))
        tier = Tier::pro;
    return m(generation, tier);
}

QString MacChip::brandText(const QString &root)
{
    // A machine with hundreds of cores repeats its block per core; a few megabytes hold them.
    if (const std::optional<QByteArray> cpuinfo = smallFileBytes(withSlash(root) + u"proc/cpuinfo"_s, 8 << 20)) {
        for (const QByteArray &line : cpuinfo->split('\n')) {
            // Only the first colon splits the line, so a value may contain colons itself. The key
            // is trimmed because cpuinfo pads it with a tab.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed() == "model name")
                return QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
    }
    return firstFileText(root, {u"proc/device-tree/model"_s, u"sys/firmware/devicetree/base/model"_s})
        .value_or(QString());
}

const MacChip &MacChip::current()
{
    // A function-local static is initialised once, and other threads asking meanwhile wait.
    static const MacChip chip = [] {
        utsname name{};
        // The machine field is looked at only after uname succeeds; a failure counts as not arm64.
        const bool isArm64 = ::uname(&name) == 0 && QByteArrayView(name.machine) == "aarch64";
        return detect(brandText(u"/"_s), isArm64);
    }();
    return chip;
}

std::optional<QString> MacChip::modelIdentifier(const QString &root)
{
    return firstFileText(root, {u"sys/class/dmi/id/product_name"_s, u"proc/device-tree/model"_s,
                                u"sys/firmware/devicetree/base/model"_s});
}

QString MacChip::text() const
{
    if (kind == Kind::m)
        return u"m(%1, %2)"_s.arg(generation).arg(enumName(tier));
    return enumName(kind);
}

} // namespace kit
