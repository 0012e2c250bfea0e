/*
 * Obtains Codex's rate limits in two ways: update reads the end of a session log, and
 * askRateLimits starts the codex program and exchanges JSON lines with it. Both pass what they
 * find to parseLimits, which reads snake_case keys for the log and camelCase keys for the live
 * answer. update keeps the log's path, the offset after the last complete line and the latest
 * report between calls, so that a later call normally reads only what was appended. askRateLimits
 * keeps nothing and waits until a reply, the end of the output or the deadline.
 */
#include "kit/widgets/aiusage/codex/AIUsageCodexLog.h"

#include "kit/json/Json.h"
#include "kit/process/ChildProcess.h"
#include "kit/system/BundleInfo.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kit {

namespace {

// The two byte markers a line must hold before it is decoded: the rate-limit member and the
// token-count event's type.
constexpr std::string_view limitsMarker{R"("rate_limits")"};
constexpr std::string_view tokenCountMarker{R"("token_count")"};

bool holds(const char *bytes, qint64 count, std::string_view needle)
{
    return count >= static_cast<qint64>(needle.size())
        && ::memmem(bytes, static_cast<size_t>(count), needle.data(), needle.size()) != nullptr;
}

Date modifiedOrDistantPast(const QString &path)
{
    // A file without a readable date counts as the oldest possible, so it loses against any dated
    // one.
    return AIUsageForeignFile::modificationDate(path).value_or(distantPast);
}

// A whole number of minutes from a double, none when it is not finite or leaves 64 bits.
std::optional<qint64> wholeMinutes(double minutes)
{
    const double truncated = std::trunc(minutes);
    // The upper bound is 2^63, one more than the largest qint64, so it is excluded; -2^63 itself
    // fits and is allowed. Converting a value outside this range, or a NaN, would be undefined
    // behaviour. Within it, 300.9 becomes 300.
    if (!std::isfinite(truncated) || truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(truncated);
}

// A number or Boolean as a double; a text only when it wholly spells a number.
std::optional<double> numberOf(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return AIUsageValue::number(value);
}

// Compares names as people read version numbers: runs of digits by their value, so "v20.11.1"
// comes after "v9.0.0"; other characters one by one.
int compareNumerically(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            // Leading zeros do not make a number larger.
            QStringView digitsA = QStringView(a).mid(startA, i - startA);
            QStringView digitsB = QStringView(b).mid(startB, j - startB);
            // The last digit is always kept, so a run of zeros compares as a single 0.
            while (digitsA.size() > 1 && digitsA.front() == u'0')
                digitsA = digitsA.mid(1);
            while (digitsB.size() > 1 && digitsB.front() == u'0')
                digitsB = digitsB.mid(1);
            // Without leading zeros the longer run is the larger number, so nothing is converted
            // and no run can overflow. In "v20.11.1" against "v9.0.0", "20" has two digits and "9"
            // one, which settles it.
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int order = digitsA.compare(digitsB); order != 0)
                return order < 0 ? -1 : 1;
            // Both indexes already stand after their runs, which may differ in length, as with
            // "007" and "7".
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is used up and everything before was equal, so the longer one comes later: "v20.1"
    // after "v20". Names that differ only in leading zeros compare as equal.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// A line of Codex's output longer than this is no answer of the protocol and is dropped.
constexpr qsizetype longestReply = 16 * 1024 * 1024;

// One message is one line: compact JSON holds no raw line feed, since those inside strings are
// escaped, so the one added here ends it.
QByteArray message(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

// Looks up only the spelling asked for; the other one is not tried when it is missing.
std::optional<double> AIUsageCodexLog::number(const QJsonObject &window, QLatin1StringView camel, QLatin1StringView snake,
                                              bool camelCase)
{
    return numberOf(window.value(camelCase ? camel : snake));
}

AIUsageReport AIUsageCodexLog::parseLimits(const QJsonObject &limits, std::optional<Date> asOf, AIUsageSource source,
                                           bool camelCase)
{
    AIUsageReport report;
    report.tool = AIUsageTool::codex;
    report.asOf = asOf;
    report.source = source;
    // An empty object still gives a report with tool, time and source, but without limits, which
    // update takes as nothing found.
    if (limits.isEmpty())
        return report;
    const QJsonValue planType = limits.value(camelCase ? QLatin1StringView("planType") : QLatin1StringView("plan_type"));
    if (planType.isString())
        report.plan = planName(planType.toString());

    for (const QLatin1StringView key : {QLatin1StringView("primary"), QLatin1StringView("secondary")}) {
        const QJsonObject window = limits.value(key).toObject();
        if (window.isEmpty())
            continue;
        const QJsonValue usedValue =
            window.value(camelCase ? QLatin1StringView("usedPercent") : QLatin1StringView("used_percent"));
        // A Boolean is refused here, although number() would read it as 1 or 0; it must not pass
        // for a percentage.
        const std::optional<double> used = usedValue.isBool() ? std::nullopt : AIUsageValue::number(usedValue);
        if (!used)
            continue;
        AIUsageLimit limit;
        limit.used = *used;
        if (const std::optional<double> minutes =
                number(window, QLatin1StringView("windowDurationMins"), QLatin1StringView("window_minutes"), camelCase))
            limit.windowMinutes = wholeMinutes(*minutes);
        // An absolute reset time comes first. Only when it is missing or not finite are the
        // relative seconds used, and those need asOf to count from: 90 seconds after a reading at
        // 1000 is 1090. With neither, the limit has no reset time.
        if (const std::optional<double> resets = number(window, QLatin1StringView("resetsAt"), QLatin1StringView("resets_at"), camelCase);
            resets && std::isfinite(*resets)) {
            limit.resetsAt = Date::fromUnixSeconds(*resets);
        } else if (const std::optional<double> inSeconds = number(window, QLatin1StringView("resetsInSeconds"),
                                                                   QLatin1StringView("resets_in_seconds"), camelCase);
                   inSeconds && std::isfinite(*inSeconds) && asOf) {
            limit.resetsAt = asOf->adding(*inSeconds);
        }
        if (source == AIUsageSource::live && limit.used < 0.5 && limit.windowMinutes && limit.resetsAt && asOf) {
            // A window barely touched whose reset lies a whole window after the reading has not
            // started its countdown. Computed in doubles, so no window length can overflow.
            const double gap = limit.resetsAt->secondsSince(*asOf) - static_cast<double>(*limit.windowMinutes) * 60.0;
            // For a 300-minute window, a reset 17,990 seconds after the reading gives a gap of
            // 17,990 - 18,000 = -10, so it has not started. A reset after 17,000 seconds gives
            // -1,000, so it is running.
            limit.notStarted = std::abs(gap) < 120;
        }
        report.limits.append(limit);
    }

    const QJsonObject credits = limits.value(QLatin1StringView("credits")).toObject();
    const QJsonValue hasCredits = credits.value(camelCase ? QLatin1StringView("hasCredits") : QLatin1StringView("has_credits"));
    // Credits are reported only on a Boolean true. Unlimited then wins over a balance, and a
    // balance that is not a string is left out.
    if (hasCredits.isBool() && hasCredits.toBool()) {
        const QJsonValue unlimited = credits.value(QLatin1StringView("unlimited"));
        const QJsonValue balance = credits.value(QLatin1StringView("balance"));
        if (unlimited.isBool() && unlimited.toBool())
            report.credits = QStringLiteral("Unlimited");
        else if (balance.isString())
            report.credits = balance.toString();
    }
    return report;
}

std::optional<QString> AIUsageCodexLog::planName(const QString &planType)
{
    const QString plan = planType.toLower();
    struct Row {
        std::array<QLatin1StringView, 3> types;
        QLatin1StringView title;
    };
    // Rows naming fewer than three types leave the remaining slots as empty views.
    static constexpr std::array<Row, 6> exact{{
        {{QLatin1StringView("free")}, QLatin1StringView("Free")},
        {{QLatin1StringView("go")}, QLatin1StringView("Go")},
        {{QLatin1StringView("plus")}, QLatin1StringView("Plus")},
        {{QLatin1StringView("pro"), QLatin1StringView("prolite"), QLatin1StringView("promax")}, QLatin1StringView("Pro")},
        {{QLatin1StringView("team")}, QLatin1StringView("Team")},
        {{QLatin1StringView("edu"), QLatin1StringView("edu_plus"), QLatin1StringView("edu_pro")}, QLatin1StringView("Edu")},
    }};
    for (const Row &row : exact) {
        for (const QLatin1StringView type : row.types) {
            // Without the emptiness test an empty plan would match the unused slots of the first
            // row and be called "Free".
            if (!type.isEmpty() && plan == type)
                return QString(row.title);
        }
    }
    if (plan.isEmpty() || plan == QLatin1StringView("unknown"))
        return std::nullopt;
    // Reached only after the exact names have failed, so these looser tests cannot override a row
    // of the table.
    if (plan.startsWith(QLatin1StringView("ent")))
        return QStringLiteral("Enterprise");
    if (plan.contains(QLatin1StringView("business")))
        return QStringLiteral("Business");
    // An unfamiliar plan gives no name; its raw text is not passed on.
    return std::nullopt;
}

QString AIUsageCodexLog::sessionsFolder(const AIUsageHome &home)
{
    return home.path(QStringLiteral(".codex/sessions"));
}

std::optional<QString> AIUsageCodexLog::newestEntry(const QString &folder)
{
    QDir directory(folder);
    if (!directory.exists())
        return std::nullopt;
    std::optional<QString> newest;
    for (const QString &name : directory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort)) {
        if (name.startsWith(u'.'))
            continue;
        // Newest means the greatest name, compared character by character, and not the latest
        // date. This fits zero-padded numbers, where "10" follows "09"; an unpadded "9" would beat
        // "10".
        if (!newest || name > *newest)
            newest = name;
    }
    if (!newest)
        return std::nullopt;
    return folder + u'/' + *newest;
}

std::optional<QString> AIUsageCodexLog::newestSessionFile(const AIUsageHome &home)
{
    // Goes down three levels, taking the greatest name at each. If a level is empty or the entry
    // is not a folder, the result is none; siblings are not tried instead.
    std::optional<QString> folder = sessionsFolder(home);
    for (int level = 0; level < 3 && folder; ++level)
        folder = newestEntry(*folder);
    if (!folder)
        return std::nullopt;
    std::optional<QString> newest;
    Date newestDate = distantPast;
    const QStringList names = QDir(*folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1StringView(".jsonl")))
            continue;
        const QString path = *folder + u'/' + name;
        const Date modified = modifiedOrDistantPast(path);
        // The names come sorted and the comparison is strict, so among files with equal dates the
        // first name stays. The first log is taken even without a readable date.
        if (!newest || modified > newestDate) {
            newest = path;
            newestDate = modified;
        }
    }
    return newest;
}

