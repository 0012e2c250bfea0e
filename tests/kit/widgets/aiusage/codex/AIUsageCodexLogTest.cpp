/*
 * Tests how Codex usage limits are obtained in two ways: by following session logs on disk, and by
 * asking a codex program started as a child process. Both lead to the same kind of report, so the
 * plan, window and credit rules are checked first through parseLimits on small JSON texts. The log
 * tests then call update repeatedly on one AIUsageCodexLog, whose path, offset and report carry
 * over from call to call, so their steps depend on the order they stand in. The query tests put a
 * fake codex into a temporary home and compare both its answer and the record it keeps of what it
 * received.
 */
#include "kit/widgets/aiusage/codex/AIUsageCodexLog.h"

#include "platform/fake/FakeClock.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>

namespace {

using kit::AIUsageCodexLog;
using kit::AIUsageSource;

// Text that does not parse gives an empty object, so a typing mistake in a row's JSON shows up as
// a missing plan or limit rather than as a parse error.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A type as Codex reports it and the name to show; no plan means the type must not be given a
// name.
struct PlanRow {
    const char *type;
    std::optional<QString> plan;
};

// Letter case does not matter, and a suffix is dropped for edu, enterprise and business. A bare
// prefix test for "pro" would not do: "ProLite" and "promax" are Pro, but "pro_plus" must stay
// unnamed.
const PlanRow planRows[] = {
    {"free", QStringLiteral("Free")},     {"Go", QStringLiteral("Go")},
    {"plus", QStringLiteral("Plus")},     {"ProLite", QStringLiteral("Pro")},
    {"promax", QStringLiteral("Pro")},    {"team", QStringLiteral("Team")},
    {"edu_pro", QStringLiteral("Edu")},   {"Enterprise_Plus", QStringLiteral("Enterprise")},
    {"ENTRY", QStringLiteral("Enterprise")}, {"business_plus", QStringLiteral("Business")},
    {"pro_plus", std::nullopt},           {"unknown", std::nullopt},
    {"", std::nullopt},
};

// The JSON of a primary window and the limit it must give; no limit means the window is left out
// of the report.
struct WindowRow {
    const char *name;
    const char *window;
    std::optional<kit::AIUsageLimit> limit;
};

// Read live at 2025-06-01 10:00 UTC (1748772000).
const kit::Date tenOClock = kit::Date::fromUnixSeconds(1748772000);

// A window counts as not started only when nothing is used and nearly its whole length remains.
// From 10:00, a reset at 1748789940 is 17940 s or 299 of 300 minutes away, so it has not started;
// 1748789820 is 297 minutes away, so it has. Half a percent used, or a length too large to keep,
// also rules it out. Minutes are cut toward zero (299.9 to 299, -1.5 to -1), and a relative reset
// of 60 adds to the reading time, giving 1748772060.
const WindowRow windowRows[] = {
    {"not_started_at_14_59", R"({"usedPercent":0,"windowDurationMins":300,"resetsAt":1748789940})",
     kit::AIUsageLimit{0, 300, kit::Date::fromUnixSeconds(1748789940), std::nullopt, true}},
    {"started_at_14_57", R"({"usedPercent":0,"windowDurationMins":300,"resetsAt":1748789820})",
     kit::AIUsageLimit{0, 300, kit::Date::fromUnixSeconds(1748789820), std::nullopt, false}},
    {"half_a_percent_used", R"({"usedPercent":0.5,"windowDurationMins":300,"resetsAt":1748789940})",
     kit::AIUsageLimit{0.5, 300, kit::Date::fromUnixSeconds(1748789940), std::nullopt, false}},
    {"percent_as_text", R"({"usedPercent":"12.5"})", kit::AIUsageLimit{12.5, std::nullopt, std::nullopt, std::nullopt, false}},
    {"percent_text_with_sign", R"({"usedPercent":"12.5%"})", std::nullopt},
    {"percent_text_with_space", R"({"usedPercent":" 12.5"})", std::nullopt},
    {"no_percent", R"({"windowDurationMins":300,"resetsAt":5})", std::nullopt},
    {"minutes_truncated", R"({"usedPercent":1,"windowDurationMins":299.9})",
     kit::AIUsageLimit{1, 299, std::nullopt, std::nullopt, false}},
    {"negative_minutes_truncated", R"({"usedPercent":1,"windowDurationMins":-1.5})",
     kit::AIUsageLimit{1, -1, std::nullopt, std::nullopt, false}},
    {"huge_minutes", R"({"usedPercent":0,"windowDurationMins":1e300,"resetsAt":1748789940})",
     kit::AIUsageLimit{0, std::nullopt, kit::Date::fromUnixSeconds(1748789940), std::nullopt, false}},
    {"reset_in_seconds", R"({"usedPercent":1,"resetsInSeconds":"60"})",
     kit::AIUsageLimit{1, std::nullopt, kit::Date::fromUnixSeconds(1748772060), std::nullopt, false}},
    {"reset_time_wins", R"({"usedPercent":1,"resetsAt":100,"resetsInSeconds":60})",
     kit::AIUsageLimit{1, std::nullopt, kit::Date::fromUnixSeconds(100), std::nullopt, false}},
};

class AIUsageCodexLogPlans : public testing::TestWithParam<PlanRow> {};
class AIUsageCodexLogWindows : public testing::TestWithParam<WindowRow> {};

// One reading as the log holds it, without its line feed so that a test can leave the line
// unfinished. The used value doubles as the reading's label: later checks tell by it which line
// won. The reset is relative, so it has to be worked out from a time.
QByteArray tokenCountLine(const char *timestamp, double used)
{
    QByteArray line = R"({"timestamp":")" + QByteArray(timestamp) + R"(","type":"event_msg","payload":{"type":"token_count",)"
                      R"("rate_limits":{"plan_type":"plus","primary":{"used_percent":)"
                      + QByteArray::number(used) + R"(,"window_minutes":300,"resets_in_seconds":60}}}})";
    return line;
}

// A complete line without any limits, used to push readings away from the end of the file; the
// text has the given size and the JSON around it adds a little more.
QByteArray otherLine(int size)
{
    return R"({"type":"response_item","payload":{"text":")" + QByteArray(size, 'x') + R"("}})";
}

// Gives -1 both for no report and for a report without limits, which no reading in these tests
// uses, so a comparison fails cleanly instead of reading past an empty list.
double usedOf(const AIUsageCodexLog &log)
{
    return log.report && !log.report->limits.isEmpty() ? log.report->limits[0].used : -1;
}

} // namespace

