#pragma once

#include "kit/foundation/EnumNames.h"

#include <QtGlobal>

namespace kit {

// Whether the calendar store lets the agenda read events.
enum class AgendaAccess { unknown, notAsked, denied, granted };

template <>
struct EnumNames<AgendaAccess> {
    static constexpr std::array<std::string_view, 4> names{"unknown", "notAsked", "denied", "granted"};
};

// The store's answer about access to events: full access reads, "not determined" has not been
// asked, and anything else (restricted, denied, write only, unknown answers) cannot read.
struct AgendaAccessStatus {
    static constexpr qint64 notDetermined = 0;
    static constexpr qint64 fullAccess = 3;

    static constexpr AgendaAccess access(qint64 status)
    {
        if (status == fullAccess)
            return AgendaAccess::granted;
        if (status == notDetermined)
            return AgendaAccess::notAsked;
        return AgendaAccess::denied;
    }
};

} // namespace kit
