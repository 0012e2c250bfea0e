#include "platform/calendar/IcsEventStore.h"

#include "kit/files/PrivateFile.h"
#include "kit/files/UserDefaults.h"
#include "platform/calendar/IcsSteppingStart.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

std::optional<QString> present(const char *value)
{
    if (!value || !*value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// A time of the file as a moment: dates and floating times are read in the local zone.
std::optional<kit::Date> moment(icaltimetype time)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return std::nullopt;
    if (time.is_date || (!icaltime_is_utc(time) && !time.zone)) {
        const QDate date(time.year, time.month, time.day);
        const QTime clock = time.is_date ? QTime(0, 0) : QTime(time.hour, time.minute, time.second);
        const QDateTime local(date, clock, Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        return kit::Date::fromDateTime(local);
    }
    const icaltimezone *zone = icaltime_is_utc(time) ? icaltimezone_get_utc_timezone() : time.zone;
    return kit::Date::fromUnixSeconds(double(icaltime_as_timet_with_zone(time, zone)));
}

// The zone a property's TZID names: the file's own VTIMEZONE, else the system's zone database.
icaltimezone *zoneOf(icalproperty *property, icalcomponent *event)
{
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid)
        return nullptr;
    for (icalcomponent *c = event; c; c = icalcomponent_get_parent(c)) {
        if (icaltimezone *zone = icalcomponent_get_timezone(c, tzid))
            return zone;
    }
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return zone;
    return icaltimezone_get_builtin_timezone(tzid);
}

icaltimetype zoned(icaltimetype time, icalproperty *property, icalcomponent *event)
{
    if (!time.is_date && !icaltime_is_utc(time)) {
        if (icaltimezone *zone = zoneOf(property, event))
            time.zone = zone;
    }
    return time;
}

kit::CalendarEvent::Participation participation(icalparameter_partstat status)
{
    using P = kit::CalendarEvent::Participation;
    switch (status) {
    case ICAL_PARTSTAT_NEEDSACTION:
        return P::pending;
    case ICAL_PARTSTAT_ACCEPTED:
        return P::accepted;
    case ICAL_PARTSTAT_DECLINED:
        return P::declined;
    case ICAL_PARTSTAT_TENTATIVE:
        return P::tentative;
    case ICAL_PARTSTAT_DELEGATED:
        return P::delegated;
    case ICAL_PARTSTAT_COMPLETED:
        return P::completed;
    case ICAL_PARTSTAT_INPROCESS:
        return P::inProcess;
    default:
        return P::unknown;
    }
}

QString bareAddress(QString address)
{
    if (address.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
        address = address.mid(7);
    return address.trimmed().toLower();
}

// What every occurrence of an event shares.
kit::CalendarEvent details(icalcomponent *event, const QStringList &addresses, const QString &title,
                           const std::optional<kit::AgendaColor> &colour)
{
    kit::CalendarEvent shared;
    shared.uid = QString::fromUtf8(icalcomponent_get_uid(event) ? icalcomponent_get_uid(event) : "");
    shared.eventIdentifier = present(icalcomponent_get_uid(event));
    shared.title = present(icalcomponent_get_summary(event));
    shared.location = present(icalcomponent_get_location(event));
    shared.notes = present(icalcomponent_get_description(event));
    if (icalproperty *url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
        shared.url = present(icalproperty_get_url(url));
    shared.calendarTitle = title;
    shared.calendarColor = colour;
    switch (icalcomponent_get_status(event)) {
    case ICAL_STATUS_CANCELLED:
        shared.status = kit::CalendarEvent::Status::canceled;
        break;
    case ICAL_STATUS_CONFIRMED:
        shared.status = kit::CalendarEvent::Status::confirmed;
        break;
    case ICAL_STATUS_TENTATIVE:
        shared.status = kit::CalendarEvent::Status::tentative;
        break;
    default:
        break;
    }
    for (icalproperty *attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        kit::CalendarEvent::Attendee one;
        one.address = present(icalproperty_get_attendee(attendee));
        if (icalparameter *name = icalproperty_get_first_parameter(attendee, ICAL_CN_PARAMETER))
            one.name = present(icalparameter_get_cn(name));
        if (icalparameter *status = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER))
            one.participation = participation(icalparameter_get_partstat(status));
        one.isCurrentUser = one.address && addresses.contains(bareAddress(*one.address));
        shared.attendees.append(one);
    }
    return shared;
}

// How long each occurrence lasts: whole days for an all-day event, seconds otherwise.
struct Length {
    int days = 0;
    double seconds = 0;
};

Length lengthOf(icalcomponent *event, icaltimetype start)
{
    const icaltimetype end = icalcomponent_get_dtend(event);
    if (start.is_date) {
        int days = 1;
        if (!icaltime_is_null_time(end) && end.is_date) {
            const qint64 span = QDate(start.year, start.month, start.day).daysTo(QDate(end.year, end.month, end.day));
            days = int(std::clamp<qint64>(span, 1, 36600));
        }
        return {.days = days};
    }
    const std::optional<kit::Date> from = moment(start);
    const std::optional<kit::Date> to = moment(end);
    return {.seconds = from && to ? std::max(0.0, to->secondsSince(*from)) : 0.0};
}

// The occurrence starting at `start`, or none when its start cannot be a moment.
std::optional<kit::CalendarEvent> occurrence(const kit::CalendarEvent &shared, icaltimetype start, const Length &length)
{
    const std::optional<kit::Date> from = moment(start);
    if (!from)
        return std::nullopt;
    kit::CalendarEvent event = shared;
    event.start = from;
    event.isAllDay = start.is_date;
    if (start.is_date) {
        const QDate last = QDate(start.year, start.month, start.day).addDays(length.days);
        event.end = kit::Date::fromDateTime(QDateTime(last, QTime(0, 0), Qt::LocalTime));
    } else {
        event.end = from->adding(length.seconds);
    }
    return event;
}

bool overlaps(const kit::CalendarEvent &event, kit::Date from, kit::Date to)
{
    return *event.start < to && (*event.end > from || *event.start >= from);
}

// The days, in the event's own zone, on which a start may give an occurrence overlapping
// [from, to): a week more on either side covers every offset a zone can have from UTC. A
// range past what a date can name leaves that side open.
struct Days {
    QDate earliest;
    QDate latest;
};

Days daysAround(kit::Date from, kit::Date to, const Length &length)
{
    const double lastingDays = std::ceil(std::clamp(length.seconds, 0.0, 1e12) / 86400.0);
    return {.earliest = from.toDateTime().date().addDays(-7 - length.days - qint64(lastingDays)),
            .latest = to.toDateTime().date().addDays(7)};
}

QDate dayOf(icaltimetype time)
{
    return QDate(time.year, time.month, time.day);
}

// Gives `take` the starts of an event's repeats that may overlap [from, to) until it returns
// false: its rule stepped (bounded) from DTSTART or from a start of the rule shortly before the
// range, then its extra dates. Stepping stops as soon as no more are taken, since each step
// through libical costs much.
void eachStart(icalcomponent *event, icaltimetype first, const Length &length, kit::Date from, kit::Date to,
               const std::function<bool(icaltimetype)> &take)
{
    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule) {
        if (!take(first))
            return;
    } else {
        const Days days = daysAround(from, to, length);
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        icalrecur_iterator *steps = icalrecur_iterator_new(recurrence, icsSteppingStart(recurrence, first, days.earliest));
        if (!steps) {
            if (!take(first))
                return;
        } else {
            int stepped = 0;
            bool taking = true;
            for (icaltimetype next = icalrecur_iterator_next(steps);
                 !icaltime_is_null_time(next) && stepped < IcsEventStore::maxSteps; next = icalrecur_iterator_next(steps)) {
                ++stepped;
                // Days are compared, not moments: reading a moment costs far more than a step.
                const QDate day = dayOf(next);
                if (days.latest.isValid() && day > days.latest)
                    break;
                if (days.earliest.isValid() && day < days.earliest)
                    continue;
                next.zone = first.zone;
                next.is_date = first.is_date;
                taking = take(next);
                if (!taking)
                    break;
            }
            icalrecur_iterator_free(steps);
            if (!taking)
                return;
        }
    }
    for (icalproperty *extra = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); extra;
         extra = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype date = icalproperty_get_rdate(extra);
        const icaltimetype time = icaltime_is_null_time(date.time) ? date.period.start : date.time;
        if (!icaltime_is_null_time(time) && !take(zoned(time, extra, event)))
            return;
    }
}

