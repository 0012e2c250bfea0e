#pragma once

#include "kit/foundation/Json.h"

#include <optional>

namespace kit {

// Reads the fields of a settings object one key at a time. A key that is missing, null or
// cannot be read leaves its field as it was (the caller starts from the defaults), so one
// bad key never costs another key its value and a damaged file never stops the program.
class TolerantReader {
public:
    explicit TolerantReader(const QJsonObject &object) : m_object(object) {}

    // Takes the key's value into `field` when it reads; answers whether it did.
    template <typename T>
    bool read(QStringView key, T &field) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return false;
        kit::json::Result<T> read = kit::json::Codec<T>::read(value);
        if (!read)
            return false;
        field = std::move(*read);
        return true;
    }

    template <typename T>
    bool read(QStringView key, std::optional<T> &field) const
    {
        T value{};
        if (!read(key, value))
            return false;
        field = std::move(value);
        return true;
    }

    // For a field whose "none" is written as null: a missing key keeps the field, while a
    // null or unreadable value makes it none.
    template <typename T>
    void readNullable(QStringView key, std::optional<T> &field) const
    {
        if (!m_object.contains(key))
            return;
        if (!read(key, field))
            field.reset();
    }

    // The nested object under the key, when it is one.
    std::optional<QJsonObject> object(QStringView key) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isObject())
            return std::nullopt;
        return value.toObject();
    }

private:
    const QJsonObject &m_object;
};

} // namespace kit
