#pragma once

#include "core/analysis/search/VaviFilter.h"
#include "kit/foundation/EnumNames.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {

// What the library's list shows: a sidebar section. Only the payload of the section's own case
// takes part in equality and hashing, so a section made by hand compares like one made by the
// factories below.
struct VaviLibrarySection {
    enum class Case { all, today, pinned, kind, pinboard, app };

    Case which = Case::all;
    // The kind filter of a `kind` section.
    VaviFilter filter = VaviFilter::all;
    // The board of a `pinboard` section.
    QUuid pinboardID;
    // The source application's identifier of an `app` section.
    QString appID;

    static VaviLibrarySection all() { return {}; }
    static VaviLibrarySection today() { return {.which = Case::today}; }
    static VaviLibrarySection pinned() { return {.which = Case::pinned}; }
    static VaviLibrarySection kind(VaviFilter filter) { return {.which = Case::kind, .filter = filter}; }
    static VaviLibrarySection pinboard(const QUuid &id) { return {.which = Case::pinboard, .pinboardID = id}; }
    static VaviLibrarySection app(const QString &id) { return {.which = Case::app, .appID = id}; }

    // The board shown, for a `pinboard` section only.
    std::optional<QUuid> board() const
    {
        return which == Case::pinboard ? std::optional<QUuid>(pinboardID) : std::nullopt;
    }

    friend bool operator==(const VaviLibrarySection &a, const VaviLibrarySection &b);
};

size_t qHash(const VaviLibrarySection &section, size_t seed = 0);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviLibrarySection::Case> {
    static constexpr std::array<std::string_view, 6> names{"all", "today", "pinned", "kind", "pinboard", "app"};
};
