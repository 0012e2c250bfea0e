#pragma once

#include "kit/foundation/Date.h"

#include <QList>

#include <array>
#include <initializer_list>
#include <optional>
#include <variant>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kit {

// A weekend countdown: which days of the week are the weekend, whether a moment falls in one
// or in the working stretch between two, with the local day boundaries of both. Weekdays are
// the calendar's numbers, 1 (Sunday) to 7 (Saturday).
class WeekendCountdown {
public:
    // From the start of one day to the start of the first day after the span.
    struct Interval {
        Date start;
        Date end;
        friend bool operator==(const Interval &, const Interval &) = default;
    };
    // A working day: the stretch began at `since` (the end of the last weekend) and the next
    // weekend is `next`.
    struct Weekdays {
        Date since;
        Interval next;
        friend bool operator==(const Weekdays &, const Weekdays &) = default;
    };
    // A weekend day, with the whole run of weekend days it belongs to.
    struct Weekend {
        Interval run;
        friend bool operator==(const Weekend &, const Weekend &) = default;
    };
    struct Always {
        friend bool operator==(const Always &, const Always &) = default;
    };
    struct Never {
        friend bool operator==(const Never &, const Never &) = default;
    };
    using Phase = std::variant<Weekdays, Weekend, Always, Never>;

    struct Remaining {
        int days = 0;
        int hours = 0;
        int minutes = 0;
        friend bool operator==(const Remaining &, const Remaining &) = default;
    };

    // Saturday and Sunday.
    static constexpr std::array<int, 2> defaultDays{7, 1};

    WeekendCountdown() : WeekendCountdown({defaultDays[0], defaultDays[1]}) {}
    // Numbers outside 1 to 7 are dropped.
    explicit WeekendCountdown(std::initializer_list<int> days);
    explicit WeekendCountdown(const QList<int> &days);

    // The weekend days, ascending.
    QList<int> days() const;
    bool contains(int weekday) const { return weekday >= 1 && weekday <= 7 && (m_days & (1u << weekday)); }

    // The phase of the calendar day holding the moment; nothing for a moment that is not
    // finite, unless the phase does not depend on it (all days or none).
    std::optional<Phase> phase(Date at, const icu::Calendar &calendar) const;
    // Up to `count` moments after `after` at which the phase changes, ascending.
    QList<Date> boundaries(Date after, int count, const icu::Calendar &calendar) const;
    // How far the working stretch has run, 0 to 1; nothing on a weekend day.
    std::optional<double> weekdayProgress(Date at, const icu::Calendar &calendar) const;
    // Days, hours and minutes from now to the target, seconds dropped; zeros when the target
    // is not later.
    static Remaining remaining(Date from, Date to, const icu::Calendar &calendar);

    friend bool operator==(const WeekendCountdown &, const WeekendCountdown &) = default;

private:
    unsigned m_days = 0; // bit n set: weekday n is a weekend day
};

} // namespace kit
