/*
 * Pins the JSON form of a saved command and the values worked out from it: the name to show,
 * whether there is anything to run, and the folder as a file URL. Absent keys other than the id
 * take defaults, while a value of the wrong type fails the whole command.
 */
#include "kit/widgets/shell/ShellCommand.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>

#include <pwd.h>

using namespace Qt::StringLiterals;

namespace {

const QString someId = u"6F1C2D3E-4A5B-4C6D-8E7F-001122334455"_s;

// Text that does not parse gives an empty object, which fromJson rejects for its missing id. A
// typo in a failure case would therefore still look like the expected failure.
QJsonObject parsed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(ShellCommand, OnlyAnIdTakesEveryDefaultAndWritesAllKeys)
{
    // A null name counts as absent and takes the default, unlike a null id, which is an error.
    const auto command = kit::ShellCommand::fromJson(QJsonObject{{u"id"_s, someId}, {u"name"_s, QJsonValue::Null}});
    ASSERT_TRUE(command) << command.error().message().toStdString();
    EXPECT_EQ(command->name, u""_s);
    EXPECT_EQ(command->symbol, u"terminal"_s);
    EXPECT_EQ(command->command, u""_s);
    EXPECT_EQ(command->folder, u"~"_s);
    EXPECT_FALSE(command->runsInTerminal);
    EXPECT_FALSE(command->asksFirst);
    EXPECT_EQ(command->timeLimit, 600);
    EXPECT_EQ(command->displayName(), u"Untitled"_s);
    EXPECT_FALSE(command->hasCommand());
    const QJsonObject written = command->toJson();
    // Defaults are written out too: the id and the seven fields checked above make eight keys.
    EXPECT_EQ(written.size(), 8);
    EXPECT_EQ(kit::ShellCommand::fromJson(written), command);
}

TEST(ShellCommand, KeepsAZeroTimeLimitAndIgnoresUnknownKeys)
{
    // A stored 0 must survive as 0 and not fall back to the default of 600. The blanks and line
    // break around "Build" are trimmed only for display.
    const auto command = kit::ShellCommand::fromJson(
        parsed(R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-001122334455","timeLimit":0,"name":" \n Build \t","later":[1]})"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->timeLimit, 0);
    EXPECT_EQ(command->displayName(), u"Build"_s);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct BadCase {
    const char *name;
    const char *json;
};

class ShellCommandBad : public testing::TestWithParam<BadCase> {};

TEST_P(ShellCommandBad, FailsTheWholeCommand)
{
    EXPECT_FALSE(kit::ShellCommand::fromJson(parsed(GetParam().json)));
}

// The first three cases lack a usable id. The others have a good id and one value of the wrong
// type, which shows that nothing is converted: "60" is not taken as a number, nor "yes" as a
// switch.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellCommandBad,
    testing::Values(BadCase{"noId", R"({"name":"x"})"}, BadCase{"nullId", R"({"id":null})"},
                    BadCase{"malformedId", R"({"id":"6F1C2D3E"})"},
                    BadCase{"numberName", R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-001122334455","name":3})"},
                    BadCase{"textSwitch", R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-001122334455","asksFirst":"yes"})"},
                    BadCase{"textLimit", R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-001122334455","timeLimit":"60"})"}),
    testenv::caseName);

TEST(ShellCommand, HasCommandOnlyWithMoreThanBlanks)
{
    kit::ShellCommand command;
    command.command = u" \n\t "_s;
    EXPECT_FALSE(command.hasCommand());
    command.command = u"\n make \n"_s;
    EXPECT_TRUE(command.hasCommand());
}

TEST(ShellCommand, FolderExpandsTheHomeFolders)
{
    const QString home = QDir::homePath();
    // Root's home differs between systems, so the expected path is looked up instead of written
    // down.
    const passwd *root = ::getpwnam("root");
    ASSERT_NE(root, nullptr);
    const QString relative = QDir::current().absoluteFilePath(u"sub/dir"_s);
    // Blank text means home, and "~name" means that user's home. If no such user exists, the tilde
    // is treated as an ordinary character and the text resolves against the current folder, like
    // "sub/dir".
    const std::pair<QString, QString> rows[] = {
        {u""_s, home},
        {u" \n"_s, home},
        {u"~"_s, home},
        {u"~/Projects"_s, home + u"/Projects"_s},
        {u"~root"_s, QString::fromLocal8Bit(root->pw_dir)},
        {u"~root/x"_s, QString::fromLocal8Bit(root->pw_dir) + u"/x"_s},
        {u"~nosuchuser-pellmar/x"_s, QDir::current().absoluteFilePath(u"~nosuchuser-pellmar/x"_s)},
        {u"/tmp/it's here"_s, u"/tmp/it's here"_s},
        {u"sub/dir"_s, relative},
    };
    for (const auto &[folder, path] : rows) {
        kit::ShellCommand command;
        command.folder = folder;
        EXPECT_EQ(command.folderURL(), QUrl::fromLocalFile(path)) << folder.toStdString();
    }
}

} // namespace
