#pragma once

#include "kit/widgets/calendar/EventStore.h"

#include <QFileSystemWatcher>
#include <QStringList>

namespace kit {
class UserDefaults;
}

namespace platform {

// The user's calendars as iCalendar files, read-only through libical: each source is an .ics
// file or a vdir folder (one .ics file per event, with "displayname" and "color" files).
// Repeats are expanded (RRULE, RDATE, EXDATE and RECURRENCE-ID overrides), TZID times are
// read through the file's VTIMEZONE, else the system's zone database, and floating times and
// dates in the local zone. A file that cannot be read or parsed is skipped; the others are
// still read. Every read starts from the files, so `events` keeps no state and may run on any
// thread; the watch of the sources lives on the store's thread.
class IcsEventStore final : public kit::EventStore {
public:
    // Files larger than this are not read: no calendar of a person comes near it.
    static constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
    // At most this many occurrences of one event are given for one range, and at most this
    // many repeats are stepped through to find them, so no rule can run away.
    static constexpr int maxOccurrences = 1000;
    static constexpr int maxSteps = 100000;

    // `addresses` are the user's own addresses among attendees (without "mailto:", any case).
    IcsEventStore(QStringList sources, QStringList addresses, QObject *parent = nullptr);

    // The desktop's local calendars when the user named none: Evolution's local calendars
    // under `dataHome` and the vdir collections under `home`/.calendars.
    static QStringList defaultSources(const QString &home, const QString &dataHome);

    // What the user set in the kit's calendar defaults: the sources ("calendarSources", .ics
    // files and vdir folders), else the desktop's local calendars when the key is absent, and
    // the user's own addresses ("calendarAddresses"). A text or a list of texts is read; only
    // absolute paths count as sources, since a relative one would depend on where the program
    // happened to start.
    struct Setting {
        QStringList sources;
        QStringList addresses;
        friend bool operator==(const Setting &, const Setting &) = default;
    };
    static constexpr QLatin1StringView sourcesKey{"calendarSources"};
    static constexpr QLatin1StringView addressesKey{"calendarAddresses"};
    static Setting setting(const kit::UserDefaults &defaults, const QString &home, const QString &dataHome);

    kit::AgendaAccess access() const override;
    QList<kit::CalendarEvent> events(kit::Date from, kit::Date to) const override;

    // What a calendar's folder says of it, and the name of its file.
    struct CalendarInfo {
        // A vdir's "displayname" and "color": they win over what the file says.
        std::optional<QString> title;
        std::optional<kit::AgendaColor> colour;
        // Used when neither the folder nor the file (X-WR-CALNAME) names the calendar.
        QString fileTitle;
    };

    // The occurrences overlapping [from, to) in one calendar text; none when it is no calendar.
    static QList<kit::CalendarEvent> parse(const QByteArray &text, kit::Date from, kit::Date to,
                                           const QStringList &addresses, const CalendarInfo &info);
    // A colour as calendars write it: "#RRGGBB", "#RRGGBBAA" or a CSS name.
    static std::optional<kit::AgendaColor> colourFrom(QStringView text);

private:
    void watch();

    QStringList m_sources;
    QStringList m_addresses;
    QFileSystemWatcher m_watcher;
};

} // namespace platform
