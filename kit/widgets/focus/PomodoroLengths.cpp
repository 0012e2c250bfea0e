/*
 * Maps each phase to its field for reading and writing, and converts the three lengths to and from
 * JSON. Writing through setMinutes() bounds the number first, while fromJson() takes it as it
 * stands.
 */
#include "kit/widgets/focus/PomodoroLengths.h"

using namespace Qt::StringLiterals;

namespace kit {

qint64 PomodoroLengths::stored(PomodoroPhase phase) const
{
    switch (phase) {
    case PomodoroPhase::focus:
        return focus;
    case PomodoroPhase::shortBreak:
        return shortBreak;
    case PomodoroPhase::longBreak:
        return longBreak;
    }
    // Reached only by a value that is none of the enum's cases.
    return focus;
}

qint64 PomodoroLengths::setMinutes(qint64 minutes, PomodoroPhase phase)
{
    // A request for 0 is stored as 1, and one for 500 as 180.
    const qint64 value = bounded(minutes);
    switch (phase) {
    case PomodoroPhase::focus:
        focus = value;
        break;
    case PomodoroPhase::shortBreak:
        shortBreak = value;
        break;
    case PomodoroPhase::longBreak:
        longBreak = value;
        break;
    }
    return value;
}

json::Result<PomodoroLengths> PomodoroLengths::fromJson(const QJsonObject &object)
{
    const PomodoroLengths defaults;
    const auto read = [&object](QLatin1StringView key, qint64 fallback) {
        // An absent key gives an undefined value, which is no integer: an object with only a focus
        // of 40 becomes 40, 5 and 15.
        return json::Codec<qint64>::read(object.value(key)).value_or(fallback);
    };
    return PomodoroLengths{
        .focus = read("focus"_L1, defaults.focus),
        .shortBreak = read("shortBreak"_L1, defaults.shortBreak),
        .longBreak = read("longBreak"_L1, defaults.longBreak),
    };
}

QJsonObject PomodoroLengths::toJson() const
{
    return QJsonObject{{"focus"_L1, focus}, {"shortBreak"_L1, shortBreak}, {"longBreak"_L1, longBreak}};
}

} // namespace kit
