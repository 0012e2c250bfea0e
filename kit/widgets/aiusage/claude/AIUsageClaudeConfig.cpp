/*
 * Finds out the plan of the signed-in Claude account and the usage figures last saved for it, from
 * one file in the home folder. read loads the bytes and hands them to parse, which walks the
 * top-level members once, letting readAccount collect two strings and noting only where the cached
 * usage begins and ends. After the walk planName turns the strings into a title and parseCache
 * turns the decoded piece into a report. A walk that breaks off early still yields what it had
 * found by then.
 */
#include "kit/widgets/aiusage/claude/AIUsageClaudeConfig.h"

#include "kit/json/Json.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <string_view>
#include <utility>

namespace kit::AIUsageClaudeConfig {

namespace {

using Range = AIUsageJSONScanner::Range;

QString textOf(const AIUsageJSONScanner &scanner, Range range)
{
    // The view holds the raw bytes between the quotes, so an escape sequence is not decoded here.
    const std::string_view bytes = scanner.text(range);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A number, or a text that wholly spells one; anything else gives none.
std::optional<double> percentOf(const QJsonValue &value)
{
    return AIUsageValue::number(value);
}

// The account members directly inside `oauthAccount`. False when the scan must end.
bool readAccount(AIUsageJSONScanner &scanner, std::optional<QString> &organization, std::optional<QString> &tier)
{
    if (!scanner.beginObject())
        return true;
    for (;;) {
        const std::optional<Range> key = scanner.readKey();
        if (!key)
            return false;
        const std::string_view name = scanner.text(*key);
        if (name == "organizationType" || name == "userRateLimitTier") {
            std::optional<QString> &stored = name == "organizationType" ? organization : tier;
            // The next byte is looked at directly to tell a string from other values, so
            // whitespace must be gone and the end ruled out first.
            scanner.skipWhitespace();
            if (!scanner.atEnd()) {
                if (scanner.bytes()[scanner.position()] == '"') {
                    if (const std::optional<Range> value = scanner.readString())
                        stored = textOf(scanner, *value);
                } else {
                    // A null or other non-string value is passed over and leaves what was stored
                    // before.
                    scanner.skipValue();
                }
            }
        } else if (!scanner.skipValue()) {
            return false;
        }
        if (!scanner.nextElement())
            return true;
    }
}

} // namespace

std::optional<Result> read(const AIUsageHome &home)
{
    const std::optional<QByteArray> bytes = AIUsageForeignFile::readWhole(home.path(QStringLiteral(".claude.json")));
    // An empty file gives none here, whereas parse would answer empty bytes with a Result that has
    // nothing in it.
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return parse(*bytes);
}

Result parse(QByteArrayView bytes)
{
    AIUsageJSONScanner scanner(bytes.data(), bytes.size());
    std::optional<QString> organization;
    std::optional<QString> tier;
    std::optional<Range> cached;
    if (scanner.beginObject()) {
        for (;;) {
            const std::optional<Range> key = scanner.readKey();
            if (!key)
                break;
            const std::string_view name = scanner.text(*key);
            if (name == "oauthAccount") {
                // Strings found before readAccount gave up are kept and still reach planName
                // below.
                if (!readAccount(scanner, organization, tier))
                    break;
            } else if (name == "cachedUsageUtilization") {
                scanner.skipWhitespace();
                // Taken after the whitespace, so the range up to the position after skipValue
                // spans just the value. It holds offsets into `bytes`, not a copy, and a repeated
                // member replaces it.
                const qint64 start = scanner.position();
                if (scanner.skipValue())
                    cached = Range{start, scanner.position()};
            } else if (!scanner.skipValue()) {
                break;
            }
            if (!scanner.nextElement())
                break;
        }
    }
    Result result;
    result.plan = planName(organization, tier);
    if (cached && cached->size() <= largestCache) {
        const std::string_view text = scanner.text(*cached);
        const QJsonDocument document =
            kit::json::parseDocumentOrNull(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        // Not an object when decoding failed either; the plan is then returned without a cache.
        if (document.isObject())
            result.cache = parseCache(document.object());
    }
    return result;
}

std::optional<AIUsageReport> parseCache(const QJsonObject &cached)
{
    if (cached.isEmpty() || !cached.value(QLatin1StringView("utilization")).isObject())
        return std::nullopt;
    const QJsonObject utilization = cached.value(QLatin1StringView("utilization")).toObject();
    AIUsageReport report;
    report.tool = AIUsageTool::claude;
    report.source = AIUsageSource::cache;
    // fetchedAt counts milliseconds: 1700000000000 becomes 1700000000 s. Without a number, asOf
    // keeps its default.
    if (const std::optional<double> fetched = AIUsageValue::number(cached.value(QLatin1StringView("fetchedAt"))))
        report.asOf = Date::fromUnixSeconds(*fetched / 1000.0);

    const QJsonValue limits = utilization.value(QLatin1StringView("limits"));
    // One entry that is not an object rules out the whole list, and the fixed windows further down
    // are used instead. An empty array passes this test but yields no limits, so it ends up there
    // too.
    bool allObjects = limits.isArray();
    for (const QJsonValue &entry : limits.toArray())
        allObjects = allObjects && entry.isObject();
    if (allObjects) {
        for (const QJsonValue &entry : limits.toArray()) {
            const QJsonObject limit = entry.toObject();
            const QJsonValue active = limit.value(QLatin1StringView("is_active"));
            // Only an explicit false drops the entry; a missing or non-boolean is_active keeps it.
            if (active.isBool() && !active.toBool())
                continue;
            const std::optional<double> percent = percentOf(limit.value(QLatin1StringView("percent")));
            if (!percent)
                continue;
            const QJsonValue groupValue = limit.value(QLatin1StringView("group"));
            const std::optional<QString> group = groupValue.isString() ? std::optional(groupValue.toString()) : std::nullopt;
            std::optional<QString> display;
            const QJsonValue scope = limit.value(QLatin1StringView("scope"));
            // toObject gives an empty object for a value of another type, so this chain can run
            // before the types are checked below.
            const QJsonValue model = scope.toObject().value(QLatin1StringView("model"));
            const QJsonValue displayName = model.toObject().value(QLatin1StringView("display_name"));
            if (scope.isObject() && model.isObject() && displayName.isString())
                display = displayName.toString();
            AIUsageLimit read;
            read.used = *percent;
            // A missing `group` compares unequal to both words; like an unknown group, it leaves
            // windowMinutes at its default.
            if (group == QLatin1StringView("session"))
                read.windowMinutes = AIUsageLimit::sessionMinutes;
            else if (group == QLatin1StringView("weekly"))
                read.windowMinutes = AIUsageLimit::weekMinutes;
            // A display name X becomes "X this week" in the weekly group and stays "X" in others.
            if (display)
                read.name = group == QLatin1StringView("weekly") ? *display + QStringLiteral(" this week") : *display;
            read.resetsAt = AIUsageValue::date(limit.value(QLatin1StringView("resets_at")));
            report.limits.append(read);
        }
    }
    // Also reached when the list was well formed but its entries were skipped as inactive or
    // without a percentage.
    if (report.limits.isEmpty()) {
        static constexpr std::array<std::pair<QLatin1StringView, qint64>, 2> windows{
            {{QLatin1StringView("five_hour"), AIUsageLimit::sessionMinutes},
             {QLatin1StringView("seven_day"), AIUsageLimit::weekMinutes}}};
        for (const auto &[key, minutes] : windows) {
            const QJsonObject window = utilization.value(key).toObject();
            if (window.isEmpty())
                continue;
            const std::optional<double> used = percentOf(window.value(QLatin1StringView("utilization")));
            if (!used)
                continue;
            AIUsageLimit read;
            read.used = *used;
            read.windowMinutes = minutes;
            read.resetsAt = AIUsageValue::date(window.value(QLatin1StringView("resets_at")));
            report.limits.append(read);
        }
    }
    // Returned even with no limits in it, so a caller has to expect an empty list.
    return report;
}

std::optional<QString> planName(const std::optional<QString> &organizationType, const std::optional<QString> &tier)
{
    if (organizationType) {
        // The organisation is asked before the tier, so claude_team with a tier containing max_5x
        // gives "Team". Other organisation types fall through to the tier.
        const QString organization = organizationType->toLower();
        if (organization == QLatin1StringView("claude_team"))
            return QStringLiteral("Team");
        if (organization == QLatin1StringView("claude_enterprise"))
            return QStringLiteral("Enterprise");
    }
    if (!tier)
        return std::nullopt;
    const QString lowered = tier->toLower();
    // Looked for in this order as parts of the tier, so the longer names must stand before "max":
    // max_20x contains max and would otherwise come out as plain "Max".
    static const std::array<std::pair<QLatin1StringView, QString>, 6> titles{{
        {QLatin1StringView("max_20x"), QStringLiteral("Max 20\u00D7")},
        {QLatin1StringView("max_5x"), QStringLiteral("Max 5\u00D7")},
        {QLatin1StringView("max"), QStringLiteral("Max")},
        {QLatin1StringView("pro"), QStringLiteral("Pro")},
        {QLatin1StringView("team"), QStringLiteral("Team")},
        {QLatin1StringView("enterprise"), QStringLiteral("Enterprise")},
    }};
    for (const auto &[part, title] : titles) {
        if (lowered.contains(part))
            return title;
    }
    return std::nullopt;
}

bool isInstalled(const AIUsageHome &home)
{
    return AIUsageForeignFile::exists(home.path(QStringLiteral(".claude")))
        || AIUsageForeignFile::exists(home.path(QStringLiteral(".claude.json")));
}

} // namespace kit::AIUsageClaudeConfig