bool AIUsageCodexLog::isInstalled(const AIUsageHome &home)
{
    // Either sign is enough: a program in one of the known places, or a sessions folder left by an
    // earlier run.
    return findCodex(home).has_value() || QFileInfo(sessionsFolder(home)).isDir();
}

void AIUsageCodexLog::update(const AIUsageHome &home, const std::optional<QString> &hint)
{
    const QString sessions = sessionsFolder(home);
    // A hint counts only if it names a .jsonl file whose path begins with the sessions folder; any
    // other is treated as no hint.
    const bool hintCounts = hint && hint->endsWith(QLatin1StringView(".jsonl")) && hint->startsWith(sessions);
    std::optional<QString> candidate;
    if (hintCounts) {
        // With no log chosen yet, or when the hint names the current one, the hint is taken as it
        // is. Otherwise it must be at least as recently modified as the current log, so a hint
        // about an older log does not cause a switch.
        if (!path || *hint == *path)
            candidate = hint;
        else
            candidate = modifiedOrDistantPast(*hint) >= modifiedOrDistantPast(*path) ? hint : path;
    } else {
        // Without a usable hint the current log is kept, and the folders are searched only when
        // there is none. A newer log is therefore taken up through a hint, or once the current one
        // is gone.
        candidate = path ? path : newestSessionFile(home);
        if (!candidate)
            return;
    }
    if (!AIUsageForeignFile::exists(*candidate)) {
        candidate = newestSessionFile(home);
        if (!candidate)
            return;
    }
    // The offset belongs to one file and must start again with another. The last report stays
    // until a reading at least as recent replaces it.
    if (candidate != path) {
        path = candidate;
        offset = 0;
    }

    AIUsageFileFacts facts;
    const FileDescriptor fd = AIUsageForeignFile::open(*path, &facts);
    if (!fd.valid())
        return;
    const auto end = static_cast<quint64>(facts.size);
    // A file shorter than the offset was cut or replaced, so the old position means nothing and
    // reading starts afresh.
    if (end < offset)
        offset = 0;
    quint64 start = offset;
    // On a first read, or when more than the catch-up size was added, only the tail is read and
    // everything before it is passed over. The start may then fall in the middle of a line.
    if (offset == 0 || end - offset > static_cast<quint64>(catchUpSize))
        start = end > static_cast<quint64>(tailSize) ? end - static_cast<quint64>(tailSize) : 0;
    if (start >= end)
        return;
    // At most the catch-up size is ever read, so a log that grows while we read is cut there.
    QByteArray data(static_cast<qsizetype>(end - start), Qt::Uninitialized);
    qint64 have = 0;
    // A read may return less than asked for, so it is repeated. An end or error stops the loop,
    // and whatever has arrived so far is still used.
    while (have < data.size()) {
        const qint64 read = AIUsageForeignFile::readAt(fd.get(), data.data() + have, data.size() - have,
                                                       static_cast<qint64>(start) + have);
        if (read <= 0)
            break;
        have += read;
    }
    AIUsageForeignFile::forget(fd.get(), static_cast<qint64>(start), have);
    if (have <= 0)
        return;
    // Bytes after the last line feed belong to a line still being written. They are left for the
    // next call, and with no line feed at all the offset stays where it was.
    const auto *last = static_cast<const char *>(::memrchr(data.constData(), '\n', static_cast<size_t>(have)));
    if (!last)
        return;
    const qint64 lastFeed = last - data.constData();
    // With start 1000 and the last feed at index 499, the next read begins at 1500. The offset
    // moves before the lines are decoded, so lines that yield nothing are not read again by later
    // appends.
    offset = start + static_cast<quint64>(lastFeed) + 1;

    std::optional<AIUsageReport> found;
    qint64 lineEnd = lastFeed;
    // Goes backwards from the last complete line and stops at the first one with usable limits,
    // which is the most recent.
    while (lineEnd > 0 && !found) {
        const auto *feed = static_cast<const char *>(::memrchr(data.constData(), '\n', static_cast<size_t>(lineEnd)));
        // With no earlier feed the line begins at the start of the data. If reading began mid-line
        // this is a fragment, which will normally fail to decode and be skipped.
        const qint64 lineStart = feed ? feed - data.constData() + 1 : 0;
        const char *line = data.constData() + lineStart;
        const qint64 length = lineEnd - lineStart;
        // Moves to the feed that ends the previous line. For "a\nbb\n" the line ends are 4, then
        // 1, then -1, which ends the loop.
        lineEnd = lineStart - 1;
        // The byte searches spare most lines the cost of JSON decoding. They only show that the
        // words occur somewhere, so the members are checked again after decoding.
        if (length <= 0 || length > longestLine || !holds(line, length, limitsMarker) || !holds(line, length, tokenCountMarker))
            continue;
        const QJsonDocument document = kit::json::parseDocumentOrNull(QByteArrayView(line, static_cast<qsizetype>(length)));
        const QJsonObject payload = document.object().value(QLatin1StringView("payload")).toObject();
        const QJsonValue limits = payload.value(QLatin1StringView("rate_limits"));
        if (payload.value(QLatin1StringView("type")).toString() != QLatin1StringView("token_count") || !limits.isObject())
            continue;
        const QJsonValue stamp = document.object().value(QLatin1StringView("timestamp"));
        std::optional<Date> asOf = stamp.isString() ? AIUsageValue::isoDate(stamp.toString()) : std::nullopt;
        // A line without a readable timestamp is dated by the file's last modification.
        if (!asOf)
            asOf = facts.modified;
        AIUsageReport mapped = parseLimits(limits.toObject(), asOf, AIUsageSource::log, false);
        // A line whose windows hold no usable number does not end the search; the line before it
        // is tried next.
        if (!mapped.limits.isEmpty())
            found = std::move(mapped);
    }
    // A switch of logs can turn up an older reading, which must not replace a newer one. Equal
    // times go to the new reading, and a missing time counts as the oldest.
    if (found && (!report || found->asOf.value_or(distantPast) >= report->asOf.value_or(distantPast)))
        report = std::move(found);
}

