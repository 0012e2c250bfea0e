#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace kit {

// A text kept for the life of a large collection of records, as UTF-8. The texts of a clipboard
// history are nearly all in Latin scripts, which UTF-8 holds in half the memory of QString's
// UTF-16, and they travel to and from disk as UTF-8 already, so loading and saving them copies
// bytes instead of converting them. A reader that needs a QString asks for one with `toString`;
// text that is mostly ASCII converts at the speed of a copy.
//
// It is made from a QString implicitly, so a record's text is still set from one; it gives a
// QString only when asked, so no view into a temporary conversion is ever made by accident.
class CompactText {
public:
    CompactText() = default;
    // A lone surrogate, which UTF-8 cannot hold, becomes U+FFFD, as the JSON writer writes it.
    CompactText(const QString &text) : CompactText(QStringView(text)) {}
    CompactText(QStringView text);
    // Bytes that are valid UTF-8 already, such as a JSON document's checked strings.
    static CompactText fromUtf8(QByteArray utf8)
    {
        CompactText text;
        text.m_utf8 = std::move(utf8);
        return text;
    }

    QString toString() const { return QString::fromUtf8(m_utf8); }
    // At most the first `maxBytes` bytes' whole characters, for a title or a summary that reads
    // only the start of a long text without converting all of it.
    QString leading(qsizetype maxBytes) const;
    const QByteArray &utf8() const { return m_utf8; }
    bool isEmpty() const { return m_utf8.isEmpty(); }
    // The length the text has as a QString, in UTF-16 units, counted without converting it.
    qsizetype utf16Size() const;

    // Copies of one text share their buffer and compare equal without reading it, as QString's
    // do, which QByteArray's own comparison does not.
    friend bool operator==(const CompactText &a, const CompactText &b)
    {
        return a.m_utf8.isSharedWith(b.m_utf8) || a.m_utf8 == b.m_utf8;
    }

private:
    QByteArray m_utf8;
};

// The QString of a text that may be absent.
inline std::optional<QString> textOf(const std::optional<CompactText> &text)
{
    if (!text)
        return std::nullopt;
    return text->toString();
}

} // namespace kit
