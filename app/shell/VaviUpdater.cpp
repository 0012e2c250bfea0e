/*
 * Mirrors an update framework's state for the interface and answers its questions. `start` creates
 * the controller and copies its three values. Each later change report queues `mirrorFramework`,
 * which announces just the values that differ. The framework's notices about a waiting update go
 * through the same queue and end in `setPendingVersion`. The feed rules need no controller: they
 * work from stored defaults and the bundle's own versions.
 */
#include "app/shell/VaviUpdater.h"

#include "kit/system/AppVersion.h"
#include "kit/system/LaunchReason.h"
#include "kit/system/UpdatePolicy.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// "3 hours ago", "yesterday", "last week": the largest calendar unit that has passed, in the
// locale's words. Days and longer count calendar days in the local time zone, so a check made
// late yesterday is "yesterday" this morning although fewer than 24 hours have passed.
QString relativeWords(kit::Date date, kit::Date now, const QLocale &locale)
{
    const double seconds = now.secondsSince(date);
    const double magnitude = std::abs(seconds);
    // ICU reads a negative offset as the past, so a date before `now` gets -1 and a later one gets
    // 1.
    const double sign = seconds >= 0 ? -1 : 1;
    double offset = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    const QDate from = date.toDateTime().toLocalTime().date();
    const QDate to = now.toDateTime().toLocalTime().date();
    const qint64 days = std::abs(from.daysTo(to));
    if (magnitude < 60) {
        offset = std::floor(magnitude);
    } else if (magnitude < 3600) {
        unit = UDAT_REL_UNIT_MINUTE;
        offset = std::floor(magnitude / 60);
    } else if (days == 0 || magnitude < 86400) {
        unit = UDAT_REL_UNIT_HOUR;
        offset = std::floor(magnitude / 3600);
    } else if (days < 7) {
        unit = UDAT_REL_UNIT_DAY;
        offset = static_cast<double>(days);
    } else if (days < 28) {
        unit = UDAT_REL_UNIT_WEEK;
        // Whole weeks: 20 days give 2, and the range up to 27 days ends at 3.
        offset = static_cast<double>(days / 7);
    } else {
        const QDate earlier = std::min(from, to);
        const QDate later = std::max(from, to);
        // Counts completed months. From 31 January to 1 March the difference is 2, and since day 1
        // comes before day 31 it drops to 1.
        int months = (later.year() - earlier.year()) * 12 + later.month() - earlier.month();
        if (later.day() < earlier.day())
            --months;
        // 28 days can still be less than a month: 1 March to 29 March counts 0, which would read
        // as the present month.
        months = std::max(months, 1);
        unit = months >= 12 ? UDAT_REL_UNIT_YEAR : UDAT_REL_UNIT_MONTH;
        // Integer division drops the months beyond a full year, so 23 months become 1 year.
        offset = months >= 12 ? months / 12 : months;
    }

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    icu::RelativeDateTimeFormatter formatter(icuLocale, nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // Zero goes in unsigned: "now", never "0 seconds ago".
    formatter.format(offset == 0 ? 0.0 : sign * offset, unit, text, status);
    // ICU calls return at once when handed a failed status, so this one test covers both the
    // constructor and `format`.
    if (U_FAILURE(status))
        return date.toDateTime().toLocalTime().toString(Qt::ISODate);
    // ICU's buffer is UTF-16 but need not end in a null, hence the explicit length. QString copies
    // it before `text` goes away.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

VaviUpdater::VaviUpdater(kit::BundleInfo bundle, kit::UserDefaults &defaults, std::shared_ptr<kit::Clock> clock,
                         Availability availability, MakeFramework makeFramework, QObject *parent)
    : QObject(parent),
      m_bundle(std::move(bundle)),
      m_defaults(defaults),
      m_clock(std::move(clock)),
      m_availability(availability),
      m_makeFramework(std::move(makeFramework))
{
}

VaviUpdater::~VaviUpdater()
{
    // Unhooks the callback first, so the controller cannot call into a half-destroyed updater
    // while it is torn down.
    if (m_controller)
        m_controller->setOnChange({});
}

void VaviUpdater::start()
{
    // A second call stops here once a controller exists. If the factory returned null, a later
    // call tries again.
    if (m_controller || !isAvailable() || !m_makeFramework)
        return;
    m_controller = m_makeFramework();
    if (!m_controller)
        return;
    m_checksAutomatically = m_controller->automaticallyChecks();
    m_lastChecked = m_controller->lastCheck();
    m_canCheck = m_controller->canCheck();
    Q_EMIT checksAutomaticallyChanged();
    Q_EMIT canCheckChanged();
    Q_EMIT statusTextChanged();
    // The pointer is tested twice because the updater may go away before the framework calls, or
    // between that call and the queued turn.
    m_controller->setOnChange([self = QPointer<VaviUpdater>(this)] {
        if (self)
            self->later([self] {
                if (self)
                    self->mirrorFramework();
            });
    });
}

void VaviUpdater::mirrorFramework()
{
    if (!m_controller)
        return;
    // Each member is stored before its signal, so a slot that reads the property back gets the new
    // value.
    if (const bool can = m_controller->canCheck(); can != m_canCheck) {
        m_canCheck = can;
        Q_EMIT canCheckChanged();
    }
    if (const std::optional<kit::Date> last = m_controller->lastCheck(); last != m_lastChecked) {
        m_lastChecked = last;
        Q_EMIT statusTextChanged();
    }
    if (const bool automatic = m_controller->automaticallyChecks(); automatic != m_checksAutomatically) {
        m_checksAutomatically = automatic;
        Q_EMIT checksAutomaticallyChanged();
    }
}

void VaviUpdater::setChecksAutomatically(bool on)
{
    // Asks the framework itself, because the mirrored member can lag behind it by one queued turn.
    if (m_controller && m_controller->automaticallyChecks() != on)
        m_controller->setAutomaticallyChecks(on);
    if (m_checksAutomatically == on)
        return;
    // Stored at once rather than on the queued turn, so `mirrorFramework` then finds no difference
    // and emits no second signal.
    m_checksAutomatically = on;
    Q_EMIT checksAutomaticallyChanged();
}

void VaviUpdater::checkForUpdates(const std::function<void()> &activate)
{
    if (!m_controller)
        return;
    if (activate)
        activate();
    m_controller->checkForUpdates();
}

void VaviUpdater::checkForUpdatesFrom(QWindow *window)
{
    // A null or already destroyed window skips the activation but not the check.
    checkForUpdates([window = QPointer<QWindow>(window)] {
        if (window)
            window->requestActivate();
    });
}

QString VaviUpdater::statusText(const QLocale &locale) const
{
    // The order decides: a waiting version wins over every other state, even when updates are not
    // configured.
    if (m_pendingVersion)
        return u"Pellmar Clipboard "_s + *m_pendingVersion + u" is ready to install."_s;
    if (!isAvailable())
        return u"Updates come with the app from "_s + makerDomain + u'.';
    if (!m_lastChecked)
        return u"Not checked yet. Every 1.x update is free."_s;
    return u"Checked "_s + relativeWords(*m_lastChecked, m_clock->now(), locale) +
           u". Every 1.x update is free."_s;
}

std::optional<QString> VaviUpdater::feedURL() const
{
    return acceptedFeedURL(m_defaults.value(QString(feedURLKey)));
}

std::optional<QString> VaviUpdater::acceptedFeedURL(const QVariant &stored)
{
    // Tests the stored type instead of converting, so a number or byte array that could turn into
    // text is refused.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString host = url.host().toLower();
    // QUrl lowers the scheme; the rule compares it as it was written, so "HTTPS:" is refused.
    const QString scheme = text.left(text.indexOf(u':'));
    // The added dot admits true subdomains and keeps out a longer name that merely ends in the
    // same letters.
    const bool makerSite = host == makerDomain || host.endsWith(u'.' + QString(makerDomain));
    if (scheme == u"https"_s && makerSite)
        return text;
    // Whole-name matches, so other loopback addresses are refused. QUrl gives an IPv6 host without
    // its brackets.
    const bool local = host == u"localhost"_s || host == u"127.0.0.1"_s || host == u"::1"_s;
    if (local && (scheme == u"http"_s || scheme == u"https"_s))
        return text;
    return std::nullopt;
}

int VaviUpdater::compareVersions(QStringView a, QStringView b)
{
    const std::optional<kit::AppVersion> left = kit::AppVersion::parse(a);
    const std::optional<kit::AppVersion> right = kit::AppVersion::parse(b);
    // One text that does not parse is enough to send both to the plain comparison.
    if (left && right)
        return *left < *right ? -1 : (*right < *left ? 1 : 0);
    // Texts that are no versions still order, so a feed never makes the choice fail.
    return a.compare(b);
}

std::optional<VaviUpdater::Choice> VaviUpdater::bestUpdate(const QList<FeedItem> &feed) const
{
    const QString shortVersion = m_bundle.shortVersion.value_or(u"0"_s);
    const QString build = m_bundle.version.value_or(u"0"_s);
    const std::optional<kit::AppVersion> running = kit::AppVersion::parse(shortVersion);
    if (!running)
        return std::nullopt;
    const std::int64_t major = running->major();
    auto majorOf = [](const FeedItem &item) -> std::optional<std::int64_t> {
        if (!item.displayVersion)
            return std::nullopt;
        const std::optional<kit::AppVersion> version = kit::AppVersion::parse(*item.displayVersion);
        return version ? std::optional<std::int64_t>(version->major()) : std::nullopt;
    };
    // An unreadable version counts as the running major and so never looks new. Running 1.4 with
    // only 1.5 in the feed gives no answer here; adding 2.0 makes the search below run.
    const bool offersNewMajor = std::any_of(feed.cbegin(), feed.cend(), [&](const FeedItem &item) {
        return majorOf(item).value_or(major) > major;
    });
    if (!offersNewMajor)
        return std::nullopt;

    std::optional<qsizetype> best;
    for (qsizetype index = 0; index < feed.size(); ++index) {
        const FeedItem &item = feed.at(index);
        // An empty optional never equals a number, so items without a readable display version
        // drop out too.
        if (majorOf(item) != major)
            continue;
        const QString version = item.version.value_or(QString());
        // Drops only older builds; an item equal to the running build stays a candidate.
        if (compareVersions(version, build) < 0)
            continue;
        // The strict comparison keeps the first of several items with equal versions.
        if (!best || compareVersions(version, feed.at(*best).version.value_or(QString())) > 0)
            best = index;
    }
    // Only newer majors or older builds remain. An explicit "no update" is needed, since an empty
    // result would leave the framework free to choose the new major.
    if (!best)
        return Choice{Choice::Kind::noUpdate, -1};
    return Choice{Choice::Kind::item, *best};
}

QSet<QString> VaviUpdater::allowedChannels()
{
    return {QString(kit::UpdateChannel::current)};
}

void VaviUpdater::willRelaunch()
{
    kit::launch::markRelaunch(m_defaults, m_clock->now());
}

void VaviUpdater::willShowUpdate(const QString &displayVersion)
{
    // The version is captured by value because the caller's string may be gone when the queued
    // work runs.
    later([this, displayVersion] { setPendingVersion(displayVersion); });
}

void VaviUpdater::userAttendedToUpdate()
{
    later([this] { setPendingVersion(std::nullopt); });
}

void VaviUpdater::setPendingVersion(std::optional<QString> version)
{
    if (m_pendingVersion == version)
        return;
    m_pendingVersion = std::move(version);
    Q_EMIT statusTextChanged();
}

void VaviUpdater::later(std::function<void()> work)
{
    // Queued even on the same thread, so work never runs inside the caller, and notices keep their
    // order. Qt drops the call if this object is destroyed first, which lets the callers capture a
    // bare `this`.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

} // namespace app
