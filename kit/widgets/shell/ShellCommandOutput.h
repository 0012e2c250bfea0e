#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kit {

// What a run's raw output becomes in its result: cut to a size, resolved from terminal control
// sequences into plain text, and its last line picked for display. Pure functions: no locks,
// no callbacks, usable on any thread.
namespace ShellCommandOutput {

// The most output bytes a finished result keeps (256 KiB).
inline constexpr qsizetype byteLimit = 262'144;

struct Tail {
    QByteArray bytes;
    // Earlier bytes were dropped.
    bool cut = false;

    friend bool operator==(const Tail &, const Tail &) = default;
};

// The last `limit` bytes (a positive number) of the data, made to begin at the start of a line
// when a line feed is among their first 4,096 bytes; the data itself when it is no longer.
Tail tail(QByteArrayView data, qsizetype limit);

// Raw terminal output as plain text: carriage returns overwrite the line, backspaces take back a
// character, control and escape sequences vanish (one that never ends swallows the rest).
QString cleaned(QStringView text);

// The last line of the text that holds more than spaces and tabs, trimmed of them and cut to
// `limit` characters (at least 1) with an ellipsis as the last; empty when there is none.
QString lastLine(QStringView text, qsizetype limit);

} // namespace ShellCommandOutput

} // namespace kit
