#include "kit/widgets/shell/ShellCommandOutput.h"

#include "kit/foundation/Graphemes.h"


using namespace Qt::StringLiterals;

namespace kit::ShellCommandOutput {

namespace {

// Only the first bytes are searched for a line start, so a huge limit costs no more.
constexpr qsizetype lineSearch = 4096;

constexpr char32_t escape = 0x1B;

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == 0x0B || c == 0x0C || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isBlank(char32_t c)
{
    return c == u'\t' || QChar::category(c) == QChar::Separator_Space;
}

// The scalar starting at `i`, which moves past it; a lone surrogate reads as U+FFFD.
char32_t nextScalar(QStringView text, qsizetype &i)
{
    const QChar c = text[i++];
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.isSurrogate() ? char32_t{0xFFFD} : char32_t{c.unicode()};
}

// The scalar ending at `i`, which moves to its start.
char32_t previousScalar(QStringView text, qsizetype &i)
{
    const QChar c = text[--i];
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
        --i;
        return QChar::surrogateToUcs4(text[i], c);
    }
    return c.isSurrogate() ? char32_t{0xFFFD} : char32_t{c.unicode()};
}

// The piece trimmed of spaces and tabs at both ends, by whole scalars.
QStringView trimBlanks(QStringView piece)
{
    qsizetype start = 0;
    qsizetype end = piece.size();
    while (start < end) {
        qsizetype next = start;
        if (!isBlank(nextScalar(piece, next)))
            break;
        start = next;
    }
    while (end > start) {
        qsizetype previous = end;
        if (!isBlank(previousScalar(piece, previous)))
            break;
        end = previous;
    }
    return piece.sliced(start, end - start);
}

void appendScalar(QString &text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    } else {
        text.append(QChar(static_cast<char16_t>(c)));
    }
}

void removeLastScalar(QString &text)
{
    if (text.isEmpty())
        return;
    qsizetype start = text.size();
    previousScalar(text, start);
    text.truncate(start);
}

} // namespace

Tail tail(QByteArrayView data, qsizetype limit)
{
    if (data.size() <= limit)
        return Tail{data.toByteArray(), false};
    QByteArrayView kept = data.last(limit);
    const qsizetype newline = kept.first(std::min(lineSearch, kept.size())).indexOf('\n');
    if (newline >= 0)
        kept = kept.sliced(newline + 1);
    return Tail{kept.toByteArray(), true};
}

QString cleaned(QStringView text)
{
    QString result;
    QString line;
    bool pendingReturn = false;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        const char32_t c = nextScalar(text, i);
        if (c == u'\n') {
            result += line;
            result += u'\n';
            line.clear();
            pendingReturn = false;
        } else if (c == u'\r') {
            pendingReturn = true;
        } else if (c == 0x08) {
            removeLastScalar(line);
        } else if (c == escape) {
            if (i >= size)
                break;
            const char32_t kind = nextScalar(text, i);
            if (kind == u'[') {
                // A control sequence ends with its first final byte.
                while (i < size) {
                    const char32_t s = nextScalar(text, i);
                    if (s >= 0x40 && s <= 0x7E)
                        break;
                }
            } else if (kind == u']') {
                // An operating-system command ends with a bell or with escape and backslash.
                while (i < size) {
                    const char32_t s = nextScalar(text, i);
                    if (s == 0x07)
                        break;
                    if (s == escape && i < size && text[i] == u'\\') {
                        ++i;
                        break;
                    }
                }
            }
        } else if (c == u'\t' || (c >= 0x20 && c != 0x7F)) {
            if (pendingReturn)
                line.clear();
            appendScalar(line, c);
            pendingReturn = false;
        }
    }
    result += line;
    return result;
}

QString lastLine(QStringView text, qsizetype limit)
{
    QStringView found;
    qsizetype end = text.size();
    // Walk back from the end, one line at a time, until a line holds more than blanks.
    while (end > 0) {
        qsizetype start = end;
        while (start > 0) {
            qsizetype previous = start;
            if (isLineBreak(previousScalar(text, previous)))
                break;
            start = previous;
        }
        const QStringView piece = trimBlanks(text.sliced(start, end - start));
        if (!piece.isEmpty()) {
            found = piece;
            break;
        }
        end = start > 0 ? start - 1 : 0;
    }
    if (found.isEmpty())
        return QString();
    const qsizetype most = std::max<qsizetype>(limit, 1);
    // Only as many characters as shown are counted, however long the line.
    if (graphemePrefix(found, most).size() == found.size())
        return found.toString();
    return graphemePrefix(found, most - 1).toString() + u'\u2026';
}

} // namespace kit::ShellCommandOutput
