#pragma once

#include "kit/foundation/Date.h"

#include <QtGlobal>

namespace kit {

// Where an event stands at a moment: under way until its end, starting in so many minutes
// today, tomorrow, on a later day, all day today, or over.
struct AgendaCountdown {
    enum class Kind { happening, startsIn, tomorrow, later, allDay, over };

    Kind kind = Kind::over;
    // The end of an event under way, or the start of one tomorrow or later; 0 otherwise.
    Date moment;
    // Whole minutes until a start later today, at least 1; 0 otherwise.
    qint64 minutes = 0;

    static AgendaCountdown happening(Date until) { return {Kind::happening, until, 0}; }
    static AgendaCountdown startsIn(qint64 minutes) { return {Kind::startsIn, Date{}, minutes}; }
    static AgendaCountdown tomorrow(Date start) { return {Kind::tomorrow, start, 0}; }
    static AgendaCountdown later(Date start) { return {Kind::later, start, 0}; }
    static AgendaCountdown allDay() { return {Kind::allDay, Date{}, 0}; }
    static AgendaCountdown over() { return {Kind::over, Date{}, 0}; }

    friend bool operator==(const AgendaCountdown &, const AgendaCountdown &) = default;
};

} // namespace kit