std::optional<QString> AIUsageCodexLog::findCodex(const AIUsageHome &home)
{
    const std::array<QString, 9> candidates{
        QStringLiteral("/opt/homebrew/bin/codex"),
        QStringLiteral("/usr/local/bin/codex"),
        home.home + QStringLiteral("/.local/bin/codex"),
        home.home + QStringLiteral("/.npm-global/bin/codex"),
        home.home + QStringLiteral("/.bun/bin/codex"),
        home.home + QStringLiteral("/.codex/bin/codex"),
        home.home + QStringLiteral("/.volta/bin/codex"),
        home.home + QStringLiteral("/Library/pnpm/codex"),
        home.home + QStringLiteral("/.local/share/pnpm/codex"),
    };
    // The first executable in the list's order wins. The PATH is not searched, so a codex
    // installed elsewhere is not found.
    for (const QString &candidate : candidates) {
        if (AIUsageForeignFile::isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

QMap<QString, QString> AIUsageCodexLog::ownEnvironment()
{
    QMap<QString, QString> environment;
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const QString &key : own.keys())
        environment.insert(key, own.value(key));
    return environment;
}

// Puts the usual install folders before the inherited PATH, so that programs the child starts by
// name are looked for there first. The other variables pass through unchanged.
QMap<QString, QString> AIUsageCodexLog::childPath(const AIUsageHome &home, const QMap<QString, QString> &environment)
{
    QStringList folders{
        QStringLiteral("/opt/homebrew/bin"),          QStringLiteral("/usr/local/bin"),
        home.home + QStringLiteral("/.local/bin"),    home.home + QStringLiteral("/.volta/bin"),
        home.home + QStringLiteral("/.bun/bin"),      home.home + QStringLiteral("/.npm-global/bin"),
    };
    const QString nvm = home.home + QStringLiteral("/.nvm/versions/node");
    const QStringList versions = QDir(nvm).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    if (!versions.isEmpty()) {
        QString newest = versions.first();
        for (const QString &version : versions) {
            // Picks the highest version by number, as a plain text comparison would put "v9.0.0"
            // after "v20.11.1".
            if (compareNumerically(version, newest) > 0)
                newest = version;
        }
        folders.append(nvm + u'/' + newest + QStringLiteral("/bin"));
    }
    // The default applies only when PATH is not set at all. Empty parts are dropped below because
    // an empty PATH entry stands for the current folder.
    const QString inherited = environment.value(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
    folders.append(inherited.split(u':', Qt::SkipEmptyParts));
    QMap<QString, QString> child = environment;
    child.insert(QStringLiteral("PATH"), folders.join(u':'));
    return child;
}

std::optional<AIUsageReport> AIUsageCodexLog::askRateLimits(const QString &codex, const AIUsageHome &home, const Query &query)
{
    // The conversation is owned by this function, so it is released on every return.
    const std::unique_ptr<ChildProcess::Conversation> child = ChildProcess::Conversation::start({
        .program = codex,
        .arguments = {QStringLiteral("app-server")},
        .environment = childPath(home, ownEnvironment()),
        .workingDirectory = home.home,
        .timeout = query.timeout,
    });
    if (!child)
        return std::nullopt;
    const QJsonObject client{{QStringLiteral("name"), query.name},
                             {QStringLiteral("title"), query.title},
                             {QStringLiteral("version"), query.version.isEmpty() ? QStringLiteral("0.1") : query.version}};
    // A failed write is not an answer: the reading below ends by a reply, the end of the
    // output or the deadline.
    child->write(message({{QStringLiteral("id"), 1},
                          {QStringLiteral("method"), QStringLiteral("initialize")},
                          {QStringLiteral("params"), QJsonObject{{QStringLiteral("clientInfo"), client}}}}));
    QByteArray buffer;
    bool discarding = false;
    // The exchange has a fixed order: the reply to request 1 triggers the "initialized" notice and
    // request 2, and the reply to request 2 ends the loop.
    for (;;) {
        const QByteArray more = child->read();
        if (more.isEmpty())
            return std::nullopt;
        buffer += more;
        // One read may bring part of a line or several lines. start marks how much of the buffer
        // has been handled.
        qsizetype start = 0;
        for (qsizetype feed = buffer.indexOf('\n'); feed >= 0; feed = buffer.indexOf('\n', start)) {
            const QByteArrayView line(buffer.constData() + start, feed - start);
            start = feed + 1;
            // This is the tail of an overlong line whose beginning was already dropped, so it is
            // skipped and normal reading resumes after its feed.
            if (discarding) {
                discarding = false;
                continue;
            }
            const QJsonObject reply = kit::json::parseDocumentOrNull(line.toByteArray()).object();
            const QJsonValue id = reply.value(QLatin1StringView("id"));
            // Lines that are not JSON objects, and messages without a numeric id such as notices,
            // are passed over.
            if (!id.isDouble())
                continue;
            if (id.toDouble() == 1) {
                child->write(message({{QStringLiteral("method"), QStringLiteral("initialized")}}));
                child->write(message({{QStringLiteral("id"), 2},
                                      {QStringLiteral("method"), QStringLiteral("account/rateLimits/read")},
                                      {QStringLiteral("params"), QJsonObject{{QStringLiteral("excludeResetCreditDetails"), true}}}}));
            } else if (id.toDouble() == 2) {
                const QJsonValue limits = reply.value(QLatin1StringView("result")).toObject().value(QLatin1StringView("rateLimits"));
                // An error reply has no result object, so it ends the query without a report.
                if (!reply.value(QLatin1StringView("result")).isObject() || !limits.isObject())
                    return std::nullopt;
                // The time is taken when the answer arrives. Without a clock the report has no
                // time, so parseLimits can neither use relative resets nor mark a window as not
                // started.
                const std::optional<Date> now = query.clock ? std::optional(query.clock->now()) : std::nullopt;
                return parseLimits(limits.toObject(), now, AIUsageSource::live, true);
            }
        }
        // Removes the handled lines and keeps an unfinished one at the front, where the next read
        // completes it.
        buffer.remove(0, start);
        // Output that never ends its line is dropped as it comes, up to the next line feed.
        if (discarding || buffer.size() > longestReply) {
            // Once set, each further read without a feed is cleared as well, so the buffer cannot
            // keep growing on one endless line.
            discarding = true;
            buffer.clear();
        }
    }
}

QString AIUsageCodexLog::clientVersion()
{
    return BundleInfo::compiledIn().shortVersion.value_or(QStringLiteral("0.1"));
}

} // namespace kit
