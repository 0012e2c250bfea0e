#include "core/analysis/code/CodeDetector.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Short texts need this many points however few lines they have: one statement end or one
// keyword is not enough, both together are.
constexpr qsizetype minScore = 4;

bool isCallStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// A dotted name applied to a parenthesised argument text, filling the line: "print(x)",
// "console.log(a, b);". Cheap tests first, so most lines never reach the pattern.
bool isCall(QStringView t)
{
    if (t.isEmpty() || !isCallStart(t.front()) || !(t.endsWith(u')') || t.endsWith(u';')))
        return false;
    static const QRegularExpression pattern(u"^[A-Za-z_][A-Za-z0-9_.]*\\(.*\\)\\s*;?$"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(t).hasMatch();
}

bool endsStatementOrBlock(QStringView t)
{
    return t.endsWith(u';') || t.endsWith(u'{') || t == u"}" || t.endsWith(u"};");
}

bool startsWithKeyword(QStringView t)
{
    return std::ranges::any_of(CodeDetector::keywords, [&](QLatin1StringView k) { return t.startsWith(k); });
}

bool hasOperator(QStringView t)
{
    return t.contains(u"=>") || t.contains(u"->") || t.contains(u"==") || t.contains(u"!=");
}

bool isMarkup(QStringView t)
{
    return t.startsWith(u"</") || (t.startsWith(u'<') && t.endsWith(u'>'));
}

// "# " reads as a comment only among other lines; alone it is a Markdown title.
bool isComment(QStringView t, qsizetype lineCount)
{
    return t.startsWith(u"//") || (t.startsWith(u"# ") && lineCount > 1);
}

bool isIndented(QStringView line)
{
    return line.startsWith(u"    ") || line.startsWith(u'\t');
}

} // namespace

int CodeDetector::lineScore(QStringView line, qsizetype lineCount)
{
    const QStringView t = kit::trimmedWhiteSpace(line);
    int score = 0;
    if (endsStatementOrBlock(t))
        score += 2;
    if (startsWithKeyword(t))
        score += 2;
    if (hasOperator(t))
        score += 1;
    if (isMarkup(t))
        score += 1;
    if (isComment(t, lineCount))
        score += 1;
    if (isIndented(line))
        score += 1;
    if (isCall(t))
        score += 2;
    return score;
}

bool CodeDetector::looksLikeCode(QStringView text)
{
    const QStringView examined = kit::graphemePrefix(text, examinedCharacters);
    QList<QStringView> lines = kit::splitLines(examined, kit::EmptyPieces::drop);
    lines.removeIf([](QStringView line) { return kit::trimmedWhiteSpace(line).isEmpty(); });
    const qsizetype n = lines.size();
    if (n == 0)
        return false;

    qsizetype total = 0;
    for (const QStringView line : lines.first(std::min(n, scoredLines)))
        total += lineScore(line, n);
    return total >= std::max(minScore, n);
}

} // namespace vavi
