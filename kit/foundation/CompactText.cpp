#include "kit/foundation/CompactText.h"

#include <algorithm>

namespace kit {

CompactText::CompactText(QStringView text)
{
    if (text.isValidUtf16()) {
        m_utf8 = text.toUtf8();
        return;
    }
    // Qt's encoder would write a lone surrogate as a question mark.
    QString whole = text.toString();
    for (qsizetype at = 0; at < whole.size(); ++at) {
        const QChar unit = whole.at(at);
        if (unit.isHighSurrogate() && at + 1 < whole.size() && whole.at(at + 1).isLowSurrogate())
            ++at;
        else if (unit.isSurrogate())
            whole[at] = QChar::ReplacementCharacter;
    }
    m_utf8 = whole.toUtf8();
}

QString CompactText::leading(qsizetype maxBytes) const
{
    if (m_utf8.size() <= maxBytes)
        return toString();
    // Back off to the first byte of the character the cut would split.
    qsizetype end = std::max<qsizetype>(maxBytes, 0);
    while (end > 0 && (static_cast<unsigned char>(m_utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(QByteArrayView(m_utf8).first(end));
}

qsizetype CompactText::utf16Size() const
{
    // Every character starts with a byte that is not a continuation byte (10xxxxxx), and those
    // outside the Basic Multilingual Plane, led by 11110xxx, take two units.
    qsizetype units = 0;
    for (const char c : m_utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += static_cast<qsizetype>((byte & 0xC0) != 0x80) + static_cast<qsizetype>(byte >= 0xF0);
    }
    return units;
}

} // namespace kit