QSet<double> exclusions(icalcomponent *event)
{
    QSet<double> excluded;
    for (icalproperty *exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        if (const std::optional<kit::Date> at = moment(zoned(icalproperty_get_exdate(exdate), exdate, event)))
            excluded.insert(at->secondsSinceReference);
    }
    return excluded;
}

std::optional<double> recurrenceId(icalcomponent *event)
{
    icalproperty *property = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    if (!property)
        return std::nullopt;
    const std::optional<kit::Date> at = moment(zoned(icalproperty_get_recurrenceid(property), property, event));
    return at ? std::optional(at->secondsSinceReference) : std::nullopt;
}

std::optional<QString> calendarName(icalcomponent *calendar)
{
    for (icalproperty *property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(property), "X-WR-CALNAME") == 0)
            return present(icalproperty_get_x(property));
    }
    return std::nullopt;
}

std::optional<kit::AgendaColor> calendarColour(icalcomponent *calendar)
{
    if (icalproperty *colour = icalcomponent_get_first_property(calendar, ICAL_COLOR_PROPERTY)) {
        if (const std::optional<QString> text = present(icalproperty_get_color(colour)))
            return IcsEventStore::colourFrom(*text);
    }
    for (icalproperty *property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(property), "X-APPLE-CALENDAR-COLOR") == 0) {
            if (const std::optional<QString> text = present(icalproperty_get_x(property)))
                return IcsEventStore::colourFrom(*text);
        }
    }
    return std::nullopt;
}

