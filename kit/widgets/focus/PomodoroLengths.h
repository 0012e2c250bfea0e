#pragma once

#include "kit/json/Json.h"
#include "kit/widgets/focus/PomodoroPhase.h"

#include <QJsonObject>

#include <array>

namespace kit {

// The minutes of the three phases of a pomodoro timer. The stored numbers are kept as they
// were written; every use reads them through `minutes`, which bounds them to 1…180.
struct PomodoroLengths {
    static constexpr qint64 shortest = 1;
    static constexpr qint64 longest = 180;
    // The lengths offered to choose from, in minutes.
    static constexpr std::array<qint64, 5> focusChoices{15, 25, 30, 45, 50};
    static constexpr std::array<qint64, 3> shortBreakChoices{3, 5, 10};
    static constexpr std::array<qint64, 4> longBreakChoices{10, 15, 20, 30};

    qint64 focus = 25;
    qint64 shortBreak = 5;
    qint64 longBreak = 15;

    static constexpr qint64 bounded(qint64 minutes) { return minutes < shortest ? shortest : minutes > longest ? longest : minutes; }

    qint64 minutes(PomodoroPhase phase) const { return bounded(stored(phase)); }
    qint64 seconds(PomodoroPhase phase) const { return minutes(phase) * 60; }
    // Stores the bounded value for the phase and gives it back.
    qint64 setMinutes(qint64 minutes, PomodoroPhase phase);

    // Each key is read on its own; one that is absent or no integer takes its default. Fails
    // only for a value that is not an object (through the codec).
    static json::Result<PomodoroLengths> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const PomodoroLengths &, const PomodoroLengths &) = default;

private:
    qint64 stored(PomodoroPhase phase) const;
};

} // namespace kit
