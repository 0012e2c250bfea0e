/*
 * Turns a reader's answers into plain variant values for QML. refresh publishes the access state
 * at once, then asks for today and for the recent days; each answer replaces its own value and
 * signals the change, so the two may arrive as separate updates. A request that yields nothing
 * clears its value instead of leaving the earlier one.
 */
#include "kit/widgets/screentime/qml/ScreenTimeSourceQml.h"

#include "kit/widgets/screentime/MacScreenTimeDatabase.h"
#include "kit/widgets/screentime/ScreenTime.h"

#include <QVariantList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QVariantMap dayMap(const MacScreenTimeDay &day)
{
    QVariantList apps;
    for (const MacScreenTimeApp &app : day.apps)
        apps.append(QVariantMap{{u"bundleID"_s, app.bundleID}, {u"seconds"_s, app.seconds}});
    QVariantList hours;
    for (const double seconds : day.hourlySeconds)
        hours.append(seconds);
    return {{u"day"_s, day.day.toDateTime()},
            {u"totalSeconds"_s, day.totalSeconds},
            {u"apps"_s, apps},
            {u"hourlySeconds"_s, hours},
            {u"lastRecorded"_s, day.lastRecorded ? QVariant(day.lastRecorded->toDateTime()) : QVariant()},
            {u"isEmpty"_s, day.isEmpty()}};
}

} // namespace

// The access state reads as unavailable until the first refresh. The reader is not owned and must
// outlive this object.
ScreenTimeSourceQml::ScreenTimeSourceQml(ScreenTime &reader, QObject *parent)
    : QObject(parent), m_reader(reader), m_access(enumName(MacScreenTimeAccess::unavailable))
{
}

void ScreenTimeSourceQml::refresh(int days)
{
    m_access = enumName(m_reader.access());
    Q_EMIT changed();
    // Passing this object as the context drops the answer if it is destroyed first, so the
    // captured pointer is not used afterwards.
    m_reader.today(this, [this](std::optional<MacScreenTimeDay> day) {
        m_today = day ? QVariant(dayMap(*day)) : QVariant();
        // Asked again because the load behind the answer may have probed and stored a newer state.
        m_access = enumName(m_reader.access());
        Q_EMIT changed();
    });
    m_reader.recentDays(days, this, [this](std::optional<QList<MacScreenTimeDay>> list) {
        QVariant value;
        if (list) {
            QVariantList maps;
            for (const MacScreenTimeDay &day : *list)
                maps.append(dayMap(day));
            value = maps;
        }
        m_recentDays = value;
        Q_EMIT changed();
    });
}

void ScreenTimeSourceQml::openFullDiskAccessSettings()
{
    MacScreenTime::openFullDiskAccessSettings();
}

void ScreenTimeSourceQml::openScreenTimeSettings()
{
    MacScreenTime::openScreenTimeSettings();
}

} // namespace kit
