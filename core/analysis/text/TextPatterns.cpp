#include "core/analysis/text/TextPatterns.h"

#include <QChar>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vavi {

bool isOneTimeCode(QStringView text)
{
    static const QRegularExpression pattern(u"^\\d{4,8}$"_s, QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

qsizetype countNumberCharacters(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // Numbers outside the Basic Multilingual Plane (mathematical digits, for one) come as
        // surrogate pairs; a lone surrogate is no number.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isNumber(code))
            ++count;
    }
    return count;
}

} // namespace vavi
