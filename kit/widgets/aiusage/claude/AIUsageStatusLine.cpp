/*
 * Works out whether Claude's configured status line runs the bridge script, and turns an already
 * decoded limits object into a report. Nothing is kept between calls: paths are built from the
 * home passed in, and the settings are read afresh. The check takes the settings file's bytes,
 * scans them for the raw command string, undoes its escapes and searches the result for the
 * script's path. Only if that path is found are the script and the seen file looked at. readLimits
 * stands apart from this chain and touches no file.
 */
#include "kit/widgets/aiusage/claude/AIUsageStatusLine.h"

#include "kit/json/Json.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <cctype>
#include <cstring>

namespace kit::AIUsageStatusLine {

namespace {

using Range = AIUsageJSONScanner::Range;

// Claude's settings are a small file; one far larger is not read.
constexpr qint64 largestSettings = qint64{16} * 1024 * 1024;

QString inFolder(const AIUsageHome &home, QLatin1StringView name)
{
    return folder(home) + u'/' + name;
}

// Whether raw string content is valid JSON: only the standard escapes, no raw control
// characters. Qt's reader lets an unknown escape pass as its letter, which would change a path.
bool isValidJsonString(const QByteArray &raw)
{
    for (qsizetype at = 0; at < raw.size(); ++at) {
        const auto c = static_cast<unsigned char>(raw[at]);
        if (c < 0x20)
            return false;
        if (c != '\\')
            continue;
        // A backslash as the last byte has nothing left to escape, so the content is refused.
        if (++at >= raw.size())
            return false;
        const char escape = raw[at];
        if (escape == 'u') {
            if (at + 4 >= raw.size())
                return false;
            for (int digit = 1; digit <= 4; ++digit) {
                if (!std::isxdigit(static_cast<unsigned char>(raw[at + digit])))
                    return false;
            }
            // Leaves the index on the last digit; the loop's own step then moves past it.
            at += 4;
        } else if (!std::strchr("\"\\/bfnrt", escape) || escape == '\0') {
            // strchr also matches the terminator of the string it searches, so a zero byte after
            // the backslash is only refused by the separate test.
            return false;
        }
    }
    return true;
}

// A raw JSON string's content with its escapes undone; when they do not decode, only the
// escaped slashes are mended, which is what Claude's own writer escapes in a path.
QString unescaped(const QByteArray &raw)
{
    // The raw text becomes the only element of an array, so that it can be parsed as a document;
    // the four extra bytes are the two brackets and two quotes.
    QByteArray quoted;
    quoted.reserve(raw.size() + 4);
    quoted.append("[\"").append(raw).append("\"]");
    const QJsonDocument document = isValidJsonString(raw) ? kit::json::parseDocumentOrNull(quoted) : QJsonDocument();
    // isValidJsonString lets a bare quote through, so the size matters: the raw text a","b would
    // decode as two strings and is not accepted as one.
    if (document.isArray() && document.array().size() == 1
        && document.array().at(0).isString())
        return document.array().at(0).toString();
    QString text = QString::fromUtf8(raw);
    text.replace(QLatin1StringView("\\/"), QLatin1StringView("/"));
    return text;
}

} // namespace

QString folder(const AIUsageHome &home)
{
    return home.applicationSupport + QStringLiteral("/Pellmar Ostrel");
}

QString scriptPath(const AIUsageHome &home)
{
    return inFolder(home, QLatin1StringView("claude-statusline.sh"));
}

QString limitsPath(const AIUsageHome &home)
{
    return inFolder(home, QLatin1StringView("claude-limits.json"));
}

QString seenPath(const AIUsageHome &home)
{
    return inFolder(home, QLatin1StringView("claude-statusline-seen"));
}

QString previousPath(const AIUsageHome &home)
{
    return inFolder(home, QLatin1StringView("claude-statusline-previous.json"));
}

QString previousTextPath(const AIUsageHome &home)
{
    return inFolder(home, QLatin1StringView("claude-statusline-previous"));
}

QString settingsPath(const AIUsageHome &home)
{
    return home.path(QStringLiteral(".claude/settings.json"));
}

QString backupPath(const AIUsageHome &home)
{
    return home.path(QStringLiteral(".claude/settings.json.pellmar-backup"));
}

std::optional<QString> statusLineCommand(QByteArrayView settings)
{
    AIUsageJSONScanner scanner(settings.data(), settings.size());
    std::optional<QByteArray> command;
    if (scanner.beginObject()) {
        // A break inside the inner loop leaves only that loop, so this flag carries a failure
        // there out to the outer one. A command found before the failure is still returned.
        bool scanning = true;
        while (scanning) {
            const std::optional<Range> key = scanner.readKey();
            if (!key)
                break;
            if (scanner.text(*key) == "statusLine") {
                if (scanner.beginObject()) {
                    for (;;) {
                        const std::optional<Range> inner = scanner.readKey();
                        if (!inner) {
                            scanning = false;
                            break;
                        }
                        if (scanner.text(*inner) == "command") {
                            if (const std::optional<Range> value = scanner.readStringValue()) {
                                const std::string_view bytes = scanner.text(*value);
                                // Still the raw bytes between the quotes, escapes included. A
                                // later command member replaces an earlier one.
                                command = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
                            }
                        } else if (!scanner.skipValue()) {
                            scanning = false;
                            break;
                        }
                        if (!scanner.nextElement())
                            break;
                    }
                    if (!scanning)
                        break;
                }
            } else if (!scanner.skipValue()) {
                break;
            }
            if (!scanner.nextElement())
                break;
        }
    }
    // No command at all gives none, while an empty command gives an empty string.
    if (!command)
        return std::nullopt;
    return unescaped(*command);
}

std::optional<QString> currentCommand(const AIUsageHome &home)
{
    const std::optional<QByteArray> bytes = AIUsageForeignFile::readWhole(settingsPath(home), largestSettings);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return statusLineCommand(*bytes);
}

bool isBridgeCommand(const AIUsageHome &home, const std::optional<QString> &command)
{
    // A plain, case-sensitive substring test, so the command may put an interpreter, quotes or
    // arguments around the path.
    return command && command->contains(scriptPath(home));
}

AIUsageStatusLineState state(const AIUsageHome &home)
{
    AIUsageStatusLineState state;
    // For any other command, or none, the state keeps its defaults and the bridge's own files are
    // not examined.
    if (!isBridgeCommand(home, currentCommand(home)))
        return state;
    state.connected = true;
    // A script that exists but cannot be executed counts as missing too.
    state.scriptMissing = !AIUsageForeignFile::isExecutableFile(scriptPath(home));
    // Only the file's modification date is used, not its content.
    state.seen = AIUsageForeignFile::modificationDate(seenPath(home));
    return state;
}

bool isWorking(const AIUsageHome &home)
{
    return state(home).isReady();
}

AIUsageReport readLimits(const QJsonObject &limits, Date asOf)
{
    AIUsageReport report;
    report.tool = AIUsageTool::claude;
    report.asOf = asOf;
    report.source = AIUsageSource::statusLine;
    struct Row {
        QLatin1StringView key;
        std::optional<qint64> windowMinutes;
        std::optional<QString> name;
    };
    // The order here is the order of limits in the report. The spend limit has no window length,
    // so it carries a name instead.
    const std::array<Row, 3> rows{{
        {QLatin1StringView("five_hour"), AIUsageLimit::sessionMinutes, std::nullopt},
        {QLatin1StringView("seven_day"), AIUsageLimit::weekMinutes, std::nullopt},
        {QLatin1StringView("spend_limit"), std::nullopt, QStringLiteral("Spend limit")},
    }};
    for (const Row &row : rows) {
        const QJsonObject window = limits.value(row.key).toObject();
        // toObject gives an empty object for a missing member or one of another type, so both are
        // skipped here.
        if (window.isEmpty())
            continue;
        const std::optional<double> used = AIUsageValue::number(window.value(QLatin1StringView("used_percentage")));
        // A window without a usable number is left out rather than shown as zero; a real 0 is
        // kept.
        if (!used)
            continue;
        AIUsageLimit limit;
        limit.used = *used;
        limit.windowMinutes = row.windowMinutes;
        limit.name = row.name;
        limit.resetsAt = AIUsageValue::date(window.value(QLatin1StringView("resets_at")));
        report.limits.append(limit);
    }
    // With no usable window the report still carries its tool, time and source, so callers must
    // look at its limits to see whether anything was read.
    return report;
}

} // namespace kit::AIUsageStatusLine
