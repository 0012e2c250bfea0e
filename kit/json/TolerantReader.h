#pragma once

#include "kit/json/Json.h"

#include <QJsonObject>

#include <optional>

namespace kit {

// A record whose fields() list is read tolerantly declares
//
//   static constexpr kit::json::Reading reading = kit::json::Reading::tolerant;
//
// and may bring what it read back within range in `static void normalise(Self &)`.
template <typename T>
concept TolerantRecord = json::FieldRecord<T> && T::reading == json::Reading::tolerant;

// Reads a record's fields() list one key at a time. A key that is missing, null or cannot be
// read leaves its field as it was (the caller starts from the defaults), so one bad key never
// costs another key its value and a damaged file never stops the program. A nested tolerant
// record is read the same way, key by key.
class TolerantReader {
public:
    explicit TolerantReader(const QJsonObject &object) : m_object(object) {}

    // Reads every field of `record` it can, then lets the record tidy what it read.
    template <TolerantRecord T>
    void readFields(T &record)
    {
        T::fields(*this, record);
        if constexpr (requires { T::normalise(record); })
            T::normalise(record);
    }

    // The field list's entries. A required or optional key that does not read keeps its field.
    template <typename T>
    void required(QLatin1StringView key, T &field)
    {
        read(key, field);
    }

    template <typename T>
    void optional(QLatin1StringView key, std::optional<T> &field)
    {
        T value{};
        if (read(key, value))
            field = std::move(value);
    }

    // A field whose "none" is written as null: a missing key keeps the field, while a null or
    // unreadable value makes it none.
    template <typename T>
    void nullable(QLatin1StringView key, std::optional<T> &field)
    {
        if (!m_object.contains(key))
            return;
        T value{};
        if (read(key, value))
            field = std::move(value);
        else
            field.reset();
    }

private:
    template <typename T>
    bool read(QLatin1StringView key, T &field)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return false;
        if constexpr (TolerantRecord<T>) {
            if (!value.isObject())
                return false;
            const QJsonObject nested = value.toObject();
            TolerantReader(nested).readFields(field);
            return true;
        } else {
            json::Result<T> read = json::Codec<T>::read(value);
            if (!read)
                return false;
            field = std::move(*read);
            return true;
        }
    }

    const QJsonObject &m_object;
};

} // namespace kit