void readCalendar(icalcomponent *calendar, kit::Date from, kit::Date to, const QStringList &addresses,
                  const IcsEventStore::CalendarInfo &info, QList<kit::CalendarEvent> &out)
{
    const QString title = info.title ? *info.title : calendarName(calendar).value_or(info.fileTitle);
    const std::optional<kit::AgendaColor> colour = info.colour ? info.colour : calendarColour(calendar);

    // Moved or changed occurrences stand on their own, under their event's uid.
    QHash<QString, QSet<double>> moved;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (const std::optional<double> id = recurrenceId(event))
            moved[QString::fromUtf8(icalcomponent_get_uid(event) ? icalcomponent_get_uid(event) : "")].insert(*id);
    }
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype first = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(first) || !moment(first))
            continue;
        const kit::CalendarEvent shared = details(event, addresses, title, colour);
        const Length length = lengthOf(event, first);
        if (recurrenceId(event)) {
            if (const std::optional<kit::CalendarEvent> one = occurrence(shared, first, length); one && overlaps(*one, from, to))
                out.append(*one);
            continue;
        }
        const QSet<double> excluded = exclusions(event);
        const QSet<double> replaced = moved.value(shared.uid);
        QSet<double> seen;
        int given = 0;
        eachStart(event, first, length, from, to, [&](icaltimetype start) {
            std::optional<kit::CalendarEvent> one = occurrence(shared, start, length);
            if (!one)
                return true;
            const double at = one->start->secondsSinceReference;
            if (excluded.contains(at) || replaced.contains(at) || seen.contains(at) || !overlaps(*one, from, to))
                return true;
            seen.insert(at);
            out.append(*one);
            return ++given < IcsEventStore::maxOccurrences;
        });
    }
}

QList<QFileInfo> calendarFiles(const QString &source)
{
    const QFileInfo info(source);
    if (info.isSymLink())
        return {};
    if (info.isFile())
        return {info};
    if (info.isDir())
        return QDir(source).entryInfoList({u"*.ics"_s}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    return {};
}

std::optional<QString> smallText(const QString &path)
{
    const std::expected<QByteArray, kit::PrivateFileReadError> bytes = kit::readPrivateFile(path);
    if (!bytes || bytes->size() > 4096)
        return std::nullopt;
    const QString text = QString::fromUtf8(*bytes).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// The texts of a value set as one text or as a list, trimmed, without blanks or repeats.
QStringList texts(const QVariant &value)
{
    QStringList found;
    const QStringList given = value.typeId() == QMetaType::QString ? QStringList{value.toString()} : value.toStringList();
    for (const QString &one : given) {
        const QString text = one.trimmed();
        if (!text.isEmpty() && !found.contains(text))
            found.append(text);
    }
    return found;
}

} // namespace

IcsEventStore::Setting IcsEventStore::setting(const kit::UserDefaults &defaults, const QString &home,
                                              const QString &dataHome)
{
    Setting setting{.addresses = texts(defaults.value(QString(addressesKey)))};
    if (!defaults.contains(QString(sourcesKey))) {
        setting.sources = defaultSources(home, dataHome);
        return setting;
    }
    for (const QString &source : texts(defaults.value(QString(sourcesKey)))) {
        if (QDir::isAbsolutePath(source))
            setting.sources.append(QDir::cleanPath(source));
    }
    return setting;
}

IcsEventStore::IcsEventStore(QStringList sources, QStringList addresses, QObject *parent)
    : kit::EventStore(parent)
    , m_sources(std::move(sources))
{
    for (const QString &address : addresses)
        m_addresses.append(bareAddress(address));
    // A broken file must never end the process.
    icalerror_set_errors_are_fatal(0);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watch();
        Q_EMIT changed();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watch();
        Q_EMIT changed();
    });
    watch();
}

