#include "core/analysis/text/MarkdownToPlain.h"

#include "kit/foundation/TextSpaces.h"

#include <QChar>

#include <unicode/uchar.h>

namespace vavi {

namespace {

// The white-space class of the patterns: tab, line feed, form feed, carriage return and the
// Unicode separators (spaces, line and paragraph separators). All of them are single units.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r')
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// Where the dot stops and after which a line starts: LF, VT, FF, CR, U+0085, U+2028, U+2029.
bool isLineEnd(QChar c)
{
    return kit::isNewline(c.unicode());
}

qsizetype codePointLength(QStringView text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

// The word class: letters, marks, decimal digits, connector punctuation and the joiners.
bool isWordCharacterBefore(QStringView text, qsizetype i)
{
    char32_t c = text[i - 1].unicode();
    if (text[i - 1].isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        c = QChar::surrogateToUcs4(text[i - 2], text[i - 1]);
    if (c == 0x200C || c == 0x200D)
        return true;
    const auto cp = static_cast<UChar32>(c);
    return u_isUAlphabetic(cp) || (U_GET_GC_MASK(cp) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

// The start-of-line anchor in multi-line mode: the start of the text, or just after a line
// end when more text follows; never between the two characters of a CR LF pair.
bool isLineStart(QStringView text, qsizetype i)
{
    if (i == 0)
        return true;
    if (i >= text.size() || !isLineEnd(text[i - 1]))
        return false;
    return !(text[i - 1] == u'\r' && text[i] == u'\n');
}

qsizetype endOfSpaces(QStringView text, qsizetype i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

// The first occurrence of a needle at or after a position, for positions that never go back.
// Remembering the last answer keeps a scan over unclosed openers linear: without it every
// opener would search the rest of the text again.
class ForwardFinder {
public:
    ForwardFinder(QStringView text, QStringView needle) : m_text(text), m_needle(needle) {}

    // -1 when there is none.
    qsizetype from(qsizetype position)
    {
        if (m_asked < 0 || position < m_asked || (m_found >= 0 && m_found < position)) {
            m_found = m_text.indexOf(m_needle, position);
            m_asked = position;
        }
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_needle;
    qsizetype m_asked = -1;
    qsizetype m_found = -1;
};

// Copies the text with matches replaced, match by match from left to right.
class Rewrite {
public:
    explicit Rewrite(QStringView text) : m_text(text) { m_out.reserve(text.size()); }

    void replace(qsizetype begin, qsizetype end, QStringView replacement)
    {
        m_out.append(m_text.sliced(m_copied, begin - m_copied));
        m_out.append(replacement);
        m_copied = end;
    }

    QString finish()
    {
        m_out.append(m_text.sliced(m_copied));
        return std::move(m_out);
    }

private:
    QStringView m_text;
    QString m_out;
    qsizetype m_copied = 0;
};

// Rule 1, "(?m)^#{1,6}\s*": up to six hash signs at a line start and the white space after
// them, line breaks included.
QString withoutHeadingMarks(QStringView text)
{
    Rewrite rewrite(text);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'#' || !isLineStart(text, i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && end - i < 6 && text[end] == u'#')
            ++end;
        end = endOfSpaces(text, end);
        rewrite.replace(i, end, {});
        i = end;
    }
    return rewrite.finish();
}

enum class Opener { anywhere, italic };

// Rules 2, 3, 4, 6 and 11: `open(.+?)close` replaced by the text between the marks. The
// content is at least one character and never crosses a line end; the lazy repetition ends it
// at the first closing mark. An italic opener also needs "(?<![\w*])" before it and "(?!\s)"
// after it.
QString unwrapped(QStringView text, QStringView open, QStringView close, Opener opener = Opener::anywhere)
{
    Rewrite rewrite(text);
    ForwardFinder closes(text, close);
    ForwardFinder opens(text, open);
    qsizetype lineEnd = -1; // the first line end at or after `lineEndFrom`
    qsizetype lineEndFrom = -1;
    const auto firstLineEnd = [&](qsizetype from) {
        if (lineEndFrom < 0 || (lineEnd >= 0 && lineEnd < from) || from < lineEndFrom) {
            lineEnd = -1;
            for (qsizetype j = from; j < text.size(); ++j) {
                if (isLineEnd(text[j])) {
                    lineEnd = j;
                    break;
                }
            }
            lineEndFrom = from;
        }
        return lineEnd;
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = opens.from(i);
        if (start < 0)
            break;
        const qsizetype content = start + open.size();
        i = start + 1;
        if (content >= text.size() || isLineEnd(text[content]))
            continue;
        if (opener == Opener::italic) {
            if (start > 0 && (text[start - 1] == u'*' || isWordCharacterBefore(text, start)))
                continue;
            if (isSpace(text[content]))
                continue;
        }
        const qsizetype end = closes.from(content + codePointLength(text, content));
        if (end < 0)
            continue;
        const qsizetype stop = firstLineEnd(content);
        if (stop >= 0 && stop < end)
            continue;
        rewrite.replace(start, end + close.size(), text.sliced(content, end - content));
        i = end + close.size();
    }
    return rewrite.finish();
}

bool isAsciiAlphanumeric(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Rule 5, three grave accents, "[a-zA-Z0-9]*" and "\n?": a code fence with its language tag
// and one line feed.
QString withoutFences(QStringView text)
{
    Rewrite rewrite(text);
    ForwardFinder fences(text, u"```");
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = fences.from(i);
        if (start < 0)
            break;
        qsizetype end = start + 3;
        while (end < text.size() && isAsciiAlphanumeric(text[end]))
            ++end;
        if (end < text.size() && text[end] == u'\n')
            ++end;
        rewrite.replace(start, end, {});
        i = end;
    }
    return rewrite.finish();
}

enum class Target { image, link };

// Rule 7, "!\[([^\]]*)\]\([^)]*\)", and rule 8, "\[([^\]]+)\]\([^)]*\)": the bracketed text
// kept, the marks and the parenthesised target removed. Both classes reach across lines, so
// the bracket runs end at the first closing bracket and parenthesis, wherever they are.
QString withoutTargets(QStringView text, Target target)
{
    const QStringView open = target == Target::image ? QStringView(u"![") : QStringView(u"[");
    const qsizetype smallest = target == Target::image ? 0 : 1;
    Rewrite rewrite(text);
    ForwardFinder opens(text, open);
    ForwardFinder brackets(text, u"]");
    ForwardFinder parentheses(text, u")");
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = opens.from(i);
        if (start < 0)
            break;
        i = start + 1;
        const qsizetype label = start + open.size();
        const qsizetype bracket = brackets.from(label);
        if (bracket < 0)
            break; // no later opener can close either
        if (bracket - label < smallest || bracket + 1 >= text.size() || text[bracket + 1] != u'(')
            continue;
        const qsizetype parenthesis = parentheses.from(bracket + 2);
        if (parenthesis < 0)
            continue;
        rewrite.replace(start, parenthesis + 1, text.sliced(label, bracket - label));
        i = parenthesis + 1;
    }
    return rewrite.finish();
}

enum class LineMark { quote, listItem };

// Rule 9, "(?m)^\s*>\s?", and rule 10, "(?m)^\s*[-*+]\s+" (replaced by a bullet and a blank).
// The leading white space reaches across empty lines, so a line start inside a run of white
// space meets the same character after the run as the first one did: once that fails, the
// rest of the run is skipped instead of being tried again line by line.
QString withoutLineMarks(QStringView text, LineMark mark)
{
    Rewrite rewrite(text);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isLineStart(text, i)) {
            ++i;
            continue;
        }
        const qsizetype marker = endOfSpaces(text, i);
        if (marker >= text.size())
            break;
        const char16_t c = text[marker].unicode();
        if (mark == LineMark::quote && c == u'>') {
            qsizetype end = marker + 1;
            if (end < text.size() && isSpace(text[end]))
                ++end;
            rewrite.replace(i, end, {});
            i = end;
        } else if (mark == LineMark::listItem && (c == u'-' || c == u'*' || c == u'+') && marker + 1 < text.size()
                   && isSpace(text[marker + 1])) {
            const qsizetype end = endOfSpaces(text, marker + 1);
            rewrite.replace(i, end, u"\u2022 ");
            i = end;
        } else {
            i = marker + 1;
        }
    }
    return rewrite.finish();
}

} // namespace

QString markdownToPlain(QStringView text)
{
    QString out = withoutHeadingMarks(text);
    out = unwrapped(out, u"**", u"**");
    out = unwrapped(out, u"__", u"__");
    out = unwrapped(out, u"*", u"*", Opener::italic);
    out = withoutFences(out);
    out = unwrapped(out, u"`", u"`");
    out = withoutTargets(out, Target::image);
    out = withoutTargets(out, Target::link);
    out = withoutLineMarks(out, LineMark::quote);
    out = withoutLineMarks(out, LineMark::listItem);
    out = unwrapped(out, u"~~", u"~~");
    return out;
}

} // namespace vavi
