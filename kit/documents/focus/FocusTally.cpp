/*
 * Converts one tally of focus minutes and rounds between its struct and a JSON object. Reading is
 * strict: all four fields must read, and the first that does not, in the order day, app, minutes,
 * rounds, ends it with an error.
 */
#include "kit/documents/focus/FocusTally.h"

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A missing key reaches the codec as an undefined value, so it takes the same path as a wrong
// type. The error is wrapped with the key, which tells the caller which field failed.
template <typename T>
json::Result<T> required(const QJsonObject &object, QLatin1StringView key)
{
    json::Result<T> value = json::Codec<T>::read(object.value(key));
    if (!value)
        return std::unexpected(value.error().within(QString(key)));
    return value;
}

} // namespace

json::Result<FocusTally> FocusTally::fromJson(const QJsonObject &object)
{
    // Not const, unlike the two numbers below, so that the text can be moved into the result.
    json::Result<QString> day = required<QString>(object, "day"_L1);
    if (!day)
        return std::unexpected(day.error());
    json::Result<QString> app = required<QString>(object, "app"_L1);
    if (!app)
        return std::unexpected(app.error());
    const json::Result<qint64> minutes = required<qint64>(object, "minutes"_L1);
    if (!minutes)
        return std::unexpected(minutes.error());
    const json::Result<qint64> rounds = required<qint64>(object, "rounds"_L1);
    if (!rounds)
        return std::unexpected(rounds.error());
    return FocusTally{.day = std::move(*day), .app = std::move(*app), .minutes = *minutes, .rounds = *rounds};
}

QJsonObject FocusTally::toJson() const
{
    return QJsonObject{{"day"_L1, day}, {"app"_L1, app}, {"minutes"_L1, minutes}, {"rounds"_L1, rounds}};
}

} // namespace kit
