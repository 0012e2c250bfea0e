#pragma once

#include "kit/foundation/Base64.h"
#include "kit/foundation/ChunkedList.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"
#include "kit/foundation/CompactText.h"
#include "kit/foundation/PackedBytes.h"
#include "kit/foundation/UuidText.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <concepts>
#include <expected>
#include <optional>
#include <set>

// Strict reading and plain writing of JSON records. A record reads its fields through an
// ObjectReader, which stops at the first problem and reports it as a typed error naming the
// key (with the path of enclosing keys and indices), so no partial value ever escapes.
namespace kit::json {

struct Error {
    enum class Code {
        notJson,     // the bytes are not a JSON document
        missingKey,  // a required key is absent (or null)
        wrongType,   // a value has another JSON type than the field
        badValue,    // the type is right but the value is not (unknown case, bad UUID, ...)
        tooLarge,    // the document is longer or nests deeper than its reader allows
    };

    Code code = Code::notJson;
    QString path;   // "items[3].kind"; empty for the document itself
    QString detail; // a short English description

    // The same error seen from an enclosing key or index ("items", "[3]").
    Error within(const QString &outer) const;
    QString message() const;

    friend bool operator==(const Error &, const Error &) = default;
};

template <typename T>
using Result = std::expected<T, Error>;

// How a record's fields() list is read: strictly (the first problem fails the record) or
// tolerantly, key by key (TolerantReader.h), for files a user's older or newer version wrote.
enum class Reading { strict, tolerant };

Error wrongType(const char *expected);
Error badValue(const QString &detail);

// How much of a document from outside (another program's file, a tool's answer, a web reply, a
// stored setting) is read at most. The defaults are far beyond any real document of those and
// keep a broken or hostile one from costing more than that.
struct Bounds {
    qsizetype maxBytes = qsizetype{64} << 20;
    int maxDepth = 256;
};

// The one reader of small JSON documents into Qt's JSON values, whatever their top level: a
// document longer than `bounds.maxBytes` or nesting deeper than `bounds.maxDepth` is `tooLarge`
// before it is parsed, bytes that are not one JSON document are `notJson`. Nothing partial is
// handed back.
Result<QJsonDocument> parseDocument(QByteArrayView bytes, Bounds bounds = {});
// `parseDocument` for a reader to which a broken document reads as none at all: a null document.
QJsonDocument parseDocumentOrNull(QByteArrayView bytes, Bounds bounds = {});
// `parseDocument` for a document whose top level must be an object (else `wrongType`).
Result<QJsonObject> parseObject(QByteArrayView bytes, Bounds bounds = {});
// Writes a compact document.
QByteArray compact(const QJsonObject &object);

// How one field type reads from and writes to a JSON value. Specialised below for the
// value forms every record shares; records with `fromJson`/`toJson` and named enumerations
// are covered generically.
template <typename T>
struct Codec;

template <>
struct Codec<QString> {
    static Result<QString> read(const QJsonValue &value);
    static QJsonValue write(const QString &value) { return value; }
};

template <>
struct Codec<bool> {
    static Result<bool> read(const QJsonValue &value);
    static QJsonValue write(bool value) { return value; }
};

template <>
struct Codec<double> {
    static Result<double> read(const QJsonValue &value);
    static QJsonValue write(double value) { return value; }
};

// A JSON integer that fits in 64 bits; a fraction or an out-of-range number is a wrong type.
template <>
struct Codec<qint64> {
    static Result<qint64> read(const QJsonValue &value);
    static QJsonValue write(qint64 value) { return value; }
};

template <>
struct Codec<QJsonObject> {
    static Result<QJsonObject> read(const QJsonValue &value);
    static QJsonValue write(const QJsonObject &value) { return value; }
};

template <>
struct Codec<QJsonArray> {
    static Result<QJsonArray> read(const QJsonValue &value);
    static QJsonValue write(const QJsonArray &value) { return value; }
};

// Upper-case hyphenated text; lower case reads too.
template <>
struct Codec<QUuid> {
    static Result<QUuid> read(const QJsonValue &value);
    static QJsonValue write(const QUuid &value) { return uuidText(value); }
};

// Byte strings travel as strict Base64 text (standard alphabet, padding required).
template <>
struct Codec<QByteArray> {
    static Result<QByteArray> read(const QJsonValue &value);
    static QJsonValue write(const QByteArray &value) { return QString::fromLatin1(value.toBase64()); }
};

// Packed bytes travel as the Base64 text of the bytes they hold.
template <>
struct Codec<PackedBytes> {
    static Result<PackedBytes> read(const QJsonValue &value);
    static QJsonValue write(const PackedBytes &value) { return Codec<QByteArray>::write(value.bytes()); }
};

// A compact text travels as a plain JSON string.
template <>
struct Codec<CompactText> {
    static Result<CompactText> read(const QJsonValue &value);
    static QJsonValue write(const CompactText &value) { return value.toString(); }
};

template <>
struct Codec<Date> {
    static Result<Date> read(const QJsonValue &value);
    static QJsonValue write(Date value) { return value.toJson(); }
};

template <NamedEnum E>
struct Codec<E> {
    static Result<E> read(const QJsonValue &value)
    {
        if (!value.isString())
            return std::unexpected(wrongType("a string"));
        const QString name = value.toString();
        if (const std::optional<E> found = enumFromName<E>(name))
            return *found;
        return std::unexpected(badValue(QStringLiteral("unknown value \"%1\"").arg(name)));
    }
    static QJsonValue write(E value) { return enumName(value); }
};

class ObjectReader;
class ObjectWriter;

// A record whose fields are listed once in `static void fields(Fields &, Self &)` (see
// JsonFields.h); every reader and writer then follows that one list.
template <typename T>
concept FieldRecord = requires(ObjectWriter &writer, const T &record) { T::fields(writer, record); };

// A record that reads and writes its JSON object by hand.
template <typename T>
concept JsonRecord = !FieldRecord<T> && requires(const T &record, const QJsonObject &object) {
    { record.toJson() } -> std::convertible_to<QJsonObject>;
    { T::fromJson(object) } -> std::same_as<Result<T>>;
};

template <JsonRecord T>
struct Codec<T> {
    static Result<T> read(const QJsonValue &value)
    {
        if (!value.isObject())
            return std::unexpected(wrongType("an object"));
        return T::fromJson(value.toObject());
    }
    static QJsonValue write(const T &value) { return value.toJson(); }
};

// Defined below, once the object reader and writer are: its members are defined in the class
// because clang 16 (the fuzzing builds' compiler) matches no out-of-line definition of a member
// of a constrained partial specialization.
template <FieldRecord T>
struct Codec<T>;

// A list travels as an array; one element that does not read fails it, naming its index.
template <typename List>
struct ListCodec {
    using T = typename List::value_type;
    static Result<List> read(const QJsonValue &value)
    {
        if (!value.isArray())
            return std::unexpected(wrongType("an array"));
        const QJsonArray array = value.toArray();
        List list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            Result<T> element = Codec<T>::read(array.at(i));
            if (!element)
                return std::unexpected(element.error().within(u'[' + QString::number(i) + u']'));
            list.append(std::move(*element));
        }
        return list;
    }
    static QJsonValue write(const List &list)
    {
        QJsonArray array;
        for (const T &element : list)
            array.append(Codec<T>::write(element));
        return array;
    }
};