TEST_P(AIUsageCodexLogPlans, NamesThePlan)
{
    EXPECT_EQ(AIUsageCodexLog::planName(QString::fromLatin1(GetParam().type)), GetParam().plan);
}

// Rows are named by index, so the type texts, one of which is empty, need not serve as test names.
INSTANTIATE_TEST_SUITE_P(Table, AIUsageCodexLogPlans, testing::ValuesIn(planRows),
                         [](const auto &row) { return "plan_" + std::to_string(row.index); });

TEST_P(AIUsageCodexLogWindows, ReadsTheWindow)
{
    const kit::AIUsageReport report = AIUsageCodexLog::parseLimits(
        object(R"({"planType":"plus","primary":)" + QByteArray(GetParam().window) + "}"), tenOClock, AIUsageSource::live, true);
    // The plan is expected in every row, so a window that is refused must not take the rest of the
    // report with it.
    EXPECT_EQ(report.plan, QStringLiteral("Plus"));
    if (GetParam().limit) {
        ASSERT_EQ(report.limits.size(), 1);
        EXPECT_EQ(report.limits[0], *GetParam().limit);
    } else {
        EXPECT_TRUE(report.limits.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AIUsageCodexLogWindows, testing::ValuesIn(windowRows),
                         [](const auto &row) { return std::string(row.param.name); });

// The log's snake_case keys, only the two windows, no "not started" from a log, and the credits.
TEST(AIUsageCodexLog, MapsTheLogsKeysAndCredits)
{
    // The secondary window has the same figures as the row that has not started at 14:59, yet read
    // from a log it must not be marked so. With no primary window it moves up to index 0, and the
    // tertiary one is ignored.
    const kit::AIUsageReport log = AIUsageCodexLog::parseLimits(
        object(R"({"plan_type":"team","secondary":{"used_percent":0,"window_minutes":300,"resets_at":1748789940},)"
               R"("tertiary":{"used_percent":5},"credits":{"has_credits":true,"unlimited":false,"balance":"12"}})"),
        tenOClock, AIUsageSource::log, false);
    EXPECT_EQ(log.plan, QStringLiteral("Team"));
    ASSERT_EQ(log.limits.size(), 1);
    EXPECT_FALSE(log.limits[0].notStarted);
    EXPECT_EQ(log.credits, QStringLiteral("12"));
    EXPECT_EQ(log.source, AIUsageSource::log);

    const auto credits = [](const char *json) {
        return AIUsageCodexLog::parseLimits(object(R"({"credits":)" + QByteArray(json) + "}"), std::nullopt, AIUsageSource::live, true)
            .credits;
    };
    // Unlimited wins over a balance. Otherwise hasCredits must be a real boolean true and the
    // balance a text; a numeric 12 or the word "yes" gives no credits.
    EXPECT_EQ(credits(R"({"hasCredits":true,"unlimited":true,"balance":"12"})"), QStringLiteral("Unlimited"));
    EXPECT_EQ(credits(R"({"hasCredits":false,"balance":"12"})"), std::nullopt);
    EXPECT_EQ(credits(R"({"hasCredits":true,"balance":12})"), std::nullopt);
    EXPECT_EQ(credits(R"({"hasCredits":"yes","balance":"12"})"), std::nullopt);

    // An empty object still gives a report carrying the tool, time and source, so a caller must
    // look at the limits to know whether anything was read.
    const kit::AIUsageReport empty = AIUsageCodexLog::parseLimits(QJsonObject(), tenOClock, AIUsageSource::live, true);
    EXPECT_EQ(empty, (kit::AIUsageReport{kit::AIUsageTool::codex, std::nullopt, {}, tenOClock, AIUsageSource::live}));
}

// The newest day folder by name, hidden entries passed over, and of its logs the one changed last.
TEST(AIUsageCodexLog, FindsTheNewestSessionFile)
{
    UsageHomeTree tree;
    EXPECT_FALSE(AIUsageCodexLog::newestSessionFile(tree.places));
    tree.write(QStringLiteral(".codex/sessions/2025/09/30/a.jsonl"), "{}\n");
    const QString older = tree.write(QStringLiteral(".codex/sessions/2025/10/01/a.jsonl"), "{}\n");
    const QString newer = tree.write(QStringLiteral(".codex/sessions/2025/10/01/b.jsonl"), "{}\n");
    tree.write(QStringLiteral(".codex/sessions/2025/10/01/notes.json"), "{}\n");
    tree.write(QStringLiteral(".codex/sessions/2025/10/01/old.jsonl.bak"), "{}\n");
    tree.write(QStringLiteral(".codex/sessions/.cache/99/99/z.jsonl"), "{}\n");
    // The file named a.jsonl gets the later time, 1748772000 against 1748771000, so it must win
    // although b.jsonl comes after it by name.
    UsageHomeTree::setModified(older, 1748772000);
    UsageHomeTree::setModified(newer, 1748771000);
    // The files that are no logs get the latest time of all in this folder, so they would win if
    // the ending of the name were not checked.
    for (const char *name : {"notes.json", "old.jsonl.bak"})
        UsageHomeTree::setModified(tree.path(QStringLiteral(".codex/sessions/2025/10/01/") + QLatin1StringView(name)), 1748779000);
    EXPECT_EQ(AIUsageCodexLog::newestSessionFile(tree.places), older);
    // No codex program exists in this home; the session logs alone are enough to count as
    // installed.
    EXPECT_TRUE(AIUsageCodexLog::isInstalled(tree.places));
}

// The first read takes only the log's last 512 KiB; then only what was added, complete lines
// only; a log cut shorter, or grown by more than 8 MiB, is read from its tail again.
TEST(AIUsageCodexLog, FollowsTheLogFromItsOffset)
{
    UsageHomeTree tree;
    AIUsageCodexLog log;
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(log, AIUsageCodexLog{});

    // The only reading stands at the very start, with about 2 MB of other lines after it. The
    // first read takes the last 524288 bytes, so it misses the reading, yet the offset must still
    // move to the end of the file.
    QByteArray bytes = tokenCountLine("2025-06-01T09:00:00Z", 1) + '\n';
    while (bytes.size() < 2'000'000)
        bytes += otherLine(1000) + '\n';
    const QString path = tree.write(QStringLiteral(".codex/sessions/2025/06/01/s.jsonl"), bytes);
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(log.path, path);
    EXPECT_EQ(log.offset, static_cast<quint64>(bytes.size()));
    EXPECT_FALSE(log.report);

    const QByteArray grown = tokenCountLine("2025-06-01T09:01:00Z", 2) + '\n';
    UsageHomeTree::append(path, grown);
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(log.offset, static_cast<quint64>(bytes.size() + grown.size()));
    EXPECT_EQ(usedOf(log), 2);
    // The time is the line's own, 09:01, and the reset is 60 s after that, 1748768520, not 60 s
    // after the moment of reading.
    EXPECT_EQ(log.report->asOf, kit::Date::fromUnixSeconds(1748768460));
    EXPECT_EQ(log.report->limits[0].resetsAt, kit::Date::fromUnixSeconds(1748768520));

    const QByteArray unfinished = tokenCountLine("2025-06-01T09:02:00Z", 3);
    UsageHomeTree::append(path, unfinished);
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(usedOf(log), 2);
    // The offset stays at the start of the unfinished line, so the next read gets it whole once
    // its line feed arrives. Moving past it would lose the reading.
    EXPECT_EQ(log.offset, static_cast<quint64>(bytes.size() + grown.size()));
    UsageHomeTree::append(path, "\n");
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(usedOf(log), 3);

    // An older reading never replaces a newer one; a line without its time takes the file's.
    testenv::writeFile(path, tokenCountLine("2025-06-01T08:00:00Z", 4) + '\n');
    // The rewritten file is shorter than the offset and is read again, but its 08:00 reading is
    // older than the 09:02 one already held, so 3 stays.
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(usedOf(log), 3);
    QByteArray untimed = tokenCountLine("x", 5);
    untimed.replace(R"("timestamp":"x",)", "");
    testenv::writeFile(path, untimed + '\n');
    // The file's time, 17:46:40 on the same day, stands in for the missing timestamp and is later
    // than 09:02, so this reading replaces the old one.
    UsageHomeTree::setModified(path, 1748800000);
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(usedOf(log), 5);
    EXPECT_EQ(log.report->asOf, kit::Date::fromUnixSeconds(1748800000));

    // Over 8 MiB at once: the newest line wins, an older one with no usable window is passed
    // over in favour of the one before it, and the head of the growth is never read.
    QByteArray flood = tokenCountLine("2025-06-02T00:00:00Z", 6) + '\n';
    while (flood.size() < (9 << 20))
        flood += otherLine(60000) + '\n';
    flood += tokenCountLine("2025-06-02T00:02:00Z", 7) + '\n';
    // Renaming the key leaves a newer line whose window has no percentage. Were it accepted, the
    // report would have no limits and usedOf would give -1 instead of 7.
    QByteArray noWindow = tokenCountLine("2025-06-02T00:03:00Z", 8);
    noWindow.replace("used_percent", "unused");
    flood += noWindow + '\n' + otherLine(70000) + '\n';
    UsageHomeTree::append(path, flood);
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(usedOf(log), 7);
}

// A hint counts only for a log inside the sessions folder; a newer one is followed from its
// start while the old reading stays until a newer one is found.
TEST(AIUsageCodexLog, TakesHintsForNewerLogs)
{
    UsageHomeTree tree;
    const QString first = tree.write(QStringLiteral(".codex/sessions/2025/06/01/a.jsonl"),
                                     tokenCountLine("2025-06-01T09:00:00Z", 1) + '\n');
    AIUsageCodexLog log;
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(usedOf(log), 1);

    const QString outside = tree.write(QStringLiteral("elsewhere/b.jsonl"), tokenCountLine("2025-06-01T10:00:00Z", 9) + '\n');
    // This one lies inside the sessions folder but does not end in .jsonl, so the two hints fail
    // for different reasons.
    const QString notALog = tree.write(QStringLiteral(".codex/sessions/2025/06/01/b.json"), "{}\n");
    log.update(tree.places, outside);
    log.update(tree.places, notALog);
    EXPECT_EQ(log.path, first);

    // The second log holds no reading, so after the switch the path is the new file's while the
    // report is still the one from the first.
    const QString second = tree.write(QStringLiteral(".codex/sessions/2025/06/02/b.jsonl"), otherLine(10) + '\n');
    UsageHomeTree::setModified(first, 1748768400);
    UsageHomeTree::setModified(second, 1748768500);
    log.update(tree.places, second);
    EXPECT_EQ(log.path, second);
    EXPECT_EQ(usedOf(log), 1);
    // Now the second log is older than the first, 1748768300 against 1748768400, so the hint leads
    // back to the first, which is read through to its end again.
    UsageHomeTree::setModified(second, 1748768300);
    log.update(tree.places, first);
    EXPECT_EQ(log.path, first);
    EXPECT_EQ(log.offset, 0u + static_cast<quint64>(QFileInfo(first).size()));

    // With the followed log gone, an update without a hint has to search the sessions folder and
    // finds the one log left.
    QFile::remove(first);
    log.update(tree.places, std::nullopt);
    EXPECT_EQ(log.path, second);
}

// A FIFO named like the newest log is not read and does not block.
TEST(AIUsageCodexLog, PassesOverAFifo)
{
    UsageHomeTree tree;
    QDir().mkpath(tree.path(QStringLiteral(".codex/sessions/2025/06/01")));
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // rather than fail it.
    ASSERT_EQ(::mkfifo(tree.path(QStringLiteral(".codex/sessions/2025/06/01/a.jsonl")).toUtf8().constData(), 0600), 0);
    AIUsageCodexLog log;
    log.update(tree.places, std::nullopt);
    EXPECT_FALSE(log.report);
}

namespace {

// A home with the fake Codex installed at ~/.local/bin/codex, behaving as told.
struct FakeCodexHome {
    UsageHomeTree tree;
    // Built from the tree, so the tree must stay declared above it: members are initialised in the
    // order of their declaration.
    QString codex = tree.path(QStringLiteral(".local/bin/codex"));
    platform::FakeClock clock{kit::Date::fromUnixSeconds(1748772000)};

    explicit FakeCodexHome(const char *behaviour)
    {
        QDir().mkpath(tree.path(QStringLiteral(".local/bin")));
        QFile::link(testenv::helperPath(QStringLiteral("fake_codex")), codex);
        // The behaviour is passed in a file beside the link because askRateLimits starts the
        // program itself and leaves the test no say in its arguments.
        tree.write(QStringLiteral(".local/bin/codex.behaviour"), behaviour);
    }

    std::optional<kit::AIUsageReport> ask(double timeout = 20)
    {
        return AIUsageCodexLog::askRateLimits(
            codex, tree.places, {QStringLiteral("pellmar"), QStringLiteral("Pellmar"), QStringLiteral("1.2"), &clock, timeout});
    }

    // The fake's own record, one entry to a line: its pid, its working folder and each line it was
    // sent. It outlives the child, so it can be read after the query has ended.
    QString received() const { return QString::fromUtf8(testenv::readFile(tree.path(QStringLiteral(".local/bin/codex.received")))); }

    // Gives 0 when the record has no pid line. Callers must check for that before using kill,
    // where 0 means the caller's own process group.
    pid_t childId() const
    {
        // The pid is one line among several, so "^" and "$" have to match at line ends and not
        // only at the ends of the whole text.
        static const QRegularExpression pid(QStringLiteral("^pid (\\d+)$"), QRegularExpression::MultilineOption);
        return static_cast<pid_t>(pid.match(received()).captured(1).toInt());
    }
};

struct AskRow {
    const char *behaviour;
    bool answers;
};

// Only behaviours that end by themselves are listed. The ones that never answer would use up the
// whole default timeout and have a test of their own with a shorter one.
const AskRow askRows[] = {
    {"normal", true}, {"init-error", true}, {"split", true}, {"together", true},
    {"error", false}, {"exit", false},
};

// Plain tests below use the same suite name without using this class. They do not clash, as the
// parameterised ones are registered under the Behaviours prefix.
class AIUsageCodexQuery : public testing::TestWithParam<AskRow> {};

} // namespace

// Codex is found at its usual places in order, only as an executable file.
TEST(AIUsageCodexQuery, FindsCodex)
{
    UsageHomeTree tree;
    EXPECT_FALSE(AIUsageCodexLog::findCodex(tree.places));
    EXPECT_FALSE(AIUsageCodexLog::isInstalled(tree.places));
    const QString volta = tree.write(QStringLiteral(".volta/bin/codex"), "#!/bin/sh\n");
    const QString bun = tree.write(QStringLiteral(".bun/bin/codex"), "#!/bin/sh\n");
    tree.write(QStringLiteral(".local/bin/codex"), "#!/bin/sh\n");
    QFile::setPermissions(volta, QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(bun, QFile::ReadOwner | QFile::ExeOwner);
    // The copy in .local/bin has no execute bit and is passed over. Of the two executables bun
    // wins over volta, the reverse of their order in the child's PATH, so the two lists cannot be
    // swapped for one another.
    EXPECT_EQ(AIUsageCodexLog::findCodex(tree.places), bun);
    EXPECT_TRUE(AIUsageCodexLog::isInstalled(tree.places));
}

// The tools' folders and the newest nvm Node go in front of the inherited PATH.
TEST(AIUsageCodexQuery, BuildsTheChildsPath)
{
    UsageHomeTree tree;
    const QString home = tree.places.home;
    const QString fixed = QStringLiteral("/opt/homebrew/bin:/usr/local/bin:") + home + QStringLiteral("/.local/bin:") + home
        + QStringLiteral("/.volta/bin:") + home + QStringLiteral("/.bun/bin:") + home + QStringLiteral("/.npm-global/bin");
    const QMap<QString, QString> noPath = AIUsageCodexLog::childPath(tree.places, {{QStringLiteral("LANG"), QStringLiteral("C")}});
    // Without an inherited PATH the system folders are put in, and other variables pass through
    // unchanged.
    EXPECT_EQ(noPath.value(QStringLiteral("PATH")), fixed + QStringLiteral(":/usr/bin:/bin:/usr/sbin:/sbin"));
    EXPECT_EQ(noPath.value(QStringLiteral("LANG")), QStringLiteral("C"));

    // Sorted as text v9.0.0 would come last and win; compared by number the newest is v22.3.0.
    for (const char *version : {"v18.20.4", "v22.3.0", "v9.0.0"})
        QDir().mkpath(home + QStringLiteral("/.nvm/versions/node/") + QLatin1StringView(version) + QStringLiteral("/bin"));
    // The empty entry between the two colons must vanish, since in a PATH it would mean the
    // current folder.
    const QMap<QString, QString> withNvm =
        AIUsageCodexLog::childPath(tree.places, {{QStringLiteral("PATH"), QStringLiteral("/usr/bin::/bin")}});
    EXPECT_EQ(withNvm.value(QStringLiteral("PATH")),
              fixed + u':' + home + QStringLiteral("/.nvm/versions/node/v22.3.0/bin:/usr/bin:/bin"));
}

// Every way the fake Codex behaves: answers assembled from pieces and from shared writes,
// an error to initialize still followed by the question, and no answer on an error or exit.
TEST_P(AIUsageCodexQuery, AsksForTheLimits)
{
    FakeCodexHome fake(GetParam().behaviour);
    const QSet<int> descriptors = testenv::openDescriptors();
    const std::optional<kit::AIUsageReport> report = fake.ask();
    // Compared before the assertion on the answer, so that leaks are also caught in the rows where
    // no report comes back.
    EXPECT_EQ(testenv::descriptorsOpenedSince(descriptors), QSet<int>());
    ASSERT_EQ(report.has_value(), GetParam().answers);
    if (report) {
        EXPECT_EQ(report->source, AIUsageSource::live);
        EXPECT_EQ(report->asOf, fake.clock.now());
        EXPECT_EQ(report->plan, QStringLiteral("Pro"));
        EXPECT_EQ(report->credits, QStringLiteral("Unlimited"));
        ASSERT_EQ(report->limits.size(), 2);
        EXPECT_EQ(report->limits[0].used, 12.5);
        // A week in minutes: 7 × 24 × 60 = 10080.
        EXPECT_EQ(report->limits[1].windowMinutes, 10080);
        const QString received = fake.received();
        EXPECT_TRUE(received.contains(QStringLiteral("cwd ") + fake.tree.places.home + u'\n')) << qPrintable(received);
        EXPECT_TRUE(received.contains(QStringLiteral(R"("clientInfo":{"name":"pellmar","title":"Pellmar","version":"1.2"})")))
            << qPrintable(received);
        EXPECT_TRUE(received.contains(QStringLiteral(R"(line {"method":"initialized"})")));
        EXPECT_TRUE(received.contains(QStringLiteral(R"("params":{"excludeResetCreditDetails":true})")));
    }
}

// Test names may hold only letters, digits and underscores, so "init-error" becomes "init_error".
INSTANTIATE_TEST_SUITE_P(Behaviours, AIUsageCodexQuery, testing::ValuesIn(askRows),
                         [](const auto &row) { return QString::fromLatin1(row.param.behaviour).replace(u'-', u'_').toStdString(); });

// A Codex that says nothing, or only noise, is ended at the deadline with its whole group; no
// child and no descriptor is left behind.
TEST(AIUsageCodexQuery, EndsACodexThatDoesNotAnswer)
{
    for (const char *behaviour : {"silence", "noise"}) {
        FakeCodexHome fake(behaviour);
        const QSet<int> descriptors = testenv::openDescriptors();
        // Long enough for the fake to have started and said who it is on a busy machine.
        EXPECT_FALSE(fake.ask(2.0)) << behaviour;
        EXPECT_EQ(testenv::descriptorsOpenedSince(descriptors), QSet<int>()) << behaviour;
        const pid_t child = fake.childId();
        // Guards the next check: with a pid of 0, kill would test this process's own group and
        // always find it.
        ASSERT_GT(child, 0) << behaviour;
        // Signal 0 delivers nothing and only asks whether the pid exists. A child that had ended
        // but was not waited for would still be found, so a failure here shows that it was also
        // reaped.
        EXPECT_NE(::kill(child, 0), 0) << behaviour;
    }
}
