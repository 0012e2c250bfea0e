#include "app/panel/list/PanelMarks.h"

#include "core/analysis/search/VaviSearch.h"
#include "kit/foundation/Graphemes.h"

#include <QSet>

#include <algorithm>

namespace app::PanelMarks {

namespace {

// The folded text with, for each folded unit, the character of the original it came from.
// Each character is folded on its own, so a match always maps back onto whole characters
// even where folding changes the length ("ß" to "ss", "É" to "e").
struct FoldedText {
    QString text;
    QList<qsizetype> starts; // per folded unit: where its character starts in the original
    QList<qsizetype> ends;   // per folded unit: where its character ends in the original
};

FoldedText folded(QStringView text)
{
    FoldedText out;
    out.text.reserve(text.size());
    out.starts.reserve(text.size());
    out.ends.reserve(text.size());
    qsizetype at = 0;
    kit::forEachGrapheme(text, [&](QStringView character) {
        const qsizetype start = at;
        at += character.size();
        const bool ascii = character.size() == 1 && character.front().unicode() < 0x80;
        const QString piece = ascii ? QString(character.front().toLower()) : vavi::VaviSearch::fold(character);
        out.text += piece;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            out.starts.append(start);
            out.ends.append(at);
        }
    });
    return out;
}

} // namespace

QStringList searchMarks(QStringView query)
{
    QStringList marks;
    qsizetype i = 0;
    const qsizetype size = query.size();
    while (i < size) {
        while (i < size && query[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < size && !query[i].isSpace())
            ++i;
        const QStringView word = query.sliced(start, i - start);
        // Two ASCII characters are two characters; only other words need the cluster count.
        const bool ascii = std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (word.size() > 1 && (ascii || kit::graphemeCount(word) > 1))
            marks.append(word.toString());
    }
    return marks;
}

QStringList needles(const QStringList &marks)
{
    // A long query repeats itself; each folded mark is looked for once.
    QStringList out;
    QSet<QString> seen;
    for (const QString &mark : marks) {
        QString needle = vavi::VaviSearch::fold(mark);
        if (needle.isEmpty() || seen.contains(needle))
            continue;
        seen.insert(needle);
        out.append(std::move(needle));
    }
    return out;
}

QList<Range> markRanges(QStringView text, const QStringList &marks)
{
    return neededRanges(text, needles(marks));
}

QList<Range> neededRanges(QStringView text, const QStringList &needles)
{
    QList<Range> ranges;
    if (needles.isEmpty() || text.isEmpty())
        return ranges;
    const FoldedText haystack = folded(text);
    for (const QString &needle : needles) {
        if (needle.size() > haystack.text.size())
            continue;
        qsizetype from = 0;
        for (;;) {
            const qsizetype found = haystack.text.indexOf(needle, from);
            if (found < 0)
                break;
            const qsizetype last = found + needle.size() - 1;
            const qsizetype start = haystack.starts[found];
            ranges.append({start, haystack.ends[last] - start});
            from = found + needle.size();
        }
    }
    return ranges;
}

} // namespace app::PanelMarks