QStringList IcsEventStore::defaultSources(const QString &home, const QString &dataHome)
{
    QStringList sources;
    const QDir evolution(dataHome + u"/evolution/calendar"_s);
    for (const QString &folder : evolution.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = evolution.filePath(folder + u"/calendar.ics"_s);
        if (QFileInfo(file).isFile())
            sources.append(file);
    }
    const QDir vdirs(home + u"/.calendars"_s);
    for (const QString &collection : vdirs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        sources.append(vdirs.filePath(collection));
    return sources;
}

std::optional<kit::AgendaColor> IcsEventStore::colourFrom(QStringView text)
{
    QStringView name = text.trimmed();
    // "#RRGGBBAA" as calendar servers write it; Qt reads eight digits as "#AARRGGBB".
    if (name.size() == 9 && name.startsWith(u'#'))
        name = name.first(7);
    const QColor colour = QColor::fromString(name);
    if (!colour.isValid())
        return std::nullopt;
    return kit::AgendaColor{colour.redF(), colour.greenF(), colour.blueF()};
}

kit::AgendaAccess IcsEventStore::access() const
{
    bool any = false;
    for (const QString &source : m_sources) {
        const QFileInfo info(source);
        if (!info.exists())
            continue;
        any = true;
        if ((info.isFile() && info.isReadable()) || (info.isDir() && info.isReadable() && info.isExecutable()))
            return kit::AgendaAccess::granted;
    }
    return any ? kit::AgendaAccess::denied : kit::AgendaAccess::notAsked;
}

QList<kit::CalendarEvent> IcsEventStore::parse(const QByteArray &text, kit::Date from, kit::Date to,
                                               const QStringList &addresses, const CalendarInfo &info)
{
    QList<kit::CalendarEvent> out;
    const Component root(icalparser_parse_string(text.constData()));
    if (!root)
        return out;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        readCalendar(root.get(), from, to, addresses, info, out);
        return out;
    }
    for (icalcomponent *calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); calendar;
         calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
        readCalendar(calendar, from, to, addresses, info, out);
    return out;
}

QList<kit::CalendarEvent> IcsEventStore::events(kit::Date from, kit::Date to) const
{
    QList<kit::CalendarEvent> out;
    for (const QString &source : m_sources) {
        const QFileInfo sourceInfo(source);
        CalendarInfo folder;
        if (sourceInfo.isDir() && !sourceInfo.isSymLink()) {
            folder.title = smallText(source + u"/displayname"_s);
            if (const std::optional<QString> colour = smallText(source + u"/color"_s))
                folder.colour = colourFrom(*colour);
        }
        for (const QFileInfo &file : calendarFiles(source)) {
            if (file.size() > maxFileBytes)
                continue;
            const std::expected<QByteArray, kit::PrivateFileReadError> bytes = kit::readPrivateFile(file.filePath());
            if (!bytes)
                continue;
            CalendarInfo info = folder;
            info.fileTitle = sourceInfo.isDir() ? sourceInfo.fileName() : file.completeBaseName();
            out.append(parse(*bytes, from, to, m_addresses, info));
        }
    }
    return out;
}

void IcsEventStore::watch()
{
    QStringList paths;
    for (const QString &source : m_sources) {
        const QFileInfo info(source);
        if (info.exists() && !info.isSymLink())
            paths.append(source);
        // A file replaced by renaming over it leaves the watch; its folder tells of the new one.
        if (info.isFile())
            paths.append(info.absolutePath());
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString &path : paths) {
        if (!watched.contains(path))
            m_watcher.addPath(path);
    }
}

} // namespace platform
