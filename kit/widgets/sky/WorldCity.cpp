/*
 * Builds a city's text id, resolves its time zone, converts it to and from JSON and hashes it.
 */
#include "kit/widgets/sky/WorldCity.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace kit {

QString WorldCity::id() const
{
    // Coordinates and zone take no part, so two cities with the same name and country share an id.
    return name + u", "_s + country;
}

QTimeZone WorldCity::timeZone() const
{
    const QByteArray identifier = zone.toUtf8();
    // Constructing from an identifier Qt doesn't know would give an invalid zone, so unknown ones
    // fall back to the system's.
    if (QTimeZone::isTimeZoneIdAvailable(identifier))
        return QTimeZone(identifier);
    return QTimeZone::systemTimeZone();
}

json::Result<WorldCity> WorldCity::fromJson(const QJsonObject &object)
{
    json::ObjectReader in(object);
    WorldCity city;
    city.name = in.required<QString>(u"name");
    city.country = in.required<QString>(u"country");
    city.latitude = in.required<double>(u"latitude");
    city.longitude = in.required<double>(u"longitude");
    city.zone = in.required<QString>(u"zone");
    return in.finish(std::move(city));
}

QJsonObject WorldCity::toJson() const
{
    // Keys must match those fromJson reads, or saved cities won't load.
    json::ObjectWriter out;
    out.required("name"_L1, name)
        .required("country"_L1, country)
        .required("latitude"_L1, latitude)
        .required("longitude"_L1, longitude)
        .required("zone"_L1, zone);
    return out.take();
}

size_t qHash(const WorldCity &city, size_t seed) noexcept
{
    // Zero of either sign is the same coordinate, as equality says.
    const auto coordinate = [](double value) { return value == 0 ? 0.0 : value; };
    // A latitude of -0.0 compares equal to 0, so it enters the hash as 0.0.
    return qHashMulti(seed, city.name, city.country, coordinate(city.latitude), coordinate(city.longitude),
                      city.zone);
}

} // namespace kit
