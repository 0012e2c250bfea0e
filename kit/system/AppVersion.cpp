#include "kit/system/AppVersion.h"

#include "kit/foundation/AsciiCharacters.h"

#include <QStringList>

#include <algorithm>

namespace kit {

namespace {

// Compares the numbers position by position; a position past the end of one list counts as 0.
int compareNumbers(const QList<std::int64_t> &a, const QList<std::int64_t> &b)
{
    const qsizetype length = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const std::int64_t left = i < a.size() ? a[i] : 0;
        const std::int64_t right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

// Orders prerelease texts the way people read them: runs of digits by their value, every other
// character by its code, case-sensitive and the same in every locale, so "beta.2" comes before
// "beta.10".
int compareNumeric(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i].unicode()) && isAsciiDigit(b[j].unicode())) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && isAsciiDigit(a[i].unicode()))
                ++i;
            while (j < b.size() && isAsciiDigit(b[j].unicode()))
                ++j;
            // Compare values without converting, so runs longer than any integer still order.
            QStringView runA = a.sliced(startA, i - startA);
            QStringView runB = b.sliced(startB, j - startB);
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.sliced(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return order < 0 ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::optional<std::int64_t> parseComponent(QStringView piece)
{
    // An optional "+" and then decimal digits only: no spaces, no minus sign, nothing else.
    QStringView digits = piece;
    if (digits.startsWith(u'+'))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return isAsciiDigit(c.unicode()); }))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<AppVersion> AppVersion::parse(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'v') || rest.startsWith(u'V'))
        rest = rest.sliced(1);
    const qsizetype hyphen = rest.indexOf(u'-');
    const QStringView head = hyphen < 0 ? rest : rest.first(hyphen);
    if (head.isEmpty())
        return std::nullopt;

    AppVersion version;
    for (const QStringView piece : head.split(u'.')) {
        const std::optional<std::int64_t> number = parseComponent(piece);
        if (!number)
            return std::nullopt;
        version.numbers.append(*number);
    }
    if (hyphen >= 0 && hyphen + 1 < rest.size())
        version.prerelease = rest.sliced(hyphen + 1).toString();
    return version;
}

QString AppVersion::description() const
{
    QStringList parts;
    parts.reserve(numbers.size());
    for (const std::int64_t number : numbers)
        parts.append(QString::number(number));
    QString text = parts.join(u'.');
    if (prerelease)
        text += u'-' + *prerelease;
    return text;
}

bool operator==(const AppVersion &a, const AppVersion &b)
{
    return compareNumbers(a.numbers, b.numbers) == 0 && a.prerelease == b.prerelease;
}

bool operator<(const AppVersion &a, const AppVersion &b)
{
    if (const int order = compareNumbers(a.numbers, b.numbers); order != 0)
        return order < 0;
    if (!a.prerelease)
        return false;
    if (!b.prerelease)
        return true;
    return compareNumeric(*a.prerelease, *b.prerelease) < 0;
}

} // namespace kit
