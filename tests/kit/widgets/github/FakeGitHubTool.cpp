/*
 * Puts a shell script in the tool's place and exchanges plain files with it. answer() leaves files
 * named after a request, the script picks them up when the code under test runs it, and calls(),
 * asked() and lastQuery() read what it wrote. The two sides share just the folder, the file names
 * and the log format, so a change to one of these belongs in both.
 */
#include "tests/kit/widgets/github/FakeGitHubTool.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Must replace the same characters as the tr call in the script, or the script finds no answer.
// For example, "repos/o/a?x=1" becomes "repos_o_a_x_1".
QString fileKey(const QString &requestPath)
{
    QString key = requestPath;
    for (const QChar c : u"/?=&,."_s)
        key.replace(c, u'_');
    return key;
}

} // namespace

FakeGitHubTool::FakeGitHubTool()
    : home(testenv::freshFolder(u"home"_s)), folder(home + u"/answers"_s), path(home + u"/.local/bin/gh"_s)
{
    // Keeps just the candidates inside the fake home, so a tool installed on the machine is not
    // run by a test.
    cli.candidates = [home = home] {
        QStringList own;
        for (const QString &candidate : kit::ghCandidatePaths(home)) {
            if (candidate.startsWith(home))
                own.append(candidate);
        }
        return own;
    };
    // The order of steps matters. The script marks itself alive before it counts, so the count
    // includes itself, and it logs before it sleeps, so the log shows the order of starts. A
    // GraphQL query is logged by a fixed word because its text may span lines. With no files left
    // for a request, it prints nothing and exits with 0.
    const QByteArray script =
        "#!/bin/sh\n"
        "dir='" + folder.toUtf8() + "'\n"
        "if [ \"$2\" = graphql ]; then key=graphql; printf %s \"$4\" > \"$dir/query\"; "
        "else key=$(printf %s \"$4\" | tr '/?=&,.' '______'); fi\n"
        "mkdir -p \"$dir/alive\"; : > \"$dir/alive/$$\"\n"
        "shown=$4; [ \"$key\" = graphql ] && shown=graphql\n"
        "echo \"$1|$2|$3|$shown|$GH_PROMPT_DISABLED$GH_NO_UPDATE_NOTIFIER$NO_COLOR|$(ls \"$dir/alive\" | wc -l)\" >> \"$dir/calls\"\n"
        "[ -f \"$dir/$key.sleep\" ] && sleep $(cat \"$dir/$key.sleep\")\n"
        "[ -f \"$dir/$key.err\" ] && cat \"$dir/$key.err\" >&2\n"
        "[ -f \"$dir/$key.json\" ] && cat \"$dir/$key.json\"\n"
        "rm -f \"$dir/alive/$$\"\n"
        "[ -f \"$dir/$key.status\" ] && exit $(cat \"$dir/$key.status\")\n"
        "exit 0\n";
    testenv::writeFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The log exists from the start, so calls() reads an empty list before the first call.
    testenv::writeFile(folder + u"/calls"_s, {});
}

QString FakeGitHubTool::graphql()
{
    return u"graphql"_s;
}

void FakeGitHubTool::answer(const QString &requestPath, const QByteArray &output, int status, const QByteArray &errors,
                            double sleep)
{
    const QString base = folder + u'/' + fileKey(requestPath);
    testenv::writeFile(base + u".json"_s, output);
    if (status != 0)
        testenv::writeFile(base + u".status"_s, QByteArray::number(status));
    if (!errors.isEmpty())
        testenv::writeFile(base + u".err"_s, errors);
    if (sleep > 0)
        testenv::writeFile(base + u".sleep"_s, QByteArray::number(sleep));
}

QStringList FakeGitHubTool::calls() const
{
    return QString::fromUtf8(testenv::readFile(folder + u"/calls"_s)).split(u'\n', Qt::SkipEmptyParts);
}

QStringList FakeGitHubTool::asked() const
{
    QStringList paths;
    // Sections count from 0, so 3 is the fourth field, the path or "graphql".
    for (const QString &line : calls())
        paths.append(line.section(u'|', 3, 3));
    return paths;
}

QByteArray FakeGitHubTool::lastQuery() const
{
    return testenv::readFile(folder + u"/query"_s);
}
