/*
 * Checks how the Claude status line bridge is judged and read from files in a throwaway home
 * folder. Each test lays out settings, a script or a marker under a UsageHomeTree, then asks the
 * functions for a state, and nothing is kept between calls, so every change on disk needs a fresh
 * call. The limits are tested apart from the files, on JSON objects handed straight to readLimits.
 */
#include "kit/widgets/aiusage/claude/AIUsageStatusLine.h"

#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

namespace StatusLine = kit::AIUsageStatusLine;

// One settings text and whether it connects the bridge. A null settings pointer means no settings
// file is written at all, which differs from an empty object.
struct BridgeRow {
    const char *name;
    // The settings file; "%s" stands for the script's absolute path, "%h" for the home folder.
    const char *settings;
    bool connected;
};

// The command is compared as text: "~" is not expanded and a shell-escaped space does not match,
// while an interpreter before the path and arguments after it are fine. Of repeated statusLine
// keys the last decides, and a document that breaks off after the command still connects.
const BridgeRow bridgeRows[] = {
    {"no_settings", nullptr, false},
    {"empty_object", "{}", false},
    {"status_line_as_a_string", R"({"statusLine":"%s"})", false},
    {"interpreter_and_arguments", R"({"statusLine":{"type":"command","command":"/bin/sh %s --compact"}})", true},
    {"tilde_for_home", R"({"statusLine":{"command":"~/.local/share/Pellmar Ostrel/claude-statusline.sh"}})", false},
    {"backslash_space", R"({"statusLine":{"command":"%h/.local/share/Pellmar\\ Ostrel/claude-statusline.sh"}})", false},
    {"numeric_command", R"({"statusLine":{"command":12}})", false},
    {"later_status_line_wins", R"({"statusLine":{"command":"%s"},"statusLine":{"command":"other"}})", false},
    {"later_status_line_connects", R"({"statusLine":{"command":"other"},"statusLine":{"command":"%s"}})", true},
    {"truncated_after_the_command", R"({"statusLine":{"command":"%s"},"x":[)", true},
};

class AIUsageStatusLineBridge : public testing::TestWithParam<BridgeRow> {};

} // namespace

// The bridge is connected only when the command holds the script's plain absolute path.
TEST_P(AIUsageStatusLineBridge, TellsWhetherTheCommandNamesTheScript)
{
    const BridgeRow &row = GetParam();
    UsageHomeTree tree;
    const QString script = StatusLine::scriptPath(tree.places);
    testenv::writeFile(script, "#!/bin/sh\n");
    // The script is present and executable in every row, even the unconnected ones, so
    // scriptMissing must stay false and connected depends on the settings alone.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (row.settings) {
        QByteArray settings(row.settings);
        settings.replace("%s", script.toUtf8()).replace("%h", tree.places.home.toUtf8());
        tree.write(QStringLiteral(".claude/settings.json"), settings);
    }
    const kit::AIUsageStatusLineState state = StatusLine::state(tree.places);
    EXPECT_EQ(state.connected, row.connected);
    EXPECT_FALSE(state.scriptMissing);
    EXPECT_FALSE(state.seen);
}

INSTANTIATE_TEST_SUITE_P(Table, AIUsageStatusLineBridge, testing::ValuesIn(bridgeRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A command written with escaped slashes is unescaped first; one that does not decode as a JSON
// string only has its escaped slashes mended.
TEST(AIUsageStatusLine, UnescapesTheCommand)
{
    EXPECT_EQ(StatusLine::statusLineCommand(R"({"statusLine":{"command":"\/a\/b \"c\" \u00e9"}})"),
              QStringLiteral("/a/b \"c\" \u00e9"));
    // "\q" is no JSON escape, so decoding the string fails and the backslash before the q survives
    // while "\/" still becomes "/".
    EXPECT_EQ(StatusLine::statusLineCommand(R"({"statusLine":{"command":"\/a\/b \q"}})"), QStringLiteral("/a/b \\q"));
    EXPECT_EQ(StatusLine::statusLineCommand("[]"), std::nullopt);
    EXPECT_EQ(StatusLine::statusLineCommand(""), std::nullopt);
}

