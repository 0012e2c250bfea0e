#include "platform/desktop/AutostartLoginItem.h"

#include "kit/files/PrivateFile.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The value of `key` in the [Desktop Entry] group of `text`, as written.
std::optional<QByteArray> entryValue(const QByteArray &text, QByteArrayView key)
{
    bool inEntry = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inEntry && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

// `program` as one argument of an Exec line: quoted, with the characters the desktop entry
// format reserves inside quotes escaped, so a path with blanks or "$" starts that very file.
QByteArray execArgument(const QString &program)
{
    QByteArray quoted = "\"";
    for (const char c : program.toUtf8()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The whole value is read through the format's general escapes first, so each backslash
    // written is doubled once more; "%" is the format's field code sign.
    return quoted.replace('\\', "\\\\").replace('%', "%%");
}

} // namespace

AutostartLoginItem::AutostartLoginItem(QString entryPath, QString program)
    : m_entryPath(std::move(entryPath)), m_program(std::move(program))
{
}

QString AutostartLoginItem::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/autostart/app.orlanthe.vavi.desktop"_s;
}

bool AutostartLoginItem::readsOn(const QString &entryPath)
{
    // A link, a folder or a pipe in the entry's place is unreadable here: it is not our entry.
    const std::expected<QByteArray, kit::PrivateFileReadError> text = kit::readPrivateFile(entryPath);
    if (!text)
        return false;
    return entryValue(*text, "Hidden") != "true" && entryValue(*text, "X-GNOME-Autostart-enabled") != "false";
}

std::optional<QByteArray> AutostartLoginItem::entry(const QString &program)
{
    if (program.isEmpty() || program.contains(u'\n') || program.contains(u'\r'))
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pellmar Clipboard\n"
           "Exec=" + execArgument(program) + "\n"
           "Icon=app.orlanthe.vavi\n";
}

void AutostartLoginItem::set(bool on)
{
    // Failures are dropped on purpose: the caller reads the state again instead.
    const QByteArray path = QFile::encodeName(m_entryPath);
    if (on) {
        struct stat existing {};
        // A folder in our entry's place is not ours to replace.
        if (::lstat(path.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
            return;
        if (const std::optional<QByteArray> text = entry(m_program))
            (void)kit::writePrivateFileAtomically(m_entryPath, *text);
        return;
    }
    // unlink removes a link itself, never what it points to, and refuses a folder.
    (void)::unlink(path.constData());
}

} // namespace platform
