#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace kit {

// A guided breathing exercise: a pattern of steps, a session of whole breaths from a start, and
// the moment of a session at any instant. Everything follows from the start and the instant.
struct BreathingStep {
    enum class Kind { inhale, holdFull, exhale, holdEmpty };

    Kind kind = Kind::inhale;
    double seconds = 0;

    friend bool operator==(const BreathingStep &, const BreathingStep &) = default;
};

enum class BreathingPattern { box, relax, calm };

template <>
struct EnumNames<BreathingPattern> {
    static constexpr std::array<std::string_view, 3> names{"box", "relax", "calm"};
    static constexpr std::array<std::string_view, 3> titles{"Box", "Relax", "Calm"};
};

namespace BreathingPatterns {

// Box 4/4/4/4, relax 4/7/8, calm 5/5.
QList<BreathingStep> steps(BreathingPattern pattern);
// Seconds of one breath.
double cycle(BreathingPattern pattern);
// "4·4·4·4", "4·7·8", "5·5".
QString rhythm(BreathingPattern pattern);
// "In for 4, hold for 7, out for 8".
QString summary(BreathingPattern pattern);

} // namespace BreathingPatterns

struct BreathingSession {
    static constexpr std::array<int, 3> minuteChoices{1, 3, 5};

    Date start;
    BreathingPattern pattern = BreathingPattern::box;
    // Whole breaths, at least 1.
    qint64 breaths = 1;

    // As many whole breaths as fit the minutes best, at least one.
    static BreathingSession make(Date start, BreathingPattern pattern, qint64 minutes);
    // Seconds, ending with the last exhale: a final empty hold is left out.
    double duration() const;
    Date end() const { return start.adding(duration()); }
    // The elapsed seconds at which the step in progress ends; a call within a millisecond of a
    // boundary gets the end of the step after it. Never past the session's end.
    double nextChange(double elapsed) const;

    friend bool operator==(const BreathingSession &, const BreathingSession &) = default;
};

struct BreathingMoment {
    // The fullness shown at rest, at which the first breath starts and the last one ends.
    static constexpr double restingFullness = 0.45;

    // None when no session runs.
    std::optional<BreathingStep::Kind> step;
    // How full the breath is drawn, 0 to 1.
    double fullness = restingFullness;
    // The share of the session still to go.
    double left = 0;
    // Whole seconds left in the step and in the session, at least 1 while running.
    qint64 count = 0;
    qint64 secondsLeft = 0;

    static BreathingMoment make(const std::optional<BreathingSession> &session, Date at);

    bool isActive() const { return step.has_value(); }
    // "In", "Hold", "Out", "Hold"; "Breathe" at rest.
    QString word() const;
    // "Breathe in", "Hold", "Breathe out", "Hold"; "Breathe" at rest.
    QString prompt() const;

    friend bool operator==(const BreathingMoment &, const BreathingMoment &) = default;
};

} // namespace kit
