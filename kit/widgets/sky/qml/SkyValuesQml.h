#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The day and sky values for views. A view passes the moment, the place, and the zone and
// locale of the user's calendar by name ("Europe/Paris", "de_DE"); values come back as maps
// whose keys are the fields' names, an absent value as undefined.
class SkyValuesQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Sky)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QVariantMap moonPhase(const QDateTime &at, const QString &zone, const QString &locale) const;
    Q_INVOKABLE QVariantMap moonDay(const QDateTime &at, const QString &zone, double latitude, double longitude) const;
    Q_INVOKABLE QVariantMap sunDay(const QDateTime &at, const QString &zone, double latitude, double longitude) const;
    Q_INVOKABLE QString daylightChange(double today, double yesterday) const;
    Q_INVOKABLE QVariantMap sunPosition(const QDateTime &at, double latitude, double longitude) const;
    Q_INVOKABLE QVariantMap subsolarPoint(const QDateTime &at) const;
    Q_INVOKABLE QVariantMap flipClock(const QDateTime &at, const QString &zone, const QString &locale) const;
    Q_INVOKABLE QVariantList minuteStarts(const QDateTime &after, int count, const QString &zone) const;
    Q_INVOKABLE QVariantMap yearDots(const QDateTime &at, const QString &zone, const QString &locale) const;
    Q_INVOKABLE QVariantMap weekend(const QDateTime &at, const QVariantList &days, const QString &zone,
                                    const QString &locale) const;
    // Contacts as maps with "id", "name", "month", "day" and, when known, "year".
    Q_INVOKABLE QVariantList upcomingBirthdays(const QVariantList &contacts, const QDateTime &from, int limit,
                                               const QString &zone, const QString &locale) const;
    Q_INVOKABLE QString initials(const QString &name) const;
    // Candidates as maps with "id", "date" and "isFavorite"; the chosen one's map with its
    // "yearsAgo" and "yearsAgoText", or undefined.
    Q_INVOKABLE QVariant onThisDay(const QVariantList &candidates, const QDateTime &now, const QString &zone,
                                   const QString &locale) const;
    // World cities as maps with "id", "name", "country", "latitude", "longitude", "zone" and
    // "isSouthern": every city in name order, the cities for a type-ahead query, and the city of
    // a stored id (undefined when there is none).
    Q_INVOKABLE QVariantList worldCities() const;
    Q_INVOKABLE QVariantList searchWorldCities(const QString &query) const;
    Q_INVOKABLE QVariant worldCity(const QString &id) const;
    // The day's word, and `count` neighbours in the list from it on.
    Q_INVOKABLE QString wordOfTheDay(const QDateTime &at, const QString &zone, const QString &locale) const;
    Q_INVOKABLE QStringList wordsOfTheDay(const QDateTime &at, int count, const QString &zone,
                                          const QString &locale) const;
};

} // namespace kit
