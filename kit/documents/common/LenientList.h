#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace kit {

// How the widget documents read their stored lists: one element at a time, so one element
// another program wrote wrongly costs that element and never its neighbours or the document.
// A key that holds no array reads as an empty list.
struct LenientList {
    // The elements `read` makes something of, in stored order. `read` takes one element and
    // gives an optional value.
    template <typename Read>
    static auto read(const QJsonValue &value, Read read)
    {
        using T = typename std::invoke_result_t<Read, const QJsonValue &>::value_type;
        QList<T> list;
        if (!value.isArray())
            return list;
        const QJsonArray array = value.toArray();
        list.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (std::optional<T> decoded = read(element))
                list.append(std::move(*decoded));
        }
        return list;
    }

    // As `read`, then a later element with an id already seen is dropped: the first wins, so
    // two programs that wrote the same id never make one of them change the other's element.
    template <typename Read, typename Id>
    static auto readUnique(const QJsonValue &value, Read read, Id id)
    {
        auto list = LenientList::read(value, read);
        using Key = std::decay_t<std::invoke_result_t<Id, const typename decltype(list)::value_type &>>;
        QSet<Key> seen;
        seen.reserve(list.size());
        list.removeIf([&](const auto &element) {
            const Key key = id(element);
            if (seen.contains(key))
                return true;
            seen.insert(key);
            return false;
        });
        return list;
    }

    // An array of texts; anything else, an array with one element of another type included,
    // reads as empty.
    static QStringList texts(const QJsonValue &value)
    {
        QStringList texts;
        if (!value.isArray())
            return texts;
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array) {
            if (!element.isString())
                return {};
            texts.append(element.toString());
        }
        return texts;
    }
};

} // namespace kit
