#pragma once

#include "kit/json/Json.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace kit {

// One shell command the user saved: a name, the symbol shown for it, the command text as typed
// (several lines allowed, handed to zsh unchanged), the folder it runs in and its switches. The
// owner of the commands stores them in this JSON form; nothing of the kit stores them itself.
struct ShellCommand {
    static constexpr double defaultTimeLimit = 600;
    static constexpr QLatin1StringView defaultSymbol{"terminal"};

    QUuid id;
    // May be blank; see `displayName`.
    QString name;
    QString symbol = QString(defaultSymbol);
    QString command;
    // May begin with "~" or "~user"; blank stands for the home folder.
    QString folder = QStringLiteral("~");
    // Read by the owner, which opens such a command in the terminal instead of running it.
    bool runsInTerminal = false;
    // Read by the owner, which asks the user before such a command runs.
    bool asksFirst = false;
    // Seconds a background run may take; the runner counts anything below 1 as 1.
    double timeLimit = defaultTimeLimit;

    // The name trimmed of white space and line breaks, or "Untitled" when nothing is left.
    QString displayName() const;
    // Whether the command text holds more than white space and line breaks.
    bool hasCommand() const;
    // The working folder of a run as a directory's file URL: the folder trimmed, blank taken as
    // "~", a leading "~" or "~user" expanded to that home folder, and a relative path taken
    // from the process's current folder.
    QUrl folderURL() const;

    // "id" is required; every other key may be missing or null and then takes its default. A
    // value of the wrong type under any key fails the whole command. Unknown keys are ignored.
    static json::Result<ShellCommand> fromJson(const QJsonObject &object);
    // Always all eight keys, values as they are.
    QJsonObject toJson() const;

    friend bool operator==(const ShellCommand &, const ShellCommand &) = default;
};

} // namespace kit
