/*
 * Pins down the city table and the lookups built on it: the rows and their order, exact lookup by
 * id, the folded search, and the JSON form and hash of one city. An id is the name and the country
 * joined by a comma and a space, and the tests mostly pick rows by it. The sorted list from all()
 * is the common base: search results are compared with it or with a selection that keeps its
 * order.
 */
#include "kit/widgets/sky/WorldCities.h"

#include "kit/foundation/StandardOrder.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSet>

#include <algorithm>

using kit::WorldCities;
using kit::WorldCity;
using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the cities, so a comparison of ids also checks how a result is sorted.
QStringList idsOf(const QList<WorldCity> &cities)
{
    QStringList ids;
    for (const WorldCity &city : cities)
        ids.append(city.id());
    return ids;
}

// The row of `all` with the id; a failure names the missing one.
const WorldCity &cityNamed(const QString &id)
{
    const auto &all = WorldCities::all();
    const auto found = std::find_if(all.begin(), all.end(), [&](const WorldCity &city) { return city.id() == id; });
    EXPECT_NE(found, all.end()) << qPrintable(id);
    static const WorldCity empty;
    return found == all.end() ? empty : *found;
}

} // namespace

TEST(WorldCitiesTest, TableHoldsEveryRowWithItsTellingValues)
{
    const QList<WorldCity> &all = WorldCities::all();
    // Stops the test on a wrong size, since the extremes below dereference iterators into the list
    // and need at least one row.
    ASSERT_EQ(all.size(), 414);

    const struct {
        const char *id;
        double latitude, longitude;
        // A null zone means that only the coordinates of the row are compared.
        const char *zone;
    } telling[] = {
        {"Ushuaia, Argentina", -54.802, -68.303, "America/Argentina/Ushuaia"},
        {"Suva, Fiji", -18.142, 178.442, nullptr},
        {"Apia, Samoa", -13.834, -171.766, "Pacific/Apia"},
        {"Honolulu, United States", 21.307, -157.858, "Pacific/Honolulu"},
        {"Paris, France", 48.857, 2.352, "Europe/Paris"},
        {"New York, United States", 40.713, -74.006, "America/New_York"},
        {"Sydney, Australia", -33.869, 151.209, "Australia/Sydney"},
    };
    for (const auto &row : telling) {
        SCOPED_TRACE(row.id);
        const WorldCity &city = cityNamed(QString::fromUtf8(row.id));
        // There is no tolerance: a coordinate that is off in its third decimal fails.
        EXPECT_EQ(city.latitude, row.latitude);
        EXPECT_EQ(city.longitude, row.longitude);
        if (row.zone) {
            EXPECT_EQ(city.zone, QString::fromUtf8(row.zone));
        }
    }

    // The extremes the telling rows stand for, and the northernmost row in Svalbard.
    const auto byLatitude = std::minmax_element(all.begin(), all.end(), [](const WorldCity &a, const WorldCity &b) {
        return a.latitude < b.latitude;
    });
    // The first of the pair is the smallest element and the second the greatest, here the
    // westernmost longitude, -171.766, and the easternmost, 178.442.
    const auto byLongitude = std::minmax_element(all.begin(), all.end(), [](const WorldCity &a, const WorldCity &b) {
        return a.longitude < b.longitude;
    });
    EXPECT_EQ(byLatitude.first->name, u"Ushuaia"_s);
    EXPECT_EQ(byLatitude.second->zone, u"Arctic/Longyearbyen"_s);
    EXPECT_EQ(byLatitude.second->country, u"Norway"_s);
    EXPECT_EQ(byLongitude.first->name, u"Apia"_s);
    EXPECT_EQ(byLongitude.second->name, u"Suva"_s);

    // Rows whose zone is named after another place, and texts with marks and U+2019.
    const struct {
        const char *id;
        const char *zone;
    } zones[] = {
        {"Canberra, Australia", "Australia/Sydney"},   {"Quebec City, Canada", "America/Toronto"},
        {"Calgary, Canada", "America/Edmonton"},       {"Yaoundé, Cameroon", "Africa/Douala"},
        {"Lilongwe, Malawi", "Africa/Blantyre"},       {"Denpasar, Indonesia", "Asia/Makassar"},
        {"St. John’s, Canada", "America/St_Johns"},    {"Abidjan, Côte d’Ivoire", "Africa/Abidjan"},
        {"Kinshasa, DR Congo", "Africa/Kinshasa"},     {"İzmir, Türkiye", "Europe/Istanbul"},
        {"Hagåtña, Guam", nullptr},                    {"Xi’an, China", "Asia/Shanghai"},
        {"Malé, Maldives", "Indian/Maldives"},         {"Hamilton, Bermuda", "Atlantic/Bermuda"},
    };
    for (const auto &row : zones) {
        SCOPED_TRACE(row.id);
        // The lookup is a check in itself: Hagåtña has no zone to compare, but it still fails here
        // if its id is spelled with other code points.
        const WorldCity &city = cityNamed(QString::fromUtf8(row.id));
        if (row.zone) {
            EXPECT_EQ(city.zone, QString::fromUtf8(row.zone));
        }
    }
    // Asks only that some city uses each of these zones, whichever city that is.
    for (const char *zone : {"Indian/Antananarivo", "Indian/Mauritius", "Indian/Reunion", "Atlantic/Cape_Verde",
                             "Africa/Porto-Novo", "America/Puerto_Rico"})
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const WorldCity &c) { return c.zone == QLatin1StringView(zone); }))
            << zone;
}

