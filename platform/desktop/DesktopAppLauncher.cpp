#include "platform/desktop/DesktopAppLauncher.h"

#include "kit/process/ChildProcess.h"
#include "kit/process/DevTool.h"
#include "platform/Workspace.h"
#include "platform/desktop/DesktopEntryIndex.h"

#include <QDir>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Where a desktop entry's bare program name is looked for; no search path of the environment.
QStringList programFolders()
{
    return {QDir::homePath() + u"/.local/bin"_s, u"/usr/local/bin"_s, u"/usr/bin"_s, u"/bin"_s,
            u"/usr/local/sbin"_s, u"/usr/sbin"_s, u"/sbin"_s, u"/usr/games"_s, u"/snap/bin"_s};
}

// An argument without its field codes; none when nothing is left of an argument that was only
// a field code.
std::optional<QString> withoutFieldCodes(const QString &argument, bool quoted)
{
    QString out;
    bool removed = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != u'%' || i + 1 >= argument.size()) {
            out += argument[i];
            continue;
        }
        const QChar code = argument[++i];
        if (code == u'%')
            out += u'%';
        else
            removed = true; // %f %F %u %U %i %c %k and the deprecated ones: nothing is passed
    }
    if (removed && out.isEmpty() && !quoted)
        return std::nullopt;
    return out;
}

} // namespace

DesktopAppLauncher::DesktopAppLauncher(Workspace &workspace, DefaultBrowser::Places places, QLocale locale)
    : m_workspace(workspace), m_places(std::move(places)), m_locale(std::move(locale))
{
}

void DesktopAppLauncher::openUrl(const QUrl &url)
{
    m_workspace.openUrl(url);
}

std::optional<kit::AppLauncher::Application> DesktopAppLauncher::application(const QString &desktopId) const
{
    const std::optional<DesktopEntryIndex::Entry> entry =
        DesktopEntryIndex::find(desktopId, DefaultBrowser::applicationFolders(m_places), m_locale);
    if (!entry)
        return std::nullopt;
    return Application{entry->name, entry->id};
}

std::optional<kit::AppLauncher::Application> DesktopAppLauncher::defaultApplication(const QString &mimeType) const
{
    for (const QString &file : DefaultBrowser::associationFiles(m_places)) {
        const std::optional<QByteArray> bytes = DesktopEntryIndex::readSmallFile(file);
        if (!bytes)
            continue;
        for (QString id : DefaultBrowser::defaultsIn(*bytes, mimeType)) {
            if (id.endsWith(u".desktop"))
                id.chop(8);
            if (std::optional<Application> found = application(id))
                return found;
        }
    }
    return std::nullopt;
}

void DesktopAppLauncher::launch(const QString &desktopId, Activation activation)
{
    const std::optional<DesktopEntryIndex::Entry> entry =
        DesktopEntryIndex::find(desktopId, DefaultBrowser::applicationFolders(m_places), m_locale);
    if (!entry || !entry->exec)
        return;
    std::optional<QStringList> arguments = splitExec(*entry->exec);
    if (!arguments || arguments->isEmpty())
        return;
    const std::optional<QString> path = program(arguments->takeFirst());
    if (!path)
        return;
    // Without a startup id the window manager has nothing to tie the new window to a request for
    // the focus; asked to start in the background, none is passed on.
    std::optional<QMap<QString, QString>> environment;
    if (activation == Activation::inBackground) {
        const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        environment.emplace();
        for (const QString &name : system.keys()) {
            if (name != u"DESKTOP_STARTUP_ID"_s)
                environment->insert(name, system.value(name));
        }
    }
    // Detached: the application has a session of its own and outlives us. A launch answers
    // nothing, so one that could not start goes unsaid.
    static_cast<void>(kit::ChildProcess::startDetached(
        {.program = *path, .arguments = *arguments, .environment = environment, .workingDirectory = QDir::homePath()}));
}

std::optional<QStringList> DesktopAppLauncher::splitExec(QStringView exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    bool inQuotes = false;
    const auto finish = [&] {
        if (inArgument) {
            if (std::optional<QString> kept = withoutFieldCodes(current, quoted))
                arguments.append(*kept);
        }
        current.clear();
        inArgument = quoted = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            finish();
        } else if (c == u'"') {
            inQuotes = inArgument = quoted = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    finish();
    return arguments;
}

std::optional<QString> DesktopAppLauncher::program(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (name.startsWith(u'/'))
        return kit::DevTool::firstExecutable({name});
    if (name.contains(u'/'))
        return std::nullopt;
    QStringList candidates;
    for (const QString &folder : programFolders())
        candidates.append(folder + u'/' + name);
    return kit::DevTool::firstExecutable(candidates);
}

} // namespace platform
