#pragma once

#include "kit/documents/focus/FocusTotal.h"
#include "kit/foundation/Date.h"

#include <QString>

namespace kit {

// One day of the current week as a focus widget shows it: the focus of all applications that
// day, and where the day stands against today.
struct FocusWeekDay {
    // The first instant of the day.
    Date date;
    QString key;
    FocusTotal total;
    bool isToday = false;
    // A day still to come.
    bool isAhead = false;

    friend bool operator==(const FocusWeekDay &, const FocusWeekDay &) = default;
};

} // namespace kit
