/*
 * Times the parsing of one large git status text held in memory, and the reading of 50 small
 * repositories made on disk. The status text is built once and shared by every run of the parse
 * benchmark. The repositories are made with real git commands before the timed loop, and a failure
 * there skips the benchmark. The timed reads then go through the folders in turn, handing each
 * one's git folder from one pass to the next.
 */
#include "kit/widgets/repositories/RepositoryReader.h"
#include "kit/widgets/repositories/RepositoryStatusParser.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The repository widgets' two costs: parsing git's status of a huge working tree (100,000
// records, of which 200 are kept), and one look of the monitor over 50 real repositories,
// read one after another as its worker does.

namespace {

const QByteArray &hugeStatus()
{
    static const QByteArray text = [] {
        const QByteArray oid = "0123456789abcdef0123456789abcdef01234567";
        QByteArray out = "# branch.oid " + oid + '\0' + "# branch.head main" + '\0' + "# branch.upstream origin/main"
                         + '\0' + "# branch.ab +3 -2" + '\0';
        // Every third record is an untracked file and the rest are modified ones: 33,334 and
        // 66,666 of the 100,000. Each ends in a NUL, added as a single character because a NUL
        // inside a literal would cut the text short there.
        for (int i = 0; i < 100000; ++i) {
            if (i % 3 == 0)
                out += "? src/generated/file-" + QByteArray::number(i) + ".txt" + '\0';
            else
                out += "1 .M N... 100644 100644 100644 " + oid + ' ' + oid + " src/module/part-" + QByteArray::number(i)
                       + ".cpp" + '\0';
        }
        return out;
    }();
    return text;
}

void ParseStatus(benchmark::State &state)
{
    // Fetched before the loop so that building the text is not timed.
    const QByteArray &text = hugeStatus();
    for (auto _ : state) {
        const kit::RepositoryStatus status = kit::RepositoryStatusParser::parse(text);
        benchmark::DoNotOptimize(status.changeCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(ParseStatus)->Unit(benchmark::kMillisecond);

bool git(const QString &folder, const QStringList &arguments)
{
    // The identity is given on the command line so that a commit works on a machine with no git
    // user set. These options must come before the subcommand in `arguments`.
    const auto run = kit::DevTool::run(u"/usr/bin/git"_s,
                                       QStringList{u"-c"_s, u"user.name=B"_s, u"-c"_s, u"user.email=b@example.com"_s,
                                                   u"-C"_s, folder} + arguments,
                                       kit::RepositoryReader::environment(), std::nullopt, 60);
    return run && run->status == 0;
}

void LookOverFiftyRepositories(benchmark::State &state)
{
    QTemporaryDir root;
    QStringList folders;
    for (int i = 0; i < 50; ++i) {
        const QString folder = root.path() + u"/repo-"_s + QString::number(i);
        QDir().mkpath(folder);
        QFile file(folder + u"/README"_s);
        file.open(QIODevice::WriteOnly);
        file.write("hello\n");
        file.close();
        // The order matters: `add` needs the repository, and `commit` fails with nothing staged.
        // The branch is named so that the user's default does not change it.
        if (!git(folder, {u"init"_s, u"-q"_s, u"-b"_s, u"main"_s}) || !git(folder, {u"add"_s, u"-A"_s})
            || !git(folder, {u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s})) {
            state.SkipWithError("git could not make the repositories");
            return;
        }
        folders.append(folder);
    }
    const QString gitPath = kit::RepositoryReader::gitPath().value_or(QString());
    QHash<QString, std::optional<QString>> gitFolders;
    for (auto _ : state) {
        for (const QString &folder : folders) {
            // On the first pass the hash has no entry, so `value` gives an empty optional; the
            // later four passes hand back the git folder found before. The reported mean covers
            // both cases.
            const kit::RepositoryState read = kit::RepositoryReader::read(folder, gitPath, gitFolders.value(folder));
            gitFolders.insert(folder, read.gitFolder);
            benchmark::DoNotOptimize(read.status);
        }
    }
}
BENCHMARK(LookOverFiftyRepositories)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
