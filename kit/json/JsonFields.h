#pragma once

#include "kit/json/Json.h"
#include "kit/json/JsonStream.h"

// Records list their fields once, in a static template:
//
//   template <typename Fields, typename Self>
//   static void fields(Fields &f, Self &record)
//   {
//       f.required(u"id", record.id);
//       f.optional(u"text", record.text);
//   }
//
// The same list then reads and writes a QJsonObject (ObjectReader / ObjectWriter) and, for
// large documents, writes a byte stream (StreamFields) and reads the bytes with simdjson
// (OnDemandReader in JsonOnDemand.h) without ever building a Qt JSON document.
namespace kit::json {

// ---- writing a byte stream --------------------------------------------------------------

inline void writeStream(StreamWriter &out, const QString &value) { out.string(value); }
inline void writeStream(StreamWriter &out, bool value) { out.boolean(value); }
inline void writeStream(StreamWriter &out, double value) { out.number(value); }
inline void writeStream(StreamWriter &out, qint64 value) { out.integer(value); }
inline void writeStream(StreamWriter &out, const QUuid &value) { out.string(uuidText(value)); }
inline void writeStream(StreamWriter &out, const QByteArray &value) { out.base64(value); }
// Bytes left in the document they were read from are copied from there as the Base64 text they
// are, neither decoded nor encoded again.
inline void writeStream(StreamWriter &out, const PackedBytes &value)
{
    if (!value.isInDocument())
        return out.base64(value.bytes());
    out.leftBytes(value);
}
inline void writeStream(StreamWriter &out, const CompactText &value) { out.utf8String(value.utf8()); }
inline void writeStream(StreamWriter &out, Date value) { out.number(value.secondsSinceReference); }

template <NamedEnum E>
void writeStream(StreamWriter &out, E value)
{
    out.string(enumName(value));
}

template <FieldRecord T>
void writeStream(StreamWriter &out, const T &record);

template <typename List>
void writeStreamArray(StreamWriter &out, const List &list)
{
    out.beginArray();
    for (const auto &element : list)
        writeStream(out, element);
    out.endArray();
}

template <typename T>
void writeStream(StreamWriter &out, const QList<T> &list)
{
    writeStreamArray(out, list);
}

template <typename T>
void writeStream(StreamWriter &out, const ChunkedList<T> &list)
{
    writeStreamArray(out, list);
}

// Writes the fields of one object: required ones always, optional ones only when present.
class StreamFields {
public:
    explicit StreamFields(StreamWriter &out) : m_out(out) {}

    template <typename T>
    void required(QLatin1StringView key, const T &value)
    {
        m_out.key(key);
        writeStream(m_out, value);
    }

    template <typename T>
    void optional(QLatin1StringView key, const std::optional<T> &value)
    {
        if (!value)
            return;
        m_out.key(key);
        writeStream(m_out, *value);
    }

    template <typename T>
    void nullable(QLatin1StringView key, const std::optional<T> &value)
    {
        m_out.key(key);
        if (value)
            writeStream(m_out, *value);
        else
            m_out.null();
    }

private:
    StreamWriter &m_out;
};

template <FieldRecord T>
void writeStream(StreamWriter &out, const T &record)
{
    out.beginObject();
    StreamFields fields(out);
    T::fields(fields, record);
    out.endObject();
}

// ---- whole documents --------------------------------------------------------------------

// Fails when the record holds a number JSON cannot spell (NaN, infinity): written as null, it
// would make the whole document unreadable to the strict reader.
template <FieldRecord T>
Result<QByteArray> encodeDocument(const T &record, qsizetype expectedSize = 0)
{
    StreamWriter out(expectedSize);
    writeStream(out, record);
    if (out.failed())
        return std::unexpected(Error{Error::Code::badValue, {}, QStringLiteral("a number that is not finite, or a value that could not be read")});
    return out.take();
}

} // namespace kit::json
