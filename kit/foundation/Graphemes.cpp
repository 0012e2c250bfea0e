#include "kit/foundation/Graphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace kit {

namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

qsizetype graphemeCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Plain ASCII has one cluster per character, except that CR LF is one cluster.
    if (isAscii(text)) {
        qsizetype count = text.size();
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i] == u'\n' && text[i - 1] == u'\r')
                --count;
        }
        return count;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QStringView graphemePrefix(QStringView text, qsizetype count)
{
    if (count <= 0)
        return text.first(0);
    if (count >= text.size())
        return text;
    // The finder prepares the whole text it is given, so look at a window that grows only
    // when a long cluster needs it. A boundary strictly inside the window is the same as in
    // the whole text: whether a cluster ends at a position depends only on what precedes it
    // and the character at it.
    qsizetype window = count * 2 + 16;
    for (;;) {
        const bool whole = window >= text.size();
        const QStringView part = whole ? text : text.first(window);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part.data(), part.size());
        qsizetype end = 0;
        qsizetype taken = 0;
        while (taken < count) {
            const qsizetype next = finder.toNextBoundary();
            if (next == -1)
                break;
            end = next;
            ++taken;
        }
        if (whole || (taken == count && end < part.size()))
            return text.first(end);
        window *= 2;
    }
}

void forEachGrapheme(QStringView text, const std::function<void(QStringView)> &visit)
{
    if (text.isEmpty())
        return;
    if (isAscii(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            visit(text.sliced(i, length));
            i += length - 1;
        }
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        visit(text.sliced(start, end - start));
        start = end;
    }
}

QList<qsizetype> graphemeEnds(QStringView text, qsizetype count)
{
    QList<qsizetype> ends;
    if (count <= 0 || text.isEmpty())
        return ends;
    // The prefix ends on a boundary of the whole text, so its own boundaries are the text's.
    const QStringView part = graphemePrefix(text, count);
    ends.reserve(std::min(count, part.size()));
    forEachGrapheme(part, [&](QStringView character) {
        ends.append(character.data() - part.data() + character.size());
    });
    return ends;
}

QStringView graphemeUnitsPrefix(QStringView text, qsizetype units)
{
    if (units <= 0)
        return text.first(0);
    if (units >= text.size())
        return text;
    // Whether a cluster ends at `units` depends only on what precedes it and the character at
    // it, so the finder needs the text up to and including that character.
    const QStringView part = text.first(units + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part.data(), part.size());
    finder.setPosition(units);
    if (finder.isAtBoundary())
        return text.first(units);
    return text.first(std::max<qsizetype>(finder.toPreviousBoundary(), 0));
}

} // namespace kit
