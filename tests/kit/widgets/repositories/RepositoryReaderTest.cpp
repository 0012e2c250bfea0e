/*
 * Tests reading a folder's repository state by running the real git in temporary folders, along
 * with the text and marker rules behind it. Pure functions come first: picking an error line,
 * turning it into a problem and detecting an operation from marker names. The later tests build
 * repositories with the helpers below and compare what read() reports. Their steps build on each
 * other within a test, so the order of commits, pushes and fetches decides the expected counts.
 */
#include "kit/widgets/repositories/RepositoryReader.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

namespace Reader = kit::RepositoryReader;
using Kind = kit::RepositoryProblem::Kind;
using Problem = kit::RepositoryProblem;
using Operation = kit::RepositoryOperation;

const QString git = u"/usr/bin/git"_s;

// Runs git for the test's own setup, with a fixed author.
void run(const QString &folder, const QStringList &arguments)
{
    // The settings must precede the subcommand, as git takes them there as options for one run.
    // Commits then work on a machine without a configured user.
    const auto done = kit::DevTool::run(
        git, QStringList{u"-c"_s, u"user.name=T"_s, u"-c"_s, u"user.email=t@example.com"_s, u"-C"_s, folder} + arguments,
        Reader::environment(), std::nullopt, 30);
    // A fatal assertion leaves only this helper, not the test that called it. A failed setup step
    // is thus reported here, and the test continues into checks that may fail too.
    ASSERT_TRUE(done && done->status == 0) << arguments.join(u' ').toStdString() << ": "
                                           << (done ? done->errors.toStdString() : std::string("did not start"));
}

// Naming the first branch makes the tests independent of the default branch set on the machine.
QString repository(const QString &name)
{
    const QString folder = testenv::freshFolder(name);
    run(folder, {u"init"_s, u"-q"_s, u"-b"_s, u"main"_s});
    return folder;
}

// Stages everything in the folder, so any loose file already there is committed as well. Files
// meant to stay untracked must be written after the last call. Text that changes nothing makes git
// refuse the commit, which fails the assertion in run().
void commit(const QString &folder, const QString &file, const QByteArray &text = "x")
{
    testenv::writeFile(folder + u'/' + file, text);
    run(folder, {u"add"_s, u"-A"_s});
    run(folder, {u"commit"_s, u"-q"_s, u"-m"_s, file});
}

TEST(RepositoryReader, ErrorLines)
{
    // A fatal line is preferred to an earlier hint; without one, the first line with text is
    // taken. Only one leading label is removed, so "error: fatal: x" keeps its second, and a
    // warning keeps its label. A label with nothing behind it counts as no message. The last row
    // shows that capitalising can lengthen the text: ß becomes SS.
    const std::array<std::pair<QString, std::optional<QString>>, 7> rows{{
        {u"\nfatal: unable to read tree"_s, u"Unable to read tree"_s},
        {u"hint: try this\nfatal: broken"_s, u"Broken"_s},
        {u"error: fatal: x"_s, u"Fatal: x"_s},
        {u"  \t\n\r\n"_s, std::nullopt},
        {u"fatal:   "_s, std::nullopt},
        {u"warning: one\nsecond"_s, u"Warning: one"_s},
        {u"fatal: \u00dfig"_s, u"SSig"_s},
    }};
    for (const auto &[errors, expected] : rows)
        EXPECT_EQ(Reader::errorLine(errors), expected) << errors.toStdString();

    // The flag beside the text says the run timed out, and it outranks whatever git had printed.
    // Known messages map to their own problem, unknown ones are shown after errorLine() has tidied
    // them, and empty text gets a general sentence.
    const std::array<std::pair<std::pair<QString, bool>, Problem>, 7> problems{{
        {{u"fatal: not a git repository"_s, true}, Problem::of(Kind::timedOut)},
        {{u"fatal: not a git repository (or any parent)"_s, false}, Problem::of(Kind::notRepository)},
        {{u"fatal: this operation must be run in a work tree"_s, false},
         Problem::failed(u"It\u2019s a bare repository, with no files to show"_s)},
        {{u"error: Permission denied"_s, false}, Problem::of(Kind::noAccess)},
        {{u"fatal: detected dubious ownership in repository"_s, false},
         Problem::failed(u"Git doesn\u2019t trust this folder, as another user owns it"_s)},
        {{u""_s, false}, Problem::failed(u"Git couldn\u2019t read it"_s)},
        {{u"fatal: bad object HEAD"_s, false}, Problem::failed(u"Bad object HEAD"_s)},
    }};
    for (const auto &[input, expected] : problems)
        EXPECT_EQ(Reader::problem(input.first, input.second), expected) << input.first.toStdString();
    EXPECT_EQ(Problem::of(Kind::notRepository).title(), u"Not a repository"_s);
    EXPECT_EQ(Problem::failed(u"x"_s).title(), u"Can\u2019t read"_s);

    EXPECT_EQ(Reader::folderName(u"/home/ann/code/app"_s), u"app"_s);
    // A trailing slash must not produce an empty name, and the root folder, which has no last
    // part, is named by its slash.
    EXPECT_EQ(Reader::folderName(u"/home/ann/code/app/"_s), u"app"_s);
    EXPECT_EQ(Reader::folderName(u"/"_s), u"/"_s);
}

