/*
 * Converts a finished focus session to and from JSON, giving an error instead of a partly filled
 * session when a key cannot be read.
 */
#include "kit/widgets/focus/PomodoroSession.h"

using namespace Qt::StringLiterals;

namespace kit {

json::Result<PomodoroSession> PomodoroSession::fromJson(const QJsonObject &object)
{
    const json::Result<Date> end = json::Codec<Date>::read(object.value("end"_L1));
    // `end` is checked first, so when both keys are bad the caller gets the error for this one.
    if (!end)
        return std::unexpected(end.error().within(u"end"_s));
    const json::Result<qint64> minutes = json::Codec<qint64>::read(object.value("minutes"_L1));
    if (!minutes)
        return std::unexpected(minutes.error().within(u"minutes"_s));
    return PomodoroSession{.end = *end, .minutes = *minutes};
}

QJsonObject PomodoroSession::toJson() const
{
    return QJsonObject{{"end"_L1, end.toJson()}, {"minutes"_L1, minutes}};
}

} // namespace kit
