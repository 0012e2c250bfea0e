/*
 * Exercises moving an application file into an Applications folder, offering that move to the
 * user, and starting the moved copy. The tests build up in layers: a check on paths alone, then
 * the install step on real files, then the offer, which adds the prompt, the stored refusal and
 * the relaunch, and last a helper process that relaunches a script. Files are told apart by their
 * contents, whose first line stands in for the identifier of a real application.
 */
#include "kit/system/InstallLocation.h"
#include "platform/fake/FakeInstallPrompt.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
namespace install = kit::InstallLocation;
using Reason = kit::InstallLocation::InstallError::Reason;

namespace {

using testenv::readFile;

// A failed assertion returns only from this helper: the test is marked as failed, but its body
// runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(testenv::writeFile(path, bytes)) << path.toStdString();
}

// The test's application files carry their identifier as their first line.
std::optional<QString> identifierOf(const QString &path)
{
    const QByteArray bytes = readFile(path);
    if (!bytes.startsWith("id:"))
        return std::nullopt;
    // The identifier lies between the three bytes of "id:" and the line break. In
    // "id:app.orlanthe.vavi\n" the break is at index 20, which leaves 17 bytes.
    return QString::fromUtf8(bytes.mid(3, bytes.indexOf('\n') - 3));
}

const QString ownIdentifier = u"app.orlanthe.vavi"_s;

struct FolderCase {
    const char16_t *path;
    bool inside;
};

void PrintTo(const FolderCase &row, std::ostream *out)
{
    *out << QString::fromUtf16(row.path).toStdString();
}

class InstallLocationFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(InstallLocationFolders, CountsOnlyWhatLiesInsideAnApplicationsFolder)
{
    // The home folder is given with a trailing slash, which must not spoil the match with paths
    // below it.
    EXPECT_EQ(install::isInApplicationsFolder(QString::fromUtf16(GetParam().path), u"/home/ann/"_s),
              GetParam().inside)
        << QString::fromUtf16(GetParam().path).toStdString();
}

// A path counts by where it leads once ".." is resolved: "Applications/sub/../Pellmar.AppImage" is
// inside, "Applications/../Downloads/Pellmar.AppImage" is not. The folder itself is not inside
// itself, and "/Applicationsfoo" shows that a shared beginning of the name is not enough.
INSTANTIATE_TEST_SUITE_P(Paths, InstallLocationFolders,
                         testing::Values(FolderCase{u"/Applications/Pellmar.AppImage", true},
                                         FolderCase{u"/home/ann/Applications/Pellmar.AppImage", true},
                                         FolderCase{u"/home/ann/Applications/sub/../Pellmar.AppImage", true},
                                         FolderCase{u"/home/ann/Applications", false},
                                         FolderCase{u"/Applications/", false},
                                         FolderCase{u"/Applicationsfoo/Pellmar.AppImage", false},
                                         FolderCase{u"/home/ann/Applications/../Downloads/Pellmar.AppImage", false},
                                         FolderCase{u"/home/ann/Downloads/Pellmar.AppImage", false}), testenv::caseName);

// Lays out a source file with the new build and an Applications folder; a test that needs a copy
// already in place writes it itself.
class InstallLocationTree : public testing::Test {
protected:
    void SetUp() override
    {
        root = testenv::freshFolder(u"install"_s);
        source = root + u"/Downloads/Pellmar Clipboard.AppImage"_s;
        folder = root + u"/Applications"_s;
        writeFile(source, "id:app.orlanthe.vavi\nnew build");
        QDir().mkpath(folder);
    }

    // The trash is shared by every test of this process.
    static QString trashFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files"_s; }
    // A trash folder that doesn't exist yet counts as 0, so the first test to use it needs no
    // special case.
    static qsizetype trashCount() { return QDir(trashFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(); }

    QString root;
    QString source;
    QString folder;
};

} // namespace