TEST(RepositoryReader, OperationMarkers)
{
    // Several markers can be present at once, so their order of precedence matters: rebase-merge
    // wins over MERGE_HEAD, and MERGE_HEAD over CHERRY_PICK_HEAD. The applying marker only refines
    // rebase-apply; in the last row it appears without that folder and means nothing.
    const std::array<std::pair<QStringList, std::optional<Operation>>, 9> rows{{
        {{}, std::nullopt},
        {{u"rebase-merge"_s, u"MERGE_HEAD"_s}, Operation::rebasing},
        {{u"rebase-apply"_s}, Operation::rebasing},
        {{u"rebase-apply"_s, u"rebase-apply/applying"_s}, Operation::applying},
        {{u"MERGE_HEAD"_s, u"CHERRY_PICK_HEAD"_s}, Operation::merging},
        {{u"CHERRY_PICK_HEAD"_s}, Operation::cherryPicking},
        {{u"REVERT_HEAD"_s}, Operation::reverting},
        {{u"BISECT_LOG"_s}, Operation::bisecting},
        {{u"rebase-apply/applying"_s}, std::nullopt},
    }};
    // Detection asks a callback whether a name exists, so the rules can be tested without creating
    // files.
    for (const auto &[present, expected] : rows)
        EXPECT_EQ(kit::detectRepositoryOperation([&present](const QString &name) { return present.contains(name); }),
                  expected)
            << present.join(u',').toStdString();
}

TEST(RepositoryReader, FindsGitOnlyAmongItsCandidates)
{
    EXPECT_EQ(Reader::gitPath({.gitCandidates = {}}), std::nullopt);
    // Candidates are tried in order and one that does not exist is skipped. With an empty list
    // there is no search elsewhere, such as in PATH.
    EXPECT_EQ(Reader::gitPath({.gitCandidates = {u"/no/git"_s, git}}), git);
    // The fixed locale keeps git's messages in English, which the matching in problem() depends
    // on. An inherited GIT_DIR would point git at some other repository than the folder asked
    // about.
    EXPECT_EQ(Reader::environment().value(u"LC_ALL"_s), u"C"_s);
    EXPECT_FALSE(Reader::environment().contains(u"GIT_DIR"_s));
}

