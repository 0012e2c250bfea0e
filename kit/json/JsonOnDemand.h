#pragma once

#include "kit/foundation/ReadableDocument.h"
#include "kit/json/Json.h"
#include "kit/json/MemberArrayScanner.h"

#include <simdjson.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Reads large documents straight into records with simdjson's On-Demand parser, through the same
// fields() lists that write them (JsonFields.h). Nothing is built in between: each value goes
// from the document's bytes into its field, and strings without escapes are converted from the
// document itself rather than copied out first.
//
// What is read is read strictly, with the typed errors and key paths of ObjectReader. Members
// that no field names are skipped; simdjson checks them only as far as the document's structure
// and its UTF-8 go.
namespace kit::json {

namespace ondemand = simdjson::ondemand;

// Bytes whose storage reaches at least simdjson::SIMDJSON_PADDING bytes past their end: the
// parser reads ahead in blocks and needs that room, whatever it holds.
struct PaddedBytes {
    const char *data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0; // readable bytes from `data` on, padding included
};

// The largest document the parser takes in one piece: 4 GiB less a byte.
inline constexpr std::size_t largestDocument = simdjson::SIMDJSON_MAXSIZE_BYTES;

// How a failure of simdjson reads: a value of another type than asked for is `wrongType` (with
// `expected`), everything else (a number beyond a double, a bad escape, broken structure) is
// `notJson`.
Error onDemandError(simdjson::error_code code, const char *expected);

// The UTF-8 bytes of a string value, valid until the next string is read.
Result<std::string_view> readOnDemandText(ondemand::value &value, const char *expected);
// Lets go of the memory strings were unescaped in, once a document has been read.
void releaseOnDemandScratch();

// While one lives, long Base64 values that this thread reads into packed bytes from `text`, and
// the helpers `runOnDemandBlocks` starts from it read, are not decoded but left where they lie
// in `document`, which holds `text` from its offset 0 on and can be read again later. Values
// with escapes in their text, short ones, and those read from other bytes are decoded as ever.
class LeaveBytesInDocument {
public:
    LeaveBytesInDocument(std::shared_ptr<const ReadableDocument> document, QByteArrayView text);
    LeaveBytesInDocument(const LeaveBytesInDocument &) = delete;
    LeaveBytesInDocument &operator=(const LeaveBytesInDocument &) = delete;
    ~LeaveBytesInDocument();

    // Base64 texts from this length on are left in the document: below it the value's own
    // allocation costs as much as its place.
    static constexpr qsizetype shortestLeft = 1024;

