#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"
#include "kit/json/Json.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <optional>

namespace kit {

// The record of one run of a saved command, or of its failure to start.
struct ShellCommandResult {
    enum class Outcome {
        // The shell exited normally with status 0.
        succeeded,
        // Another status, or a signal ended the shell, with no stop asked for.
        failed,
        stopped,
        timedOut,
        // The working folder is missing or the shell could not be started.
        couldNotStart,
        // Recorded by the owner when it handed the command to the terminal instead.
        openedInTerminal,
    };

    // The last line a result shows is at most this many characters.
    static constexpr qsizetype lastLineLimit = 160;

    Outcome outcome = Outcome::failed;
    // The shell's exit status, 128 plus the signal's number when a signal ended it; absent when
    // no process ran.
    std::optional<qint32> exitCode;
    Date started;
    Date ended;
    // Standard output and standard error together, cut to the end and cleaned to plain text.
    QString output;
    // Earlier output was dropped, so `output` holds only the end.
    bool outputTrimmed = false;
    // One line for display: the output's last line, or the runner's message when nothing ran.
    QString lastLine;

    // A result whose last line is the output's, when none is given.
    static ShellCommandResult make(Outcome outcome, std::optional<qint32> exitCode, Date started, Date ended,
                                   QString output, bool outputTrimmed, std::optional<QString> lastLine = std::nullopt);

    // Seconds from start to end; 0 when that is negative or not a number.
    double duration() const;
    // The duration for display in the locale: seconds with one decimal below 10 seconds, else
    // at most two of hours, minutes and seconds, in the narrow unit style ("3.2s", "1h 2m").
    QString durationText(const QLocale &locale) const;

    // Every key but "exitCode" is required; an outcome that names no case fails.
    static json::Result<ShellCommandResult> fromJson(const QJsonObject &object);
    // "exitCode" only when there is one.
    QJsonObject toJson() const;

    friend bool operator==(const ShellCommandResult &, const ShellCommandResult &) = default;
};

template <>
struct EnumNames<ShellCommandResult::Outcome> {
    static constexpr std::array<std::string_view, 6> names{"succeeded", "failed",        "stopped",
                                                           "timedOut",  "couldNotStart", "openedInTerminal"};
};

} // namespace kit
