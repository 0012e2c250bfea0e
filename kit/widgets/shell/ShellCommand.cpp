/*
 * Provides what a stored shell command needs around its launch: a name to show, a start folder as
 * a file URL, and conversion to and from JSON. `folderURL` passes the folder text through
 * `expandLeadingTilde`, which gets the home folder from `homeFolderOf`, and then makes the path
 * absolute. Nothing here runs the command.
 */
#include "kit/widgets/shell/ShellCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The home folder of the named user from the password database, or of the current user when
// the name is empty, where HOME comes first as it does for the shell's own "~".
std::optional<QString> homeFolderOf(const QString &user)
{
    if (user.isEmpty()) {
        // An empty HOME counts as unset and falls through to the password database. A named user's
        // folder is never taken from HOME.
        if (const QByteArray home = qgetenv("HOME"); !home.isEmpty())
            return QFile::decodeName(home);
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // `sysconf` returns -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    const int failed = user.isEmpty()
                           ? ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)
                           : ::getpwnam_r(QFile::encodeName(user).constData(), &entry, buffer.data(), buffer.size(), &found);
    // An unknown user is not an error for these calls: they return 0 and leave `found` null, so
    // both need checking.
    if (failed != 0 || found == nullptr || found->pw_dir == nullptr)
        return std::nullopt;
    // `pw_dir` points into `buffer`, so it has to be turned into a string of its own before the
    // function returns.
    return QFile::decodeName(found->pw_dir);
}

// "~" and "~user" at the start of a path, as the shell expands them; an unknown user leaves
// the path as it stands.
QString expandLeadingTilde(const QString &path)
{
    if (!path.startsWith(u'~'))
        return path;
    const qsizetype slash = path.indexOf(u'/');
    // For "~user/src" the slash is at 5, so the name is the 4 characters "user" and "/src" is
    // appended below. "~" and "~/src" both give an empty name, meaning the current user.
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    const std::optional<QString> home = homeFolderOf(user);
    if (!home)
        return path;
    return slash < 0 ? *home : *home + path.mid(slash);
}

} // namespace

QString ShellCommand::displayName() const
{
    const QString trimmed = name.trimmed();
    // Affects only what is shown; a blank `name` is stored as it is.
    return trimmed.isEmpty() ? u"Untitled"_s : trimmed;
}

bool ShellCommand::hasCommand() const
{
    return !command.trimmed().isEmpty();
}

QUrl ShellCommand::folderURL() const
{
    QString path = folder.trimmed();
    if (path.isEmpty())
        path = u"~"_s;
    path = expandLeadingTilde(path);
    // Relative folders are resolved against the process's current directory. That includes a
    // "~user" path whose user is unknown, since it comes back unexpanded. Whether the folder
    // exists is not checked.
    if (!path.startsWith(u'/'))
        path = QDir::current().absoluteFilePath(path);
    return QUrl::fromLocalFile(path);
}

json::Result<ShellCommand> ShellCommand::fromJson(const QJsonObject &object)
{
    json::ObjectReader in(object);
    ShellCommand command;
    // Only `id` is required. An object with nothing else gives a command with empty name and text,
    // the home folder, both switches off and the default symbol and time limit.
    command.id = in.required<QUuid>(u"id");
    command.name = in.optional<QString>(u"name").value_or(QString());
    command.symbol = in.optional<QString>(u"symbol").value_or(QString(defaultSymbol));
    command.command = in.optional<QString>(u"command").value_or(QString());
    command.folder = in.optional<QString>(u"folder").value_or(u"~"_s);
    command.runsInTerminal = in.optional<bool>(u"runsInTerminal").value_or(false);
    command.asksFirst = in.optional<bool>(u"asksFirst").value_or(false);
    command.timeLimit = in.optional<double>(u"timeLimit").value_or(defaultTimeLimit);
    return in.finish(std::move(command));
}

QJsonObject ShellCommand::toJson() const
{
    json::ObjectWriter out;
    // Writes all eight fields even when they equal the defaults, so saved commands keep their
    // meaning if a default changes.
    out.required("id"_L1, id)
        .required("name"_L1, name)
        .required("symbol"_L1, symbol)
        .required("command"_L1, command)
        .required("folder"_L1, folder)
        .required("runsInTerminal"_L1, runsInTerminal)
        .required("asksFirst"_L1, asksFirst)
        .required("timeLimit"_L1, timeLimit);
    return out.take();
}

} // namespace kit