TEST_F(InstallLocationTree, MovesIntoAnEmptyFolderAndMakesTheCopyExecutable)
{
    const auto destination = install::install(source, folder, ownIdentifier, identifierOf);
    ASSERT_TRUE(destination) << destination.error().message.toStdString();
    EXPECT_EQ(*destination, folder + u"/Pellmar Clipboard.AppImage"_s);
    EXPECT_EQ(readFile(*destination), "id:app.orlanthe.vavi\nnew build");
    EXPECT_FALSE(QFile::exists(source)) << "a source in a writable folder is moved";
    // The test never marks the source as executable, so the permission has to come from the
    // install step.
    EXPECT_TRUE(QFile::permissions(*destination) & QFile::ExeOwner);
}

TEST_F(InstallLocationTree, ReplacesAnOlderCopyOfTheSameApplicationThroughTheTrash)
{
    // The same file name as the source, so the move meets this copy at its destination.
    const QString old = folder + u"/Pellmar Clipboard.AppImage"_s;
    writeFile(old, "id:app.orlanthe.vavi\nold build");
    // Taken before the install, because only the difference says something about this test.
    const qsizetype trashedBefore = trashCount();
    const auto destination = install::install(source, folder, ownIdentifier, identifierOf);
    ASSERT_TRUE(destination) << destination.error().message.toStdString();
    EXPECT_EQ(readFile(old), "id:app.orlanthe.vavi\nnew build");
    ASSERT_EQ(trashCount(), trashedBefore + 1);
    bool found = false;
    // Searches by content, since a trash may rename an entry whose name is already taken.
    for (const QFileInfo &entry : QDir(trashFolder()).entryInfoList(QDir::Files))
        found = found || readFile(entry.filePath()) == "id:app.orlanthe.vavi\nold build";
    EXPECT_TRUE(found);
}

TEST_F(InstallLocationTree, RefusesToReplaceAnythingElseAndTouchesNothing)
{
    const QString existing = folder + u"/Pellmar Clipboard.AppImage"_s;
    struct Refusal {
        QByteArray existingBytes;
        std::optional<QString> identifier;
    };
    // Three ways to fail the identifier match: the existing file names another application, it
    // names none, or the caller has no identifier of its own. In the last case even a copy of the
    // same application must stay.
    const Refusal refusals[] = {
        {"id:app.orlanthe.corvel\nanother application", ownIdentifier},
        {"no identifier at all", ownIdentifier},
        {"id:app.orlanthe.vavi\nsame application", std::nullopt},
    };
    const qsizetype trashedBefore = trashCount();
    // Each round overwrites the existing file but reuses the source, so a refusal that moved the
    // source would also break the next round.
    for (const Refusal &refusal : refusals) {
        writeFile(existing, refusal.existingBytes);
        const auto destination = install::install(source, folder, refusal.identifier, identifierOf);
        ASSERT_FALSE(destination);
        EXPECT_EQ(destination.error().reason, Reason::exists);
        EXPECT_EQ(destination.error().path, existing);
        EXPECT_TRUE(destination.error().message.contains(u"already exists"_s));
        EXPECT_EQ(readFile(existing), refusal.existingBytes);
        EXPECT_EQ(readFile(source), "id:app.orlanthe.vavi\nnew build");
        EXPECT_EQ(trashCount(), trashedBefore);
    }
}