template <typename T>
struct Codec<QList<T>> : ListCodec<QList<T>> {};
template <typename T>
struct Codec<ChunkedList<T>> : ListCodec<ChunkedList<T>> {};

// A set travels as an array in the set's order; one element that does not read fails it.
template <typename T>
struct Codec<std::set<T>> {
    static Result<std::set<T>> read(const QJsonValue &value)
    {
        Result<QList<T>> list = Codec<QList<T>>::read(value);
        if (!list)
            return std::unexpected(list.error());
        return std::set<T>(list->begin(), list->end());
    }
    static QJsonValue write(const std::set<T> &set)
    {
        QJsonArray array;
        for (const T &element : set)
            array.append(Codec<T>::write(element));
        return array;
    }
};

// Reads the fields of one object. After the first failure every further read is skipped and
// gives an empty value; `finish` then hands back the error instead of the record.
class ObjectReader {
public:
    explicit ObjectReader(const QJsonObject &object) : m_object(object) {}

    // A key that must be present with a value of the field's type. Null counts as missing.
    template <typename T>
    T required(QStringView key)
    {
        if (m_error)
            return T{};
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            fail(Error{Error::Code::missingKey, key.toString(), QStringLiteral("required key is missing")});
            return T{};
        }
        return take<T>(key, value);
    }

    // A key that may be missing or null (the field is then absent), else of the field's type.
    template <typename T>
    std::optional<T> optional(QStringView key)
    {
        if (m_error)
            return std::nullopt;
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        T field = take<T>(key, value);
        if (m_error)
            return std::nullopt;
        return field;
    }

    // The same two rules for a record's field list.
    template <typename T>
    void required(QLatin1StringView key, T &field)
    {
        T value = required<T>(QStringView(QString(key)));
        if (!m_error)
            field = std::move(value);
    }

    template <typename T>
    void optional(QLatin1StringView key, std::optional<T> &field)
    {
        field = optional<T>(QStringView(QString(key)));
    }

    // A key whose "none" is written as null reads as an optional one.
    template <typename T>
    void nullable(QLatin1StringView key, std::optional<T> &field)
    {
        optional(key, field);
    }

    bool failed() const { return m_error.has_value(); }
    const std::optional<Error> &error() const { return m_error; }

    template <typename T>
    Result<T> finish(T &&record) const
    {
        if (m_error)
            return std::unexpected(*m_error);
        return std::forward<T>(record);
    }

