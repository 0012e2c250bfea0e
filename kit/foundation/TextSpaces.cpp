#include "kit/foundation/TextSpaces.h"

#include <QChar>

namespace kit {

bool isWhiteSpace(char16_t c)
{
    if (c == u'\t' || c == u' ')
        return true;
    if (c < 0x80)
        return false;
    return QChar::category(c) == QChar::Separator_Space;
}

bool isWhiteSpaceOrNewline(char16_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == u' ' || c == 0x85)
        return true;
    if (c < 0x80)
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

bool isNewline(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

namespace {

template <typename Test>
QStringView trimmed(QStringView text, Test test)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && test(text[begin].unicode()))
        ++begin;
    while (end > begin && test(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

QStringView trimmedWhiteSpace(QStringView text)
{
    return trimmed(text, isWhiteSpace);
}

QStringView trimmedWhiteSpaceAndNewlines(QStringView text)
{
    return trimmed(text, isWhiteSpaceOrNewline);
}

QList<QStringView> splitLines(QStringView text, EmptyPieces empties)
{
    QList<QStringView> pieces;
    const auto add = [&](qsizetype begin, qsizetype end) {
        if (end > begin || empties == EmptyPieces::keep)
            pieces.append(text.sliced(begin, end - begin));
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isNewline(c))
            continue;
        add(start, i);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    add(start, text.size());
    return pieces;
}

} // namespace kit