TEST_F(InstallLocationTree, CopiesASourceItMayNotRemove)
{
    // Permissions don't bind the superuser, so the source would be removed and the expectation
    // below would not hold.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may change every folder";
    const QString sourceFolder = QFileInfo(source).absolutePath();
    // Removing a file needs write permission on its folder, not on the file. Without it the source
    // can still be read and copied, but not taken away.
    QFile::setPermissions(sourceFolder, QFile::ReadOwner | QFile::ExeOwner);
    const auto destination = install::install(source, folder, ownIdentifier, identifierOf);
    // Restored before the assertions, so that a failing one doesn't leave a locked folder behind.
    QFile::setPermissions(sourceFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(destination) << destination.error().message.toStdString();
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(readFile(*destination), readFile(source));
}

TEST_F(InstallLocationTree, ApplicationsFolderIsMadeInTheHomeFolder)
{
    const QString home = root + u"/home"_s;
    // The home folder itself doesn't exist yet, so both levels have to be made.
    const auto made = install::applicationsFolder(home);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, home + u"/Applications"_s);
    EXPECT_TRUE(QFileInfo(*made).isDir());
    EXPECT_FALSE(install::isOnDiskImage(*made));

    // A plain file holding the name keeps the folder from being made, which is reported as a
    // failure of the folder.
    writeFile(root + u"/blocked/Applications"_s, "a file where the folder should be");
    const auto blocked = install::applicationsFolder(root + u"/blocked"_s);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().reason, Reason::folder);
}

namespace {

// Uses a home folder of its own: the destination is Applications below home, not the folder that
// the base fixture made.
class InstallLocationOffer : public InstallLocationTree {
protected:
    void SetUp() override
    {
        InstallLocationTree::SetUp();
        home = root + u"/home"_s;
    }

    // Without an argument the source of the fixture is offered. A missing application file
    // therefore can't be expressed through this helper.
    void offer(std::optional<QString> from = std::nullopt)
    {
        // The relaunch only records the path, so no program is started and the test can see
        // whether and with what it was called.
        install::offerMove(install::Offer{u"Pellmar Clipboard"_s, from.value_or(source), ownIdentifier, home},
                           install::Services{defaults, prompt, identifierOf,
                                             [this](const QString &path) { relaunched.append(path); }});
    }

    QString home;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(testenv::freshFolder() + u"/app.orlanthe.vavi.conf"_s);
    platform::FakeInstallPrompt prompt;
    QStringList relaunched;
};

} // namespace

TEST_F(InstallLocationOffer, AsksWithTheTextsAndMovesOnConsent)
{
    // The suppression is ticked together with consent, which shows that it takes effect only with
    // a refusal.
    prompt.setReply({kit::InstallPrompt::Answer::move, kit::InstallPrompt::Suppression::dontAskAgain});
    offer();
    ASSERT_EQ(prompt.questions().size(), 1);
    const kit::InstallPrompt::Question &question = prompt.questions().front();
    EXPECT_EQ(question.message, u"Move Pellmar Clipboard to Applications?"_s);
    EXPECT_EQ(question.informative, u"In Applications, macOS keeps what you allow it, and updates install in place."_s);
    EXPECT_EQ(question.moveButton, u"Move to Applications"_s);
    EXPECT_EQ(question.notNowButton, u"Not Now"_s);
    EXPECT_EQ(question.suppressionTitle, u"Don’t ask again"_s);
    // The path handed on is that of the moved file, since the old one is gone by then.
    EXPECT_EQ(relaunched, QStringList{home + u"/Applications/Pellmar Clipboard.AppImage"_s});
    EXPECT_FALSE(defaults.contains(install::declinedMoveKey)) << "consent stores nothing";
}

