#include "core/analysis/transforms/TextTransforms.h"

#include "core/analysis/text/CaseMapping.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"
#include "kit/foundation/TextSpaces.h"

#include <QStringList>

#include <unicode/uchar.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Cuts at each character that is a lone line feed. A carriage return and a line feed form one
// character, which is not a line feed, so CR LF text stays one line here. Empty pieces stay.
QList<QStringView> linesAtLineFeeds(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
            lines.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    lines.append(text.sliced(start));
    return lines;
}

template <typename Pieces>
QString joined(const Pieces &pieces, QStringView separator)
{
    QString out;
    qsizetype size = 0;
    for (const auto &piece : pieces)
        size += piece.size() + separator.size();
    out.reserve(size);
    bool first = true;
    for (const auto &piece : pieces) {
        if (!first)
            out.append(separator);
        out.append(piece);
        first = false;
    }
    return out;
}

char32_t codePointAt(QStringView text, qsizetype i, qsizetype *length)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *length = 1;
    return c.unicode();
}

bool isLetterOrNumber(char32_t c)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool continuesWord(char32_t c)
{
    if (c == U'\'' || c == U'\u2019')
        return true;
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0;
}

// Whether the text between two words ends a phrase, so the next word is capitalised even when
// it is a minor word. A CR LF pair is one character, and not one of the phrase ends.
bool endsPhrase(QStringView between)
{
    for (qsizetype i = 0; i < between.size(); ++i) {
        const char16_t c = between[i].unicode();
        if (c == u'\r' && i + 1 < between.size() && between[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (c == u'.' || c == u'!' || c == u'?' || c == u':' || c == u'\u2014' || c == u'\u2013' || c == u'\n'
            || c == u'\r')
            return true;
    }
    return false;
}

QString capitalised(const QString &lower)
{
    const QStringView first = kit::graphemePrefix(lower, 1);
    return upperCased(first) + QStringView(lower).sliced(first.size());
}

bool isBlankOnly(char16_t c)
{
    return c == u' ';
}

} // namespace

const QSet<QString> &minorWords()
{
    static const QSet<QString> words{u"a"_s,   u"an"_s, u"the"_s, u"and"_s, u"but"_s, u"or"_s,
                                     u"nor"_s, u"for"_s, u"at"_s, u"by"_s,  u"in"_s,  u"of"_s,
                                     u"on"_s,  u"to"_s, u"up"_s,  u"as"_s,  u"via"_s, u"vs"_s};
    return words;
}

QString titleCased(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype copiedUpTo = 0; // end of the previous word, or 0
    bool firstWord = true;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 0;
        if (!isLetterOrNumber(codePointAt(text, i, &length))) {
            i += length;
            continue;
        }
        const qsizetype start = i;
        i += length;
        while (i < text.size() && continuesWord(codePointAt(text, i, &length)))
            i += length;

        const QStringView between = text.sliced(copiedUpTo, start - copiedUpTo);
        out.append(between);
        const QString word = lowerCased(text.sliced(start, i - start));
        if (firstWord || endsPhrase(between) || !minorWords().contains(word))
            out.append(capitalised(word));
        else
            out.append(word);
        firstWord = false;
        copiedUpTo = i;
    }
    if (firstWord)
        return text.toString();
    out.append(text.sliced(copiedUpTo));
    return out;
}

QString sentenceCased(QStringView text)
{
    const QString lower = lowerCased(text);
    QString out;
    out.reserve(lower.size());
    bool capitaliseNext = true;
    kit::forEachGrapheme(lower, [&](QStringView character) {
        qsizetype length = 0;
        const char32_t first = codePointAt(character, 0, &length);
        if (capitaliseNext && u_isUAlphabetic(static_cast<UChar32>(first))) {
            out.append(upperCased(character));
            capitaliseNext = false;
        } else {
            out.append(character);
        }
        const char16_t only = character.size() == 1 ? character[0].unicode() : u'\0';
        if (only == u'.' || only == u'!' || only == u'?' || kit::isNewline(character[0].unicode()))
            capitaliseNext = true;
    });
    return out;
}

QString trimmedSpaces(QStringView text)
{
    QStringList lines;
    for (const QStringView line : linesAtLineFeeds(text)) {
        const QStringView trimmed = kit::trimmedWhiteSpace(line);
        QString collapsed;
        collapsed.reserve(trimmed.size());
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            if (isBlankOnly(trimmed[i].unicode()) && i > 0 && isBlankOnly(trimmed[i - 1].unicode()))
                continue;
            collapsed.append(trimmed[i]);
        }
        lines.append(collapsed);
    }
    return kit::trimmedWhiteSpaceAndNewlines(joined(lines, u"\n")).toString();
}

QString withoutLineBreaks(QStringView text)
{
    QList<QStringView> pieces;
    for (const QStringView piece : kit::splitLines(text, kit::EmptyPieces::drop)) {
        const QStringView trimmed = kit::trimmedWhiteSpace(piece);
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return joined(pieces, u" ");
}

QString sortedLines(QStringView text, const QLocale &locale)
{
    const QList<QStringView> lines = linesAtLineFeeds(text);
    // Numbers by value and case ignored in every locale: Qt's collator drops both in the C locale.
    const kit::StandardOrder collator(kit::icuLocale(locale));
    // Sort keys once per line rather than comparing texts on every step of the sort.
    std::vector<QByteArray> keys;
    keys.reserve(static_cast<size_t>(lines.size()));
    for (const QStringView line : lines)
        keys.push_back(collator.sortKey(line));
    std::vector<qsizetype> order(static_cast<size_t>(lines.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    });
    QList<QStringView> sorted;
    sorted.reserve(lines.size());
    for (const qsizetype index : order)
        sorted.append(lines[index]);
    return joined(sorted, u"\n");
}

QString withoutDuplicateLines(QStringView text)
{
    QSet<QString> seen;
    QList<QStringView> kept;
    for (const QStringView line : linesAtLineFeeds(text)) {
        // Canonically equivalent lines are the same line, however they were composed.
        QString key = line.toString().normalized(QString::NormalizationForm_C);
        if (seen.contains(key))
            continue;
        seen.insert(std::move(key));
        kept.append(line);
    }
    return joined(kept, u"\n");
}

QString straightenedQuotes(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: c = u'"'; break;
        case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: c = u'\''; break;
        default: break;
        }
    }
    return out;
}

} // namespace vavi
