#pragma once

#include "kit/foundation/Json.h"
#include "kit/foundation/JsonStream.h"
#include "kit/foundation/JsonTree.h"

#include <QStringDecoder>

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
// large documents, reads a parsed tree (TreeReader) and writes a byte stream (StreamFields)
// without ever building a Qt JSON document.
namespace kit::json {

// ---- reading a parsed tree --------------------------------------------------------------

template <typename T>
struct TreeCodec;

Result<QString> readTreeString(const Node &node);
Result<qint64> readTreeInteger(const Node &node);

template <>
struct TreeCodec<QString> {
    static Result<QString> read(const Node &node) { return readTreeString(node); }
};

template <>
struct TreeCodec<bool> {
    static Result<bool> read(const Node &node)
    {
        if (node.type != Node::Type::boolean)
            return std::unexpected(wrongType("true or false"));
        return node.boolean;
    }
};

template <>
struct TreeCodec<double> {
    static Result<double> read(const Node &node)
    {
        if (node.type != Node::Type::number && node.type != Node::Type::integer)
            return std::unexpected(wrongType("a number"));
        return node.number;
    }
};

template <>
struct TreeCodec<qint64> {
    static Result<qint64> read(const Node &node) { return readTreeInteger(node); }
};

template <>
struct TreeCodec<QUuid> {
    static Result<QUuid> read(const Node &node);
};

template <>
struct TreeCodec<QByteArray> {
    static Result<QByteArray> read(const Node &node);
};

template <>
struct TreeCodec<Date> {
    static Result<Date> read(const Node &node);
};

template <NamedEnum E>
struct TreeCodec<E> {
    static Result<E> read(const Node &node)
    {
        if (node.type != Node::Type::string)
            return std::unexpected(wrongType("a string"));
        const QString name = QString::fromUtf8(node.text);
        if (const std::optional<E> found = enumFromName<E>(name))
            return *found;
        return std::unexpected(badValue(QStringLiteral("unknown value \"%1\"").arg(name)));
    }
};

template <typename T>
struct TreeCodec<QList<T>> {
    static Result<QList<T>> read(const Node &node)
    {
        if (node.type != Node::Type::array)
            return std::unexpected(wrongType("an array"));
        QList<T> list;
        list.reserve(static_cast<qsizetype>(node.elements.size()));
        for (std::size_t i = 0; i < node.elements.size(); ++i) {
            Result<T> element = TreeCodec<T>::read(node.elements[i]);
            if (!element)
                return std::unexpected(element.error().within(u'[' + QString::number(i) + u']'));
            list.append(std::move(*element));
        }
        return list;
    }
};

// Reads the fields of one object of a parsed tree, with the rules of ObjectReader.
class TreeReader {
public:
    explicit TreeReader(const Node &object) : m_object(object) {}

    template <typename T>
    void required(QLatin1StringView key, T &field)
    {
        if (m_error)
            return;
        const Node *value = m_object.member(key);
        if (!value || value->isNull()) {
            m_error = Error{Error::Code::missingKey, QString(key), QStringLiteral("required key is missing")};
            return;
        }
        take(key, *value, field);
    }

    template <typename T>
    void optional(QLatin1StringView key, std::optional<T> &field)
    {
        if (m_error)
            return;
        const Node *value = m_object.member(key);
        if (!value || value->isNull()) {
            field.reset();
            return;
        }
        T read{};
        take(key, *value, read);
        if (!m_error)
            field = std::move(read);
    }

    template <typename T>
    void nullable(QLatin1StringView key, std::optional<T> &field)
    {
        optional(key, field);
    }

    template <typename T>
    Result<T> finish(T &&record) const
    {
        if (m_error)
            return std::unexpected(*m_error);
        return std::forward<T>(record);
    }

private:
    template <typename T>
    void take(QLatin1StringView key, const Node &value, T &field)
    {
        Result<T> read = TreeCodec<T>::read(value);
        if (!read) {
            m_error = read.error().within(QString(key));
            return;
        }
        field = std::move(*read);
    }

    const Node &m_object;
    std::optional<Error> m_error;
};

template <FieldRecord T>
struct TreeCodec<T> {
    static Result<T> read(const Node &node)
    {
        if (node.type != Node::Type::object)
            return std::unexpected(wrongType("an object"));
        TreeReader in(node);
        T record{};
        T::fields(in, record);
        return in.finish(std::move(record));
    }
};

// ---- writing a byte stream --------------------------------------------------------------

inline void writeStream(StreamWriter &out, const QString &value) { out.string(value); }
inline void writeStream(StreamWriter &out, bool value) { out.boolean(value); }
inline void writeStream(StreamWriter &out, double value) { out.number(value); }
inline void writeStream(StreamWriter &out, qint64 value) { out.integer(value); }
inline void writeStream(StreamWriter &out, const QUuid &value) { out.string(uuidText(value)); }
inline void writeStream(StreamWriter &out, const QByteArray &value) { out.base64(value); }
inline void writeStream(StreamWriter &out, Date value) { out.number(value.secondsSinceReference); }

template <NamedEnum E>
void writeStream(StreamWriter &out, E value)
{
    out.string(enumName(value));
}

template <FieldRecord T>
void writeStream(StreamWriter &out, const T &record);

template <typename T>
void writeStream(StreamWriter &out, const QList<T> &list)
{
    out.beginArray();
    for (const T &element : list)
        writeStream(out, element);
    out.endArray();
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
        return std::unexpected(Error{Error::Code::badValue, {}, QStringLiteral("a number that is not finite")});
    return out.take();
}

template <FieldRecord T>
Result<T> decodeDocument(QByteArrayView bytes)
{
    Result<Node> tree = parseTree(bytes);
    if (!tree)
        return std::unexpected(tree.error());
    if (tree->type != Node::Type::object)
        return std::unexpected(Error{Error::Code::wrongType, {}, QStringLiteral("expected an object")});
    return TreeCodec<T>::read(*tree);
}

} // namespace kit::json