TEST_F(InstallLocationOffer, NotNowAsksAgainUnlessToldNotTo)
{
    prompt.setReply({kit::InstallPrompt::Answer::notNow, kit::InstallPrompt::Suppression::askAgain});
    offer();
    offer();
    EXPECT_EQ(prompt.questions().size(), 2);
    // The third offer still asks and stores the refusal, so the fourth stays silent and the count
    // ends at 3, not 4.
    prompt.setReply({kit::InstallPrompt::Answer::notNow, kit::InstallPrompt::Suppression::dontAskAgain});
    offer();
    offer();
    EXPECT_EQ(prompt.questions().size(), 3);
    EXPECT_TRUE(relaunched.isEmpty());
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(InstallLocationOffer, NothingToAskInsideApplicationsOrWithoutAnApplicationFile)
{
    offer(home + u"/Applications/Pellmar Clipboard.AppImage"_s);
    // Called directly, because offer() would put the source in place of the missing file.
    install::offerMove(install::Offer{u"Pellmar Clipboard"_s, std::nullopt, ownIdentifier, home},
                       install::Services{defaults, prompt, identifierOf, [](const QString &) {}});
    EXPECT_TRUE(prompt.questions().isEmpty());
}

TEST_F(InstallLocationOffer, AFailedMoveIsShownAndTheApplicationStaysWhereItIs)
{
    // A file of another application at the destination makes the install step refuse, which is the
    // failure wanted here.
    writeFile(home + u"/Applications/Pellmar Clipboard.AppImage"_s, "id:app.orlanthe.corvel\n");
    prompt.setReply({kit::InstallPrompt::Answer::move, kit::InstallPrompt::Suppression::askAgain});
    offer();
    ASSERT_EQ(prompt.failures().size(), 1);
    EXPECT_EQ(prompt.failures().front().message, u"Pellmar Clipboard couldn’t be moved"_s);
    // The shown text joins the cause from the install step with advice on what to do by hand, so
    // its end covers both.
    EXPECT_TRUE(prompt.failures().front().informative.endsWith(
        u"already exists. You can drag it to Applications in the Finder instead."_s));
    EXPECT_TRUE(relaunched.isEmpty());
    EXPECT_TRUE(QFile::exists(source));
}

namespace {

// The name labels the case; the delay is passed to the probe as its second argument.
struct RelaunchCase {
    const char *name;
    int delayMilliseconds;
};

class InstallLocationRelaunch : public testing::TestWithParam<RelaunchCase> {};

// The new copy starts only after the old process has gone, and its path reaches it intact
// however it is spelled.
TEST_P(InstallLocationRelaunch, StartsTheNewCopyAfterTheOldProcessEnded)
{
    // Spaces, both kinds of quotes, command substitutions, a semicolon and a variable: if a shell
    // read the path as code, it would create a file called pwned or look for another program.
    const QString folder = testenv::freshFolder(u"relaunch"_s) + u"/it's a \"new\" $(touch pwned) `touch pwned` copy"_s;
    const QString program = folder + u"/Pellmar; Clipboard $HOME.AppImage"_s;
    const QString result = QFileInfo(folder).absolutePath() + u"/result"_s;
    // The script stands in for the new copy. "kill -0" sends no signal and only tells whether the
    // process still exists; "$0" is the path as it arrived. Both go into a file beside the folder.
    writeFile(program, "#!/bin/sh\n"
                       "if kill -0 \"$PROBE_PID\" 2>/dev/null; then state=running; else state=gone; fi\n"
                       "printf '%s\\n%s' \"$state\" \"$0\" > \"$(dirname \"$0\")/../result\"\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    QProcess probe;
    // Makes the place known where a stray "touch pwned" run from here would leave its file.
    probe.setWorkingDirectory(QFileInfo(folder).absolutePath());
    probe.start(testenv::helperPath(u"relaunch_probe"_s), {program, QString::number(GetParam().delayMilliseconds)});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);

    // The copy runs on its own after the probe has ended, so its result has to be waited for. The
    // shell creates the file before printf fills it, hence the test for content.
    ASSERT_TRUE(QTest::qWaitFor([&result] { return QFile::exists(result) && !readFile(result).isEmpty(); }, 20000));
    QTest::qWait(50);
    // The script's printf writes no line break at the end, so the path closes the file.
    EXPECT_EQ(readFile(result), "gone\n" + QFile::encodeName(program));
    EXPECT_FALSE(QFile::exists(QFileInfo(folder).absolutePath() + u"/pwned"_s));
    EXPECT_FALSE(QFile::exists(folder + u"/pwned"_s));
}

INSTANTIATE_TEST_SUITE_P(Exits, InstallLocationRelaunch,
                         testing::Values(RelaunchCase{"atOnce", 0}, RelaunchCase{"aftertwoSeconds", 2000}), testenv::caseName);

} // namespace