TEST(WorldCitiesTest, EveryZoneIsKnownAndEveryTextIsComposed)
{
    for (const WorldCity &city : WorldCities::all()) {
        SCOPED_TRACE(qPrintable(city.id()));
        EXPECT_TRUE(QTimeZone::isTimeZoneIdAvailable(city.zone.toUtf8()));
        // An unknown zone makes timeZone() fall back to the system zone, so getting the same id
        // back shows that no fallback took place.
        EXPECT_EQ(city.timeZone().id(), city.zone.toUtf8());
        // Strings compare by code unit, so é must be the single U+00E9; stored as e plus U+0301 it
        // would not equal an id written in composed form.
        EXPECT_EQ(city.name, city.name.normalized(QString::NormalizationForm_C));
        EXPECT_EQ(city.country, city.country.normalized(QString::NormalizationForm_C));
        EXPECT_FALSE(city.name.isEmpty());
        EXPECT_FALSE(city.country.isEmpty());
        EXPECT_EQ(city.isSouthern(), city.latitude < 0);
        // Three decimals at most.
        EXPECT_DOUBLE_EQ(std::round(city.latitude * 1000) / 1000, city.latitude);
        // For example 151.209 becomes 151209 and divides back to the same value, while 151.2094
        // would come back as 151.209 and fail.
        EXPECT_DOUBLE_EQ(std::round(city.longitude * 1000) / 1000, city.longitude);
    }
}

TEST(WorldCitiesTest, AllIsSortedByNameKeepingTableOrderForEqualNames)
{
    const QList<WorldCity> &all = WorldCities::all();
    const kit::StandardOrder order(icu::Locale("en_US"));
    // Starts at 1 because each row is compared with the one before it. Zero is allowed, as two
    // cities may share a name.
    for (qsizetype at = 1; at < all.size(); ++at)
        EXPECT_LE(order.compare(all[at - 1].name, all[at].name), 0) << qPrintable(all[at].name);
    // Each call must hand out the same list; cityNamed returns references into it.
    EXPECT_EQ(&WorldCities::all(), &all);

    // The Canadian Victoria comes before the one in the Seychelles, as in the table.
    const QStringList ids = idsOf(all);
    EXPECT_LT(ids.indexOf(u"Victoria, Canada"_s), ids.indexOf(u"Victoria, Seychelles"_s));
    // As many distinct ids as rows means that no id occurs twice, so an exact id names one city at
    // most.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 414);
}

TEST(WorldCitiesTest, CityByExactId)
{
    const std::optional<WorldCity> paris = WorldCities::city(u"Paris, France");
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->zone, u"Europe/Paris"_s);
    // Nothing is folded or trimmed here, unlike in search(): a change of case, a lost space, a
    // bare name or a trailing space is enough to miss.
    for (const char16_t *id : {u"paris, france", u"Paris,France", u"Paris", u"", u"Paris, France "})
        EXPECT_FALSE(WorldCities::city(id)) << QStringView(id).toString().toStdString();
}

