#pragma once

#include "kit/widgets/sky/WorldCity.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kit {

// The built-in table of world cities for world clocks: 414 rows, built once per process on
// first use (safely from any thread) and never changed afterwards.
class WorldCities {
public:
    WorldCities() = delete;

    // Every row, sorted by name in the standard order of the locale in force when first asked;
    // rows whose names compare equal keep their table order.
    static const QList<WorldCity> &all();
    // The city whose id is exactly `id` (case and spacing count); where two rows share an id,
    // the first of `all`.
    static std::optional<WorldCity> city(QStringView id);
    // The cities for a type-ahead query, blind to case and accents: first those whose name
    // begins with it, then those whose name holds it, whose country begins with or holds it, or
    // whose "name, country" begins with it, each group in the order of `all`. A query that is
    // blank once trimmed gives `all`.
    static QList<WorldCity> search(QStringView query);

    // The text with canonical decomposition, case folding and every nonspacing mark removed, the
    // same for every locale: the form queries and names are compared in.
    static QString fold(QStringView text);
};

} // namespace kit