// Connected, the script's execute bit and the seen marker's time are read; nothing is written.
TEST(AIUsageStatusLine, ReadsTheScriptAndTheSeenMarker)
{
    UsageHomeTree tree;
    const QString script = StatusLine::scriptPath(tree.places);
    QString escaped = script;
    // With each "/" written as "\/", the raw settings text no longer contains the script's path,
    // so a connection here proves that the command is unescaped before the comparison.
    escaped.replace(u'/', QStringLiteral("\\/"));
    const QByteArray settings = R"({"statusLine":{"command":")" + escaped.toUtf8() + R"("}})";
    const QString settingsFile = tree.write(QStringLiteral(".claude/settings.json"), settings);

    kit::AIUsageStatusLineState state = StatusLine::state(tree.places);
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(state.scriptMissing);

    testenv::writeFile(script, "#!/bin/sh\n");
    // A script that exists without its execute bit still counts as missing.
    EXPECT_TRUE(StatusLine::state(tree.places).scriptMissing);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The marker is empty because only its modification time is read, here down to the half
    // second.
    testenv::writeFile(StatusLine::seenPath(tree.places), QByteArray());
    ASSERT_TRUE(UsageHomeTree::setModified(StatusLine::seenPath(tree.places), 1700000000.5));
    state = StatusLine::state(tree.places);
    EXPECT_EQ(state, (kit::AIUsageStatusLineState{true, false, kit::Date::fromUnixSeconds(1700000000.5)}));
    EXPECT_TRUE(StatusLine::isWorking(tree.places));
    EXPECT_EQ(testenv::readFile(settingsFile), settings);
    EXPECT_FALSE(QFile::exists(StatusLine::backupPath(tree.places)));
}

// The three rows of the limits file, each skipped on its own when it has no usable percentage.
TEST(AIUsageStatusLine, ReadsTheLimits)
{
    const kit::Date asOf = kit::Date::fromUnixSeconds(1000);
    const kit::AIUsageReport onlySpend =
        StatusLine::readLimits(QJsonDocument::fromJson(R"({"spend_limit":{"used_percentage":12}})").object(), asOf);
    ASSERT_EQ(onlySpend.limits.size(), 1);
    EXPECT_EQ(onlySpend.limits[0], (kit::AIUsageLimit{12, std::nullopt, std::nullopt, QStringLiteral("Spend limit"), false}));
    EXPECT_EQ(onlySpend.source, kit::AIUsageSource::statusLine);
    EXPECT_EQ(onlySpend.asOf, asOf);

    // The text "x" is no number and the spend limit is an array, so both are skipped, while the
    // text "50" is accepted. The 300 minutes follow from the five_hour key, 5 × 60, as the input
    // names no length.
    const kit::AIUsageReport windows = StatusLine::readLimits(
        QJsonDocument::fromJson(R"({"seven_day":{"used_percentage":"x"},"five_hour":{"used_percentage":"50",)"
                                R"("resets_at":"2025-06-01T12:30:45.250Z"},"spend_limit":[]})")
            .object(),
        asOf);
    ASSERT_EQ(windows.limits.size(), 1);
    EXPECT_EQ(windows.limits[0].used, 50);
    EXPECT_EQ(windows.limits[0].windowMinutes, 300);
    EXPECT_EQ(windows.limits[0].resetsAt, kit::Date::fromUnixSeconds(1748781045.25));

    const kit::AIUsageReport empty = StatusLine::readLimits(QJsonObject(), asOf);
    EXPECT_TRUE(empty.limits.isEmpty());
    EXPECT_EQ(empty.asOf, asOf);
}
