/*
 * Turns LRC text into a sorted list of timed lines in one pass. Each line is cut at a break, its
 * leading bracket tags are read, and the words left over are attached to every stamp kept. The
 * offset lives outside the loop and so carries over to later lines. Stamps and offsets share one
 * strict number reader, which turns away half-numeric text.
 */
#include "kit/widgets/media/lyrics/LyricsParser.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit::PellmarLyrics::Parser {

namespace {

// A decimal number as a whole text: an optional sign, digits with an optional fraction, an
// optional exponent, and nothing else, not even a blank around it.
std::optional<double> lyricsStrictNumber(QStringView text)
{
    static const QRegularExpression number(uR"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"_s);
    if (text.isEmpty() || !number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The pattern also lets through numbers too large for a double, such as "1e999", which end
    // here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool lyricsIsNewline(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case u'\v': case u'\f': case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QStringView lyricsTrimBlanksAndTabs(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

} // namespace

std::optional<double> time(QStringView stamp)
{
    const QList<QStringView> pieces = stamp.split(u':');
    if (pieces.size() < 2 || pieces.size() > 3)
        return std::nullopt;
    const QStringView minutesText = pieces[0];
    // Checked apart from the strict reader, which would also take "-1", "1.5" or "1e3" as minutes.
    if (minutesText.isEmpty() || !std::all_of(minutesText.begin(), minutesText.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return std::nullopt;
    const auto minutes = lyricsStrictNumber(minutesText);
    const auto seconds = lyricsStrictNumber(pieces[1]);
    if (!minutes || !seconds)
        return std::nullopt;
    // Seconds have no upper bound of 60: "1:75" gives 1 * 60 + 75 = 135.
    double value = *minutes * 60 + *seconds;
    if (pieces.size() == 3) {
        // The digits after the second colon are a decimal fraction: "01:23:45" becomes 83 + 0.45 =
        // 83.45. A sign there fails, as "0.-5" is no number.
        const auto fraction = lyricsStrictNumber(QString(u"0."_s + pieces[2].toString()));
        if (!fraction)
            return std::nullopt;
        value += *fraction;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QList<Line> parse(QStringView text)
{
    static const QRegularExpression wordTiming(uR"(<\d+:\d+(?:[.:]\d+)?>)"_s);
    QList<Line> lines;
    double offset = 0;
    qsizetype start = 0;
    // The last line ends at the text's size and moves start one past it, which ends the loop; an
    // empty text takes one harmless turn.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !lyricsIsNewline(text[end]))
            ++end;
        QStringView rest = text.sliced(start, end - start);
        // A carriage return and line feed pair is one break.
        start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);

        while (!rest.isEmpty() && (rest.front() == u' ' || rest.front() == QChar(0xFEFF)))
            rest = rest.sliced(1);
        QList<double> stamps;
        // Tags count only while they follow each other directly, so a bracket after the first
        // word, or after a blank, stays in the words.
        while (rest.startsWith(u'[')) {
            const qsizetype close = rest.indexOf(u']', 1);
            if (close < 0)
                break;
            const QStringView inner = rest.sliced(1, close - 1);
            rest = rest.sliced(close + 1);
            if (const auto at = time(inner)) {
                // With an offset of +250, a stamp of 10 s becomes 9.75 s; one that would fall
                // below zero is held at 0.
                if (stamps.size() < mostStampsPerLine)
                    stamps.append(std::max(0.0, *at - offset));
            } else if (inner.size() >= 7 && inner.first(7).compare(u"offset:"_s, Qt::CaseInsensitive) == 0) {
                if (const auto milliseconds = lyricsStrictNumber(lyricsTrimBlanksAndTabs(inner.sliced(7))))
                    offset = *milliseconds / 1000;
            }
        }
        if (stamps.isEmpty())
            continue;
        QString words = rest.toString();
        // Most lines have no word timing, and the pattern is the costly part of a long text.
        if (words.contains(u'<'))
            words.remove(wordTiming);
        const QString cleanWords = lyricsTrimBlanksAndTabs(words).toString();
        for (const double stamp : std::as_const(stamps))
            lines.append(Line{stamp, cleanWords});
    }
    // A line with several stamps puts late times early in the list, and currentLineIndex needs
    // them ascending for its binary search.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.time < b.time; });
    return lines;
}

} // namespace kit::PellmarLyrics::Parser
