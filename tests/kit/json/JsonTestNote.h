#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace jsontest {

// A small record of every kind of field, for the JSON readers' and writers' tests.
struct Note {
    QString text;
    std::optional<double> weight;
    QList<qint64> counts;

    friend bool operator==(const Note &, const Note &) = default;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &note)
    {
        f.required(QLatin1StringView("text"), note.text);
        f.optional(QLatin1StringView("weight"), note.weight);
        f.required(QLatin1StringView("counts"), note.counts);
    }
};

} // namespace jsontest