TEST(RepositoryReader, FoldersThatAreNoRepository)
{
    const QString plain = testenv::freshFolder(u"plain"_s);
    EXPECT_EQ(Reader::read(plain, git, std::nullopt).problem, Problem::of(Kind::notRepository));
    // Both the folder and the git are absent here. Getting missing and not noGit shows that the
    // folder is checked first.
    const kit::RepositoryState missing = Reader::read(plain + u"/gone"_s, u"/no/such/git"_s, std::nullopt);
    EXPECT_EQ(missing, (kit::RepositoryState{.problem = Problem::of(Kind::missing), .read = true}))
        << "git is not even started";
    const QString fifo = plain + u"/fifo"_s;
    // Something exists at this path but it is no folder, so it is reported like a missing one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(Reader::read(fifo, git, std::nullopt).problem, Problem::of(Kind::missing));
    const QString loop = plain + u"/loop"_s;
    // A link to itself can never be resolved, and this must end as missing, not as an error from
    // git.
    ASSERT_TRUE(QFile::link(loop, loop));
    EXPECT_EQ(Reader::read(loop, git, std::nullopt).problem, Problem::of(Kind::missing));
    // The folder exists this time, so the absent git is what gets reported.
    EXPECT_EQ(Reader::read(plain, u"/no/such/git"_s, std::nullopt).problem, Problem::of(Kind::noGit));

    const QString bare = testenv::freshFolder(u"bare"_s);
    run(bare, {u"init"_s, u"-q"_s, u"--bare"_s});
    EXPECT_EQ(Reader::read(bare, git, std::nullopt).problem,
              Problem::failed(u"It\u2019s a bare repository, with no files to show"_s));

    // A repository another user owns is not trusted by git; only root can make one here.
    if (::geteuid() == 0) {
        const QString foreign = repository(u"foreign"_s);
        // Both the folder and its .git are handed over, so git finds an owner other than the user
        // running it.
        ASSERT_EQ(::chown(QFile::encodeName(foreign + u"/.git"_s).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_EQ(Reader::read(foreign, git, std::nullopt).problem,
                  Problem::failed(u"Git doesn\u2019t trust this folder, as another user owns it"_s));
    }

    // A git that never answers is stopped at the limit.
    const QString slow = plain + u"/git"_s;
    // The script prints a message that would otherwise mean notRepository and then sleeps far
    // beyond the limit. The expected timedOut proves that the time limit outranks the text already
    // received.
    ASSERT_TRUE(testenv::writeFile(slow, "#!/bin/sh\necho 'fatal: not a git repository' >&2\nsleep 30\n"));
    // A file written by the helper need not be executable, and without that right the script could
    // not start at all.
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(Reader::read(plain, slow, std::nullopt, {.statusLimit = 0.3}).problem, Problem::of(Kind::timedOut));
}

TEST(RepositoryReader, ReadsRealRepositories)
{
    // No commits yet: a branch and no head, so no remotes are asked.
    const QString empty = repository(u"empty"_s);
    const kit::RepositoryState fresh = Reader::read(empty, git, std::nullopt);
    ASSERT_TRUE(fresh.status);
    EXPECT_EQ(fresh.status->branch, u"main"_s);
    EXPECT_EQ(fresh.status->head, std::nullopt);
    // Compared by canonical path, because the test folder may itself be reached through a link
    // while git reports the resolved location.
    EXPECT_EQ(fresh.gitFolder, QDir(empty).canonicalPath() + u"/.git"_s);
    EXPECT_EQ(fresh.problem, std::nullopt);
    EXPECT_EQ(Reader::topFolder(empty, git), QDir(empty).canonicalPath());

    // Ahead 3 and behind 2 of a local bare upstream.
    const QString upstream = testenv::freshFolder(u"upstream"_s);
    // The branch name is set here too, so that the bare repository's HEAD points to the branch
    // pushed below and the clone checks it out.
    run(upstream, {u"init"_s, u"-q"_s, u"--bare"_s, u"-b"_s, u"main"_s});
    const QString mine = repository(u"mine"_s);
    commit(mine, u"a"_s);
    run(mine, {u"remote"_s, u"add"_s, u"origin"_s, upstream});
    // The -u option records the upstream; without it there would be nothing to count ahead and
    // behind against.
    run(mine, {u"push"_s, u"-q"_s, u"-u"_s, u"origin"_s, u"main"_s});
    const QString other = testenv::freshFolder(u"other"_s);
    // Cloning into the current folder works only while it is empty.
    run(other, {u"clone"_s, u"-q"_s, upstream, u"."_s});
    commit(other, u"b"_s);
    commit(other, u"c"_s);
    run(other, {u"push"_s, u"-q"_s, u"origin"_s, u"main"_s});
    // Three commits stay local, giving ahead 3. The two pushed from the other clone, b and c, give
    // behind 2.
    for (const QString &file : {u"d"_s, u"e"_s, u"f"_s})
        commit(mine, file);
    // Ahead and behind are counted against the local copy of origin/main. Without this fetch it
    // would not contain b and c, and behind would be 0.
    run(mine, {u"fetch"_s, u"-q"_s});
    // Written after the last commit() call, which would have staged it. The commit with -am
    // further down takes only tracked files, so it stays untracked.
    testenv::writeFile(mine + u"/new file.txt"_s, "n");
    const kit::RepositoryState apart = Reader::read(mine, git, std::nullopt);
    ASSERT_TRUE(apart.status);
    EXPECT_EQ(apart.status->upstream, u"origin/main"_s);
    EXPECT_EQ(apart.status->ahead, 3);
    EXPECT_EQ(apart.status->behind, 2);
    EXPECT_TRUE(apart.status->remotes.isEmpty()) << "an upstream needs no remotes";
    EXPECT_EQ(apart.status->untrackedCount, 1);
    EXPECT_EQ(apart.operation, std::nullopt);

    // A merge stopped on a conflict.
    testenv::writeFile(other + u"/a"_s, "theirs");
    run(other, {u"commit"_s, u"-q"_s, u"-am"_s, u"theirs"_s});
    run(other, {u"push"_s, u"-q"_s, u"origin"_s, u"main"_s});
    testenv::writeFile(mine + u"/a"_s, "ours");
    run(mine, {u"commit"_s, u"-q"_s, u"-am"_s, u"ours"_s});
    run(mine, {u"fetch"_s, u"-q"_s});
    // Called directly because the merge is meant to stop on the conflict with a non-zero status,
    // which run() would report as a failure.
    kit::DevTool::run(git, {u"-C"_s, mine, u"-c"_s, u"user.name=T"_s, u"-c"_s, u"user.email=t@example.com"_s,
                            u"merge"_s, u"-q"_s, u"origin/main"_s},
                      Reader::environment(), std::nullopt, 30);
    const kit::RepositoryState merging = Reader::read(mine, git, std::nullopt);
    EXPECT_EQ(merging.operation, Operation::merging);
    ASSERT_TRUE(merging.status);
    EXPECT_EQ(merging.status->conflictCount, 1);
    // The merge also brings in b and c, and an untracked file is present, yet the conflicted path
    // is listed first.
    EXPECT_EQ(merging.status->changes.first().path, u"a"_s);

    // No upstream: the remotes, in git's order; and a given git folder is used unchecked.
    const QString remotes = repository(u"remotes"_s);
    commit(remotes, u"a"_s);
    // Added in reverse alphabetical order on purpose for the check below: git lists remotes by
    // name, so alpha comes before zeta.
    run(remotes, {u"remote"_s, u"add"_s, u"zeta"_s, upstream});
    run(remotes, {u"remote"_s, u"add"_s, u"alpha"_s, upstream});
    const QString markers = testenv::freshFolder(u"markers"_s);
    // These markers lie in a folder unrelated to the repository. Finding a rebase can therefore
    // come only from the folder passed in, and it again wins over MERGE_HEAD.
    QDir(markers).mkpath(u"rebase-merge"_s);
    testenv::writeFile(markers + u"/MERGE_HEAD"_s, "x");
    const kit::RepositoryState given = Reader::read(remotes, git, markers);
    ASSERT_TRUE(given.status);
    EXPECT_EQ(given.status->remotes, (QStringList{u"alpha"_s, u"zeta"_s}));
    EXPECT_EQ(given.operation, Operation::rebasing);
    EXPECT_EQ(given.gitFolder, markers);

    // A detached HEAD with changes, a bisect under way.
    const QString detached = repository(u"detached"_s);
    commit(detached, u"a"_s);
    commit(detached, u"b"_s);
    // Needs the two commits above, since HEAD~1 must exist. Checking out a commit and not a branch
    // leaves the branch empty in the reading.
    run(detached, {u"checkout"_s, u"-q"_s, u"--detach"_s, u"HEAD~1"_s});
    for (int i = 0; i < 5; ++i)
        testenv::writeFile(detached + u"/new"_s + QString::number(i), "n");
    const kit::RepositoryState loose = Reader::read(detached, git, std::nullopt);
    ASSERT_TRUE(loose.status);
    EXPECT_EQ(loose.status->branch, std::nullopt);
    EXPECT_EQ(loose.status->changeCount, 5);
    EXPECT_TRUE(loose.status->remotes.isEmpty()) << "no branch, no remotes asked";
    // Starting a bisect is enough to leave its marker in the git folder; no good or bad commit has
    // to be named.
    run(detached, {u"bisect"_s, u"start"_s});
    EXPECT_EQ(Reader::read(detached, git, std::nullopt).operation, Operation::bisecting);

    // An upstream that was deleted.
    run(remotes, {u"config"_s, u"branch.main.remote"_s, u"zeta"_s});
    run(remotes, {u"config"_s, u"branch.main.merge"_s, u"refs/heads/gone"_s});
    const kit::RepositoryState gone = Reader::read(remotes, git, std::nullopt);
    ASSERT_TRUE(gone.status);
    EXPECT_TRUE(gone.status->isGone());
}

} // namespace
