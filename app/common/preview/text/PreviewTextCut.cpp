#include "app/common/preview/text/PreviewTextCut.h"

#include "kit/foundation/Graphemes.h"

#include <algorithm>

namespace app {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The length of the line break at `at`: CR LF is one break.
qsizetype breakLength(QStringView text, qsizetype at)
{
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

} // namespace

void PreviewTextCut::keep(qsizetype start, qsizetype length)
{
    if (length <= 0)
        return;
    if (!m_stretches.isEmpty() && m_stretches.last().end() == start)
        m_stretches.last().length += length;
    else
        m_stretches.append({start, length});
}

PreviewTextCut PreviewTextCut::of(QStringView text)
{
    PreviewTextCut cut;
    qsizetype budget = shownLength;
    qsizetype lines = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        if (lines == shownLines || budget == 0) {
            cut.m_cut = true;
            break;
        }
        ++lines;
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const qsizetype lineBreak = end < text.size() ? breakLength(text, end) : 0;
        const QStringView line = text.sliced(start, end - start);
        const qsizetype room = std::min(shownLineLength, budget);
        const qsizetype kept = line.size() <= room ? line.size() : kit::graphemeUnitsPrefix(line, room).size();
        const bool lineCut = kept < line.size();
        cut.m_cut = cut.m_cut || lineCut;
        // A cut line keeps its break too, so the next line still starts on a line of its own.
        // The last shown line's break is dropped, which leaves no empty line at the end.
        const qsizetype keptBreak = (lines == shownLines || budget - kept <= lineBreak) ? 0 : lineBreak;
        cut.keep(start, kept);
        cut.keep(end, keptBreak);
        budget -= kept + keptBreak;
        start = end + lineBreak;
        if (keptBreak < lineBreak && start < text.size()) {
            cut.m_cut = true;
            break;
        }
    }
    return cut;
}

QString PreviewTextCut::shown(QStringView text) const
{
    QString joined;
    qsizetype size = 0;
    for (const Stretch &stretch : m_stretches)
        size += stretch.length;
    joined.reserve(size);
    for (const Stretch &stretch : m_stretches)
        joined += text.sliced(stretch.start, stretch.length);
    return joined;
}

} // namespace app
