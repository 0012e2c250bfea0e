/*
 * Parses an XML property list into a map, giving up with nothing at the first element it cannot
 * accept. PropertyList::parse() checks the size and the top type; in between, element() picks a
 * conversion by tag name and recurses for arrays and, through dictionary(), for dicts. All steps
 * advance one shared stream reader, so each must leave it at the end of its own element before the
 * next one reads.
 */
#include "kit/widgets/system/PropertyList.h"

#include <QDateTime>
#include <QVariantList>
#include <QXmlStreamReader>

#include <charconv>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A recursive reader over one document, each level bounded by the depth limit, so the stack
// stays small whatever the document holds.
class PropertyListReader {
public:
    explicit PropertyListReader(QByteArrayView bytes) : m_xml(bytes.toByteArray()) {}

    std::optional<QVariant> document()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"plist")
                return std::nullopt;
            if (!m_xml.readNextStartElement())
                return std::nullopt;
            std::optional<QVariant> value = element(1);
            if (!value)
                return std::nullopt;
            // Nothing may follow the one value.
            if (m_xml.readNextStartElement() || m_xml.hasError())
                return std::nullopt;
            return value;
        }
        return std::nullopt;
    }

private:
    // The element the reader stands on, read to its end.
    std::optional<QVariant> element(int depth)
    {
        // The top value has depth 1 and each dict or array adds one, so a string in an array in
        // the top dict is at depth 3.
        if (depth > PropertyList::depthLimit)
            return std::nullopt;
        const QStringView name = m_xml.name();
        if (name == u"dict")
            return dictionary(depth);
        if (name == u"array") {
            QVariantList items;
            // The loop stops at the closing tag but also on a stream error; ended() then refuses
            // the partly filled list.
            while (m_xml.readNextStartElement()) {
                std::optional<QVariant> item = element(depth + 1);
                if (!item)
                    return std::nullopt;
                items.append(std::move(*item));
            }
            return ended(QVariant(items));
        }
        if (name == u"true" || name == u"false") {
            // Worked out before skipping, since `name` is a view into the reader's current token
            // and may not survive the next read.
            const bool value = name == u"true";
            m_xml.skipCurrentElement();
            return ended(QVariant(value));
        }
        // readElementText() raises a stream error on a child element, so ended() refuses a string
        // with markup inside.
        if (name == u"string")
            return ended(QVariant(m_xml.readElementText()));
        if (name == u"integer")
            return integer(m_xml.readElementText());
        if (name == u"real") {
            const QString text = m_xml.readElementText().trimmed();
            bool ok = false;
            const double value = text.toDouble(&ok);
            return ok ? ended(QVariant(value)) : std::nullopt;
        }
        if (name == u"date") {
            const QDateTime date = QDateTime::fromString(m_xml.readElementText().trimmed(), Qt::ISODate);
            // Dates are normalised to UTC: 12:00:00+02:00 is returned as 10:00:00.
            return date.isValid() ? ended(QVariant(date.toUTC())) : std::nullopt;
        }
        if (name == u"data") {
            const QByteArray text = m_xml.readElementText().toLatin1();
            // Characters outside the base64 alphabet are skipped, so line breaks and indentation
            // in the data do no harm.
            const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::IgnoreBase64DecodingErrors);
            return decoded ? ended(QVariant(*decoded)) : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<QVariant> dictionary(int depth)
    {
        QVariantMap map;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"key")
                return std::nullopt;
            const QString key = m_xml.readElementText();
            // A key must be followed by a value; when the dict closes right after a key, no start
            // element is found and the whole document is refused.
            if (m_xml.hasError() || !m_xml.readNextStartElement())
                return std::nullopt;
            std::optional<QVariant> value = element(depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key replaces the earlier value, so the last one wins.
            map.insert(key, std::move(*value));
        }
        return ended(QVariant(map));
    }

    std::optional<QVariant> integer(const QString &raw)
    {
        const QByteArray text = raw.trimmed().toLatin1();
        qint64 whole = 0;
        const char *end = text.constData() + text.size();
        // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
        const char *start = text.constData() + (text.startsWith('+') ? 1 : 0);
        if (auto [rest, error] = std::from_chars(start, end, whole); error == std::errc() && rest == end && !text.isEmpty())
            return ended(QVariant(whole));
        // A count beyond 64 bits is kept as a double, which its reader may still refuse.
        double large = 0;
        // 9223372036854775808 is one too large for qint64 and lands here. The fixed format takes
        // no exponent: "1e30" stops at the "e", leaves text unread and is refused.
        if (auto [rest, error] = std::from_chars(start, end, large, std::chars_format::fixed);
            error == std::errc() && rest == end && !text.isEmpty())
            return ended(QVariant(large));
        return std::nullopt;
    }

    // Last gate for a finished value: the stream reader reports errors through its state and not
    // its return values, so the state is checked here.
    std::optional<QVariant> ended(QVariant value)
    {
        if (m_xml.hasError())
            return std::nullopt;
        return value;
    }

    QXmlStreamReader m_xml;
};

} // namespace

std::optional<QVariantMap> PropertyList::parse(QByteArrayView bytes)
{
    // Tested before the reader is built, because the reader copies the bytes.
    if (bytes.size() > sizeLimit)
        return std::nullopt;
    std::optional<QVariant> top = PropertyListReader(bytes).document();
    if (!top || top->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return top->toMap();
}

} // namespace kit