TEST(WorldCitiesTest, SearchIsBlindToCaseAndAccentsAndGroupsPrefixesFirst)
{
    const QList<WorldCity> &all = WorldCities::all();
    EXPECT_EQ(WorldCities::search(u""), all);
    // A query of nothing but blanks, line breaks and tabs is trimmed away and matches the whole
    // table in its own order.
    EXPECT_EQ(WorldCities::search(u"  \n\t "), all);

    const QList<WorldCity> paris = WorldCities::search(u"paris");
    ASSERT_FALSE(paris.isEmpty());
    EXPECT_EQ(paris.first().id(), u"Paris, France"_s);
    EXPECT_EQ(WorldCities::search(u"PARIS"), paris);
    EXPECT_EQ(WorldCities::search(u"Páris"), paris);
    EXPECT_EQ(WorldCities::search(u"  oslo \n"), WorldCities::search(u"oslo"));
    EXPECT_EQ(idsOf(WorldCities::search(u"oslo")), QStringList{u"Oslo, Norway"_s});

    // Folding leaves punctuation alone, so a straight apostrophe does not find the U+2019 of
    // Xi’an, and "st john" does not skip the dot of "St.". A query may run on from the name into
    // the country only when it starts where the id starts: "new york, united" matches, "york,
    // united" does not.
    const struct {
        const char16_t *query;
        // Other cities may stand between the listed ones; only their relative order is fixed.
        QStringList includes; // in this order
        QStringList excludes;
    } rows[] = {
        {u"malaga", {u"Málaga, Spain"_s}, {}},
        {u"sao", {u"São Paulo, Brazil"_s}, {}},
        {u"xi", {u"Xi’an, China"_s}, {}},
        {u"xi'an", {}, {u"Xi’an, China"_s}},
        {u"st john", {}, {u"St. John’s, Canada"_s}},
        {u"victoria", {u"Victoria, Canada"_s, u"Victoria, Seychelles"_s}, {}},
        // Names beginning with the query come before names holding it, though they sort later.
        {u"san", {u"San Diego, United States"_s, u"Santiago, Chile"_s, u"Busan, South Korea"_s}, {}},
        {u"new york, united", {u"New York, United States"_s}, {}},
        {u"york, united", {}, {u"New York, United States"_s}},
        {u"honolulu", {u"Honolulu, United States"_s}, {}},
    };
    for (const auto &row : rows) {
        const QString query = QStringView(row.query).toString();
        SCOPED_TRACE(query.toStdString());
        const QStringList found = idsOf(WorldCities::search(row.query));
        // A city that matches in more than one way, such as by its name's beginning and by the
        // name as a whole, must be listed once.
        EXPECT_EQ(QSet<QString>(found.begin(), found.end()).size(), found.size());
        // Starting at -1 also catches a missing city: indexOf() then gives -1, which is not
        // greater.
        qsizetype last = -1;
        for (const QString &id : row.includes) {
            const qsizetype at = found.indexOf(id);
            EXPECT_GT(at, last) << qPrintable(id);
            last = at;
        }
        for (const QString &id : row.excludes)
            EXPECT_FALSE(found.contains(id)) << qPrintable(id);
    }
    EXPECT_EQ(idsOf(WorldCities::search(u"new york, united")), QStringList{u"New York, United States"_s});
    EXPECT_TRUE(WorldCities::search(u"york, united").isEmpty());

    // "united" matches by country only, so every such city lands in the second group, in order.
    const QList<WorldCity> united = WorldCities::search(u"united");
    QList<WorldCity> expected;
    for (const WorldCity &city : all)
        if (city.country.startsWith(u"United"_s))
            expected.append(city);
    EXPECT_EQ(united, expected);
}

TEST(WorldCitiesTest, BadQueriesGiveAnAnswer)
{
    EXPECT_TRUE(WorldCities::search(QString(10 * 1024, u'q')).isEmpty());
    // Both surrogates lack their partner. If the search merely dropped them, the "a" left over
    // would match many cities, so the empty result shows that they stay part of the query.
    const QChar unpaired[] = {QChar(0xd800), u'a', QChar(0xdc00)};
    EXPECT_TRUE(WorldCities::search(QStringView(unpaired, 3)).isEmpty());
    // İ, Ó and Ź decompose into a base letter and a mark, and the mark is dropped. Æ, ø and Ł have
    // no such decomposition, so they are only put in lower case, and a query must contain ł to
    // match it.
    EXPECT_EQ(WorldCities::fold(u"İzmir Ærø ŁÓDŹ"), u"izmir ærø łodz"_s);
}

TEST(WorldCitiesTest, CodingRoundTripsAndRequiresEveryKey)
{
    const WorldCity city = *WorldCities::city(u"São Paulo, Brazil");
    const QJsonObject object = city.toJson();
    // QJsonObject returns its keys sorted, hence the alphabetical list.
    EXPECT_EQ(object.keys(), (QStringList{u"country"_s, u"latitude"_s, u"longitude"_s, u"name"_s, u"zone"_s}));
    EXPECT_EQ(WorldCity::fromJson(object).value(), city);
    for (const QString &key : object.keys()) {
        // Each round removes one key from a fresh copy, so exactly one is missing at a time and
        // none of the five has a default.
        QJsonObject missing = object;
        missing.remove(key);
        EXPECT_FALSE(WorldCity::fromJson(missing)) << qPrintable(key);
    }
    QJsonObject wrong = object;
    // A number written as text is refused instead of being converted.
    wrong[u"latitude"_s] = u"-23.551"_s;
    EXPECT_FALSE(WorldCity::fromJson(wrong));

    WorldCity unknown = city;
    unknown.zone = u"Nowhere/Atlantis"_s;
    EXPECT_EQ(unknown.timeZone(), QTimeZone::systemTimeZone());
    WorldCity zero = city;
    zero.latitude = 0.0;
    WorldCity negativeZero = city;
    negativeZero.latitude = -0.0;
    EXPECT_EQ(zero, negativeZero);
    // The two zeros compare equal though their bits differ. Equal keys must have equal hashes for
    // QSet and QHash to work, so hashing the raw bits would break this.
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
    // South means a latitude below zero, so a city on the equator counts as northern.
    EXPECT_FALSE(zero.isSouthern());
}
