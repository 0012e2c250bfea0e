/*
 * Turns loose colour texts into one normal form and keeps the recent list in it. The constructor,
 * `replace` and `fromJson` reach `normalize` through `normalizedList`, which also drops repeats
 * and caps the count, while `add` calls it directly and restores both rules itself. Because each
 * of these paths ends in the same form, colours can be compared as plain strings.
 */
#include "kit/documents/colours/SharedColors.h"

#include "kit/documents/common/LenientList.h"
#include "kit/foundation/TextSpaces.h"


using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The hexadecimal digit's upper-case form, fullwidth kept fullwidth; nothing for any other
// character.
std::optional<char16_t> upperHexDigit(char16_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'\uFF10' && c <= u'\uFF19')
        || (c >= u'\uFF21' && c <= u'\uFF26'))
        return c;
    if (c >= u'a' && c <= u'f')
        return static_cast<char16_t>(c - u'a' + u'A');
    if (c >= u'\uFF41' && c <= u'\uFF46')
        return static_cast<char16_t>(c - u'\uFF41' + u'\uFF21');
    return std::nullopt;
}

QList<QStringView> commaPieces(QStringView text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

} // namespace

SharedColors::SharedColors(const QStringList &recent) : m_recent(normalizedList(recent)) {}

std::optional<QString> SharedColors::normalize(QStringView text)
{
    QStringView digits = trimmedWhiteSpace(text);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    // Counted in UTF-16 units, of which a fullwidth digit takes one. Only one "#" was removed, so
    // "##12345" has the right length here and fails at the digit test below.
    if (digits.size() != 6)
        return std::nullopt;
    QString colour(u"#"_s);
    colour.reserve(7);
    for (const QChar c : digits) {
        const std::optional<char16_t> digit = upperHexDigit(c.unicode());
        if (!digit)
            return std::nullopt;
        colour.append(QChar(*digit));
    }
    return colour;
}

QStringList SharedColors::normalizedList(const QList<QStringView> &texts)
{
    QStringList colours;
    for (const QStringView text : texts) {
        // The limit counts colours kept, so invalid or repeated texts before a good one do not use
        // up a place.
        if (colours.size() >= maxCount)
            break;
        const std::optional<QString> colour = normalize(text);
        if (colour && !colours.contains(*colour))
            colours.append(*colour);
    }
    return colours;
}

QStringList SharedColors::normalizedList(const QStringList &texts)
{
    return normalizedList(QList<QStringView>(texts.begin(), texts.end()));
}

QString SharedColors::asciiHex(QStringView colour)
{
    QString ascii;
    ascii.reserve(colour.size());
    for (const QChar c : colour) {
        const char16_t unit = c.unicode();
        // U+FF13 becomes "3" here. Fullwidth lower-case letters pass through unchanged, so the
        // input should come from `normalize`.
        if (unit >= u'\uFF10' && unit <= u'\uFF19')
            ascii.append(QChar(unit - u'\uFF10' + u'0'));
        else if (unit >= u'\uFF21' && unit <= u'\uFF26')
            ascii.append(QChar(unit - u'\uFF21' + u'A'));
        else
            ascii.append(c);
    }
    return ascii;
}

void SharedColors::add(QStringView text)
{
    const std::optional<QString> colour = normalize(text);
    if (!colour)
        return;
    // Removed first, so a colour already listed moves: adding C to A, B, C gives C, A, B, and a
    // full list then loses nothing.
    m_recent.removeAll(*colour);
    m_recent.prepend(*colour);
    if (m_recent.size() > maxCount)
        m_recent.resize(maxCount);
}

void SharedColors::replace(const QStringList &texts)
{
    m_recent = normalizedList(texts);
}

void SharedColors::clear()
{
    m_recent.clear();
}

json::Result<SharedColors> SharedColors::fromJson(const QJsonObject &object)
{
    SharedColors colours;
    // A version that cannot be read counts as the current one; one that can is kept and written
    // back by `toJson`.
    colours.version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion);
    const QJsonValue recent = object.value("recent"_L1);
    if (recent.isString()) {
        // Held in a variable because the comma pieces are views into it and must not outlive it.
        const QString text = recent.toString();
        colours.m_recent = normalizedList(commaPieces(text));
    } else {
        colours.m_recent = normalizedList(LenientList::read(recent, [](const QJsonValue &element) {
            return element.isString() ? std::optional<QString>(element.toString()) : std::nullopt;
        }));
    }
    return colours;
}

QJsonObject SharedColors::toJson() const
{
    return QJsonObject{{"version"_L1, version}, {"recent"_L1, QJsonArray::fromStringList(m_recent)}};
}

} // namespace kit
