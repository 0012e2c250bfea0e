/*
 * Runs git as a child process and turns its answers into repository states. A read tries to open
 * the folder, asks for the status, then makes up to two smaller calls, for the remotes and the git
 * folder, and last looks for the marker files of an operation under way. A failure up to and
 * including the status call ends the read with a problem; after that, a failed call only leaves
 * its part out. Nothing is remembered between calls but the environment, so the caller passes in
 * the git path and any git folder it already knows.
 */
#include "kit/widgets/repositories/RepositoryReader.h"

#include "kit/foundation/TextSpaces.h"
#include "kit/widgets/repositories/RepositoryStatusParser.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace kit::RepositoryReader {

namespace {

using Kind = RepositoryProblem::Kind;

// Returns a view into the caller's text, which must outlive it. Text of blanks alone gives an
// empty view, as the second loop stops at `start`.
QStringView trimmedOfBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(start, end - start);
}

// Takes off newlines only, since a path that git prints may itself begin or end with a space.
QString trimmedOfNewlines(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isNewline(text[start].unicode()))
        ++start;
    while (end > start && isNewline(text[end - 1].unicode()))
        --end;
    return text.sliced(start, end - start);
}

// A good call's text, or none when git did not start, failed or ran out of time.
std::optional<QString> goodText(const QString &git, const QStringList &arguments, double limit)
{
    const std::optional<DevTool::Run> run = DevTool::run(git, arguments, environment(), std::nullopt, limit);
    if (!run || !run->succeeded())
        return std::nullopt;
    return run->text();
}

// Sets `read` as well, so a failed read still counts as a reading and differs from a state that
// was never filled.
RepositoryState failedState(RepositoryProblem problem)
{
    return RepositoryState{.problem = std::move(problem), .read = true};
}

} // namespace

// The environment for every git call here. `LC_ALL` must stay "C": `problem` matches git's English
// messages, and translated ones would all fall through to the general failure. The prompt settings
// keep git from waiting for an answer nobody can type, and `GIT_OPTIONAL_LOCKS` keeps a status
// from taking the index lock just to refresh it. Among the names without a value are those, such
// as `GIT_DIR`, that could point git at a repository other than the folder's.
const DevTool::Environment &environment()
{
    // A function-local static is initialised exactly once, whichever thread comes first.
    static const DevTool::Environment built = DevTool::environment({
        {u"GIT_TERMINAL_PROMPT"_s, u"0"_s},
        {u"GIT_OPTIONAL_LOCKS"_s, u"0"_s},
        {u"GIT_ASKPASS"_s, u""_s},
        {u"SSH_ASKPASS"_s, u""_s},
        {u"SSH_ASKPASS_REQUIRE"_s, u"never"_s},
        {u"GCM_INTERACTIVE"_s, u"never"_s},
        {u"GIT_PAGER"_s, u"cat"_s},
        {u"GIT_EDITOR"_s, u":"_s},
        {u"LC_ALL"_s, u"C"_s},
        {u"GIT_DIR"_s, std::nullopt},
        {u"GIT_WORK_TREE"_s, std::nullopt},
        {u"GIT_INDEX_FILE"_s, std::nullopt},
        {u"GIT_COMMON_DIR"_s, std::nullopt},
        {u"GIT_OBJECT_DIRECTORY"_s, std::nullopt},
        {u"GIT_ALTERNATE_OBJECT_DIRECTORIES"_s, std::nullopt},
        {u"GIT_NAMESPACE"_s, std::nullopt},
        {u"GIT_PREFIX"_s, std::nullopt},
    });
    return built;
}

std::optional<QString> gitPath(const Options &options)
{
    return DevTool::firstExecutable(options.gitCandidates);
}