private:
    template <typename T>
    T take(QStringView key, const QJsonValue &value)
    {
        Result<T> read = Codec<T>::read(value);
        if (!read) {
            fail(read.error().within(key.toString()));
            return T{};
        }
        return std::move(*read);
    }

    void fail(Error error) { m_error = std::move(error); }

    const QJsonObject &m_object;
    std::optional<Error> m_error;
};

// Writes the fields of one object: required ones always, optional ones only when present.
class ObjectWriter {
public:
    template <typename T>
    ObjectWriter &required(const QString &key, const T &value)
    {
        m_object.insert(key, Codec<T>::write(value));
        return *this;
    }

    template <typename T>
    ObjectWriter &optional(const QString &key, const std::optional<T> &value)
    {
        if (value)
            m_object.insert(key, Codec<T>::write(*value));
        return *this;
    }

    template <typename T>
    ObjectWriter &required(QLatin1StringView key, const T &value)
    {
        return required(QString(key), value);
    }

    template <typename T>
    ObjectWriter &optional(QLatin1StringView key, const std::optional<T> &value)
    {
        return optional(QString(key), value);
    }

    // Written as null when absent, so that a cleared value stays cleared.
    template <typename T>
    ObjectWriter &nullable(QLatin1StringView key, const std::optional<T> &value)
    {
        m_object.insert(QString(key), value ? Codec<T>::write(*value) : QJsonValue(QJsonValue::Null));
        return *this;
    }

    QJsonObject take() { return std::move(m_object); }

private:
    QJsonObject m_object;
};

template <FieldRecord T>
struct Codec<T> {
    static Result<T> read(const QJsonValue &value)
    {
        if (!value.isObject())
            return std::unexpected(wrongType("an object"));
        const QJsonObject object = value.toObject();
        ObjectReader in(object);
        T record{};
        T::fields(in, record);
        return in.finish(std::move(record));
    }

    static QJsonValue write(const T &value)
    {
        ObjectWriter out;
        T::fields(out, value);
        return out.take();
    }
};

} // namespace kit::json
