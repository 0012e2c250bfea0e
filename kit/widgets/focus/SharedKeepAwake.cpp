/*
 * Builds keep-awake sessions, judges whether one still counts, and converts them and the document
 * around them to and from JSON. Session::make() works out the end once, from the start and the
 * minutes; isLive() later holds that end against the present and the stored boot time against the
 * current one.
 */
#include "kit/widgets/focus/SharedKeepAwake.h"

#include "kit/documents/shelf/ShelfBoot.h"
#include "kit/json/TolerantReader.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

std::optional<SharedKeepAwake::Mode> SharedKeepAwake::modeFromRaw(const QString &raw)
{
    if (raw == "display"_L1)
        return Mode::display;
    if (raw == "system"_L1)
        return Mode::system;
    // Unknown text gives none here, whereas readMode() takes anything but "system" as display.
    return std::nullopt;
}

SharedKeepAwake::Mode SharedKeepAwake::readMode(const QJsonValue &value)
{
    return value.isString() && value.toString() == "system"_L1 ? Mode::system : Mode::display;
}

QString SharedKeepAwake::modeText(Mode mode)
{
    return mode == Mode::system ? u"system"_s : u"display"_s;
}

SharedKeepAwake::Session SharedKeepAwake::Session::make(std::optional<qint64> minutes, Mode mode, Date startedAt,
                                                        Date bootTime)
{
    // Clamped, and worked out in seconds as a double: minutes × 60 of a caller's 64-bit number
    // could overflow.
    if (minutes)
        minutes = std::clamp(*minutes, -longestMinutes, longestMinutes);
    std::optional<Date> until;
    // 90 minutes end 5400 s after the start. No minutes means no end; 0 or fewer give an end not
    // after the start, so the session is never live from then on.
    if (minutes)
        until = startedAt.adding(static_cast<double>(*minutes) * 60.0);
    return Session{.mode = mode, .minutes = minutes, .until = until, .startedAt = startedAt, .bootTime = bootTime};
}

bool SharedKeepAwake::Session::isLive(Date now, std::optional<Date> boot) const
{
    if (until && *until <= now)
        return false;
    // The difference counts in both directions, within a tolerance. With no boot time known, the
    // end alone decides.
    return !boot || std::abs(bootTime.secondsSince(*boot)) <= bootTolerance;
}

json::Result<SharedKeepAwake::Session> SharedKeepAwake::Session::fromJson(const QJsonObject &object)
{
    // Both dates need a value before the reader runs; distantPast stands in for them.
    Session session{.mode = readMode(object.value("mode"_L1)), .startedAt = distantPast, .bootTime = distantPast};
    TolerantReader reader(object);
    reader.optional("minutes"_L1, session.minutes);
    reader.optional("until"_L1, session.until);
    reader.required("startedAt"_L1, session.startedAt);
    reader.required("bootTime"_L1, session.bootTime);
    return session;
}

QJsonObject SharedKeepAwake::Session::toJson() const
{
    QJsonObject object{{"mode"_L1, modeText(mode)},
                       {"startedAt"_L1, startedAt.toJson()},
                       {"bootTime"_L1, bootTime.toJson()}};
    if (minutes)
        object.insert("minutes"_L1, *minutes);
    if (until)
        object.insert("until"_L1, until->toJson());
    return object;
}

std::optional<Date> SharedKeepAwake::currentBootTime(Date now)
{
    const Date boot = ShelfBoot::current(now).time;
    // The reader falls back to `now` itself when it learns nothing at all.
    if (boot == now)
        return std::nullopt;
    return boot;
}

json::Result<SharedKeepAwake> SharedKeepAwake::fromJson(const QJsonObject &object)
{
    std::optional<Session> session;
    // Dereferenced without a check because Session::fromJson() returns a session on its only path;
    // an error return added there would need a test here.
    if (const QJsonValue stored = object.value("session"_L1); stored.isObject())
        session = *Session::fromJson(stored.toObject());
    return SharedKeepAwake{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .session = session,
    };
}

QJsonObject SharedKeepAwake::toJson() const
{
    QJsonObject object{{"version"_L1, version}};
    // Without a session the key is left out, which fromJson() reads back as none.
    if (session)
        object.insert("session"_L1, session->toJson());
    return object;
}

} // namespace kit
