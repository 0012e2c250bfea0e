#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

#include <array>
#include <string_view>

namespace kit {

// Whether the activity database may be read: it exists and is SQLite (`granted`), the system
// refused to open it (`needsFullDiskAccess`), or there is none that can be read
// (`unavailable`, always so on Linux, where no desktop keeps such a record).
enum class MacScreenTimeAccess { granted, needsFullDiskAccess, unavailable };

template <>
struct EnumNames<MacScreenTimeAccess> {
    static constexpr std::array<std::string_view, 3> names{"granted", "needsFullDiskAccess", "unavailable"};
};

// One use of one application from the activity database, in seconds since 2001-01-01 UTC.
struct MacScreenTimeRecord {
    QString bundleID;
    double start = 0;
    double end = 0;

    friend bool operator==(const MacScreenTimeRecord &, const MacScreenTimeRecord &) = default;
};

// One stream of the activity database with its number of rows.
struct MacKnowledgeStream {
    QString name;
    qint64 rows = 0;

    friend bool operator==(const MacKnowledgeStream &, const MacKnowledgeStream &) = default;
};

} // namespace kit