    struct Where {
        std::shared_ptr<const ReadableDocument> document;
        QByteArrayView text;
    };

private:
    Where m_where;
    const Where *m_previous;
};

template <typename T>
struct OnDemandCodec;

template <>
struct OnDemandCodec<QString> {
    static Result<QString> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<bool> {
    static Result<bool> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<double> {
    static Result<double> read(ondemand::value &value);
};

// A whole number that fits in 64 bits, also when written with a fraction or exponent ("3.0").
template <>
struct OnDemandCodec<qint64> {
    static Result<qint64> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<QUuid> {
    static Result<QUuid> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<QByteArray> {
    static Result<QByteArray> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<PackedBytes> {
    static Result<PackedBytes> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<CompactText> {
    static Result<CompactText> read(ondemand::value &value);
};

template <>
struct OnDemandCodec<Date> {
    static Result<Date> read(ondemand::value &value);
};

template <NamedEnum E>
struct OnDemandCodec<E> {
    static Result<E> read(ondemand::value &value)
    {
        const Result<std::string_view> text = readOnDemandText(value, "a string");
        if (!text)
            return std::unexpected(text.error());
        const QString name = QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
        if (const std::optional<E> found = enumFromName<E>(name))
            return *found;
        return std::unexpected(badValue(QStringLiteral("unknown value \"%1\"").arg(name)));
    }
};

// A list read from an array; one element that does not read fails it, naming its index.
template <typename List>
struct OnDemandListCodec {
    using T = typename List::value_type;
    static Result<List> read(ondemand::value &value)
    {
        ondemand::array array;
        if (const auto code = value.get_array().get(array))
            return std::unexpected(onDemandError(code, "an array"));
        List list;
        qsizetype index = 0;
        for (auto slot : array) {
            ondemand::value element;
            Result<T> read = [&]() -> Result<T> {
                if (const auto code = slot.get(element))
                    return std::unexpected(onDemandError(code, "a value"));
                return OnDemandCodec<T>::read(element);
            }();
            if (!read)
                return std::unexpected(read.error().within(u'[' + QString::number(index) + u']'));
            list.append(std::move(*read));
            ++index;
        }
        return list;
    }
};

template <typename T>
struct OnDemandCodec<QList<T>> : OnDemandListCodec<QList<T>> {};
template <typename T>
struct OnDemandCodec<ChunkedList<T>> : OnDemandListCodec<ChunkedList<T>> {};

// The JSON text of each object of an array, in order, each slice pointing into the document and
// followed there by at least simdjson::SIMDJSON_PADDING readable bytes. An element that is not an
// object fails the list, naming its index.
Result<std::vector<std::string_view>> onDemandObjectSlices(ondemand::value &value);
// The parser of one thread for slices of a document, kept from slice to slice so that its room
// grows to the longest once; the caller's goes with its scratch, a helper's with the helper.
ondemand::parser &onDemandSliceParser();
// Runs `block` for 0 to `blocks` - 1 on the calling thread and a helper for every other core,
// returning when all have run; the helpers end with the run.
void runOnDemandBlocks(qsizetype blocks, const std::function<void(qsizetype)> &block);

// A chunked list holds a long history of records, most of whose reading is decoding their own
// strings: its records are found in one quick pass over the array and then read a block at a
// time on several threads, each with its parser of their slices. Errors read as a list read in
// one pass reads them: the first element that does not read fails the list, naming its index.
template <FieldRecord T>
struct OnDemandCodec<ChunkedList<T>> {
    // A block is read into a run of the list, which takes it whole.
    static constexpr qsizetype blockSize = ChunkedList<T>::chunkSize;

    static Result<ChunkedList<T>> read(ondemand::value &value)
    {
        Result<std::vector<std::string_view>> slices = onDemandObjectSlices(value);
        if (!slices)
            return std::unexpected(slices.error());
        return readObjects(*slices);
    }

    // Reads the list from the JSON text of each of its objects, each followed in its buffer by at
    // least simdjson::SIMDJSON_PADDING readable bytes.
    static Result<ChunkedList<T>> readObjects(const std::vector<std::string_view> &slices)
    {
        const auto count = static_cast<qsizetype>(slices.size());
        const qsizetype blocks = (count + blockSize - 1) / blockSize;
        // Each record is read into its place in its block's run, allocated once at its size: a
        // history's records are written into memory once, never moved after.
        std::vector<QList<T>> runs(static_cast<std::size_t>(blocks));
        std::vector<std::optional<Error>> failures(static_cast<std::size_t>(blocks));
        runOnDemandBlocks(blocks, [&](qsizetype block) {
            ondemand::parser &parser = onDemandSliceParser();
            const qsizetype end = std::min(count, (block + 1) * blockSize);
            QList<T> &run = runs[static_cast<std::size_t>(block)];
            run.reserve(end - block * blockSize);
            for (qsizetype index = block * blockSize; index < end; ++index) {
                Result<T> element = readSlice(parser, slices[static_cast<std::size_t>(index)]);
                if (!element) {
                    failures[static_cast<std::size_t>(block)] =
                        element.error().within(u'[' + QString::number(index) + u']');
                    return;
                }
                run.append(std::move(*element));
            }
        });
        ChunkedList<T> list;
        for (qsizetype block = 0; block < blocks; ++block) {
            if (std::optional<Error> &failure = failures[static_cast<std::size_t>(block)])
                return std::unexpected(std::move(*failure));
            list.appendRun(std::move(runs[static_cast<std::size_t>(block)]));
        }
        return list;
    }

private:
    static Result<T> readSlice(ondemand::parser &parser, std::string_view slice)
    {
        ondemand::document document;
        const simdjson::padded_string_view view(slice.data(), slice.size(), slice.size() + simdjson::SIMDJSON_PADDING);
        if (const auto code = parser.iterate(view).get(document))
            return std::unexpected(onDemandError(code, "an object"));
        ondemand::value element;
        if (const auto code = document.get_value().get(element))
            return std::unexpected(onDemandError(code, "an object"));
        return OnDemandCodec<T>::read(element);
    }
};

// Reads the fields of one object, with the rules of ObjectReader: a required field that is
// absent or null fails, an optional one that is absent or null is none. The fields are looked
// up in the order of the list, which is the order the writer puts them in, so each lookup
// usually finds its member next.
class OnDemandReader {
public:
    explicit OnDemandReader(ondemand::object &object) : m_object(object) {}

    template <typename T>
    void required(QLatin1StringView key, T &field)
    {
        if (m_error)
            return;
        ondemand::value value;
        if (!find(key, value))
            return;
        if (m_absent) {
            m_error = Error{Error::Code::missingKey, QString(key), QStringLiteral("required key is missing")};
            return;
        }
        take(key, value, field);
    }

    template <typename T>
    void optional(QLatin1StringView key, std::optional<T> &field)
    {
        if (m_error)
            return;
        field.reset();
        ondemand::value value;
        if (!find(key, value) || m_absent)
            return;
        T read{};
        take(key, value, read);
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
    // False on an error; otherwise `m_absent` tells whether the member is missing or null.
    bool find(QLatin1StringView key, ondemand::value &value);

    template <typename T>
    void take(QLatin1StringView key, ondemand::value &value, T &field)
    {
        Result<T> read = OnDemandCodec<T>::read(value);
        if (!read) {
            m_error = read.error().within(QString(key));
            return;
        }
        field = std::move(*read);
    }

    ondemand::object &m_object;
    bool m_absent = false;
    std::optional<Error> m_error;
};

template <FieldRecord T>
struct OnDemandCodec<T> {
    static Result<T> read(ondemand::value &value)
    {
        ondemand::object object;
        if (const auto code = value.get_object().get(object))
            return std::unexpected(onDemandError(code, "an object"));
        OnDemandReader in(object);
        T record{};
        T::fields(in, record);
        return in.finish(std::move(record));
    }
};

// Opens a document for reading; the parser keeps its state and must outlive the document.
Result<ondemand::document> openOnDemand(ondemand::parser &parser, PaddedBytes bytes);

// Reads a whole document whose top level is the record `T`.
template <FieldRecord T>
Result<T> decodeOnDemand(PaddedBytes bytes)
{
    ondemand::parser parser;
    Result<ondemand::document> document = openOnDemand(parser, bytes);
    if (!document)
        return std::unexpected(document.error());
    ondemand::object object;
    if (const auto code = document->get_object().get(object))
        return std::unexpected(onDemandError(code, "an object"));
    OnDemandReader in(object);
    T record{};
    T::fields(in, record);
    releaseOnDemandScratch();
    return in.finish(std::move(record));
}

// Reads the record `T` as the above, from a document in which a scan found the array of its
// chunked list `member` (the field `name`): the list's objects are read a block at a time on
// several threads straight from the scan's slices, and the rest of the document, copied without
// them, as a small document of its own. The whole document is never walked first.
template <FieldRecord T, typename Element>
Result<T> decodeOnDemand(PaddedBytes bytes, const MemberArray &array, ChunkedList<Element> T::*member,
                         QLatin1StringView name)
{
    Result<ChunkedList<Element>> list = OnDemandCodec<ChunkedList<Element>>::readObjects(array.objects);
    if (!list)
        return std::unexpected(list.error().within(QString(name)));
    QByteArray rest;
    const std::size_t head = array.open + 1;
    const std::size_t tail = bytes.size - array.close;
    rest.reserve(static_cast<qsizetype>(head + tail + simdjson::SIMDJSON_PADDING));
    rest.append(bytes.data, static_cast<qsizetype>(head)).append(bytes.data + array.close, static_cast<qsizetype>(tail));
    const auto size = static_cast<std::size_t>(rest.size());
    Result<T> record = decodeOnDemand<T>(PaddedBytes{rest.constData(), size, static_cast<std::size_t>(rest.capacity())});
    if (!record)
        return record;
    (*record).*member = std::move(*list);
    return record;
}

// The same for bytes without room behind them: they are copied once into a buffer that has it.
template <FieldRecord T>
Result<T> decodeOnDemand(QByteArrayView bytes)
{
    QByteArray padded;
    padded.reserve(bytes.size() + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING));
    padded.append(bytes);
    const auto size = static_cast<std::size_t>(padded.size());
    return decodeOnDemand<T>(PaddedBytes{padded.constData(), size, size + simdjson::SIMDJSON_PADDING});
}

} // namespace kit::json
