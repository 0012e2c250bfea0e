#pragma once

#include <QJsonObject>
#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QStringView>

namespace kit {

class Clock;
class Scheduler;
struct ShellCommand;

// Opens a saved command in the desktop's terminal instead of running it in the background: it
// writes a small zsh launcher file into a private folder and starts the terminal on it, which
// runs it as an interactive login shell in the command's folder. Each file is deleted two minutes
// later. Made by the host with the terminal program to start. UI thread only.
class ShellCommandTerminal final : public QObject {
    Q_OBJECT

public:
    // Debian's choice of the desktop's terminal.
    static constexpr QLatin1StringView desktopTerminal{"/usr/bin/x-terminal-emulator"};
    static constexpr QLatin1StringView folderName{"Pellmar Commands"};
    static constexpr double removalDelay = 120;

    // `terminal` is started with "-e" and the launcher file. The scheduler deletes the files,
    // the clock names them; both must outlive this object.
    ShellCommandTerminal(Scheduler &scheduler, Clock &clock, QString terminal = QString(desktopTerminal),
                         QObject *parent = nullptr);

    // The launcher folder, worked out anew at each use: in the user's runtime folder, or, without
    // one, in the temporary folder.
    static QString folder();
    // The text between single quotes, each single quote in it written as '\''.
    static QString quoted(QStringView text);
    // The launcher file's text: the interpreter line, a comment naming the command, a change to
    // its folder that ends the script when it fails, and the command text as stored.
    static QString script(const ShellCommand &command);

    // Writes the command's launcher file and starts the terminal on it. False, with nothing
    // written, when there is no terminal; false when the folder is not safely ours, the file
    // cannot be written or the terminal cannot be started. Whether the terminal then runs the
    // file is not observed.
    bool open(const ShellCommand &command);
    // The same for views, with a command in its stored form; false when it does not read.
    Q_INVOKABLE bool open(const QJsonObject &command);
    // Deletes the launcher folder with everything in it; a folder that is not safely ours is
    // left alone.
    static void removeFolder();

private:
    Scheduler &m_scheduler;
    Clock &m_clock;
    QString m_terminal;
};

} // namespace kit