RepositoryState read(const QString &folder, const QString &git, const std::optional<QString> &gitFolder,
                     const Options &options)
{
    // Opened only to learn whether it can be; the errno tells a refusal from a missing folder.
    const QByteArray native = QFile::encodeName(folder);
    if (DIR *directory = ::opendir(native.constData())) {
        ::closedir(directory);
    } else {
        const int error = errno;
        // Any other error counts as missing, so a path that names a plain file ends up there too.
        return failedState(RepositoryProblem::of(error == EPERM || error == EACCES ? Kind::noAccess : Kind::missing));
    }

    // With `-z` git ends entries with NUL and leaves paths unquoted, so a name with a newline or a
    // quote arrives as it is.
    const std::optional<DevTool::Run> run =
        DevTool::run(git, {u"-C"_s, folder, u"status"_s, u"--porcelain=v2"_s, u"--branch"_s, u"-z"_s}, environment(),
                     std::nullopt, options.statusLimit);
    // No run at all means git couldn't be started. The monitor answers `noGit` by forgetting its
    // git path and looking it up again.
    if (!run)
        return failedState(RepositoryProblem::of(Kind::noGit));
    if (!run->succeeded())
        return failedState(problem(run->errors, run->timedOut));

    RepositoryStatus status = RepositoryStatusParser::parse(run->output);
    // Remotes matter only where a push target must be guessed: a branch with commits and no
    // upstream.
    if (status.branch && status.head && !status.upstream) {
        // git prints one name a line, so "origin\nfork\n" gives two remotes; skipping empty parts
        // avoids a third after the last newline. If the call fails, the status stands without
        // them.
        if (const std::optional<QString> remotes = goodText(git, {u"-C"_s, folder, u"remote"_s}, options.callLimit))
            status.remotes = remotes->split(u'\n', Qt::SkipEmptyParts);
    }

    std::optional<QString> known = gitFolder;
    if (!known) {
        // Asked of git, not built from the folder's path: the folder may lie deep in the tree, and
        // a linked worktree keeps its git folder elsewhere.
        if (const std::optional<QString> text =
                goodText(git, {u"-C"_s, folder, u"rev-parse"_s, u"--absolute-git-dir"_s}, options.callLimit)) {
            const QString trimmed = trimmedOfNewlines(*text);
            if (!trimmed.isEmpty())
                known = trimmed;
        }
    }
    // Without the git folder there is nowhere to look for markers, so the status goes out with no
    // operation. `gitFolder` stays empty, and the next read asks again.
    if (!known)
        return RepositoryState{.status = std::move(status), .read = true};
    const QString base = *known + u'/';
    const std::optional<RepositoryOperation> operation =
        detectRepositoryOperation([&base](const QString &name) { return QFileInfo::exists(base + name); });
    return RepositoryState{.status = std::move(status), .operation = operation, .read = true, .gitFolder = known};
}

std::optional<QString> topFolder(const QString &folder, const QString &git, const Options &options)
{
    const std::optional<QString> text =
        goodText(git, {u"-C"_s, folder, u"rev-parse"_s, u"--show-toplevel"_s}, options.callLimit);
    if (!text)
        return std::nullopt;
    const QString trimmed = trimmedOfNewlines(*text);
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

RepositoryProblem problem(const QString &errors, bool timedOut)
{
    // Checked first, so whatever a call printed before its time ran out doesn't decide the kind.
    if (timedOut)
        return RepositoryProblem::of(Kind::timedOut);
    if (errors.contains(u"not a git repository"_s))
        return RepositoryProblem::of(Kind::notRepository);
    if (errors.contains(u"must be run in a work tree"_s))
        return RepositoryProblem::failed(u"It\u2019s a bare repository, with no files to show"_s);
    if (errors.contains(u"Operation not permitted"_s) || errors.contains(u"Permission denied"_s))
        return RepositoryProblem::of(Kind::noAccess);
    if (errors.contains(u"dubious ownership"_s))
        return RepositoryProblem::failed(u"Git doesn\u2019t trust this folder, as another user owns it"_s);
    // Reached by messages none of the phrases above match; the fixed sentence stands in when git
    // printed nothing usable.
    return RepositoryProblem::failed(errorLine(errors).value_or(u"Git couldn\u2019t read it"_s));
}

// Picks the line of git's errors worth showing: the first that starts with "fatal:" or "error:",
// or else the first that isn't blank. "warning: x" followed by "fatal: bad object HEAD" gives "Bad
// object HEAD".
std::optional<QString> errorLine(const QString &errors)
{
    QList<QStringView> lines;
    for (const QStringView piece : splitLines(errors, EmptyPieces::drop)) {
        const QStringView line = trimmedOfBlanks(piece);
        if (!line.isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty())
        return std::nullopt;
    QStringView chosen = lines.first();
    for (const QStringView line : lines) {
        if (line.startsWith(u"fatal:") || line.startsWith(u"error:")) {
            chosen = line;
            break;
        }
    }
    // Both prefixes are 6 characters long. The checks run one after the other, so "fatal: error:
    // x" loses both and becomes "X".
    if (chosen.startsWith(u"fatal:"))
        chosen = trimmedOfBlanks(chosen.sliced(6));
    if (chosen.startsWith(u"error:"))
        chosen = trimmedOfBlanks(chosen.sliced(6));
    // A bare "fatal:" has nothing left once its prefix is gone. This return also protects the look
    // at `chosen[0]` below.
    if (chosen.isEmpty())
        return std::nullopt;
    // The first character, not the first code unit: a letter outside the BMP is two units.
    const qsizetype first = chosen[0].isHighSurrogate() && chosen.size() > 1 ? 2 : 1;
    return chosen.first(first).toString().toUpper() + chosen.sliced(first);
}

// A path without a slash is its own name, as `lastIndexOf` gives -1 and the slice starts at 0.
QString folderName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    QString last = path.sliced(slash + 1);
    if (last.isEmpty()) {
        // "/a/b/" names b, as a path's last component does.
        QStringView rest = path;
        while (rest.endsWith(u'/'))
            rest.chop(1);
        const qsizetype previous = rest.lastIndexOf(u'/');
        last = rest.sliced(previous + 1).toString();
    }
    // Only a path of slashes alone, or an empty one, still has no name here; it is returned whole,
    // so "/" is shown as "/".
    return last.isEmpty() ? path : last;
}

} // namespace kit::RepositoryReader
