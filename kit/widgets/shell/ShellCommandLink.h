#pragma once

#include "kit/widgets/shell/ShellCommand.h"

#include <QLatin1StringView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace kit {

// Links that ask the owner of the saved commands to run or stop one of them. Every link carries
// the owner's link key, a secret made at run time that is never logged; a link is resolved only
// when its key matches. The links' scheme and the acting on them belong to the owner.
namespace ShellCommandLink {

// The action words.
inline constexpr QLatin1StringView run{"run"};
inline constexpr QLatin1StringView stop{"stop"};
// The query items: the command's id and the key.
inline constexpr QLatin1StringView idItem{"id"};
inline constexpr QLatin1StringView keyItem{"key"};

// The characters of a key made here: 32 random bytes in URL-safe Base64 without padding.
inline constexpr qsizetype keyLength = 43;

// A new key from the system's secure random source; none when that source fails, since no
// weaker source may stand in for it.
std::optional<QString> makeKey();
// At least 43 characters, each an ASCII letter, a digit, "-" or "_".
bool isValidKey(QStringView text);
// The query items of a link to the command: its id as upper-case text, and the key.
QMap<QString, QString> query(const QUuid &id, const QString &key);
// Whether the two texts are equal, in a time that depends only on the longer one's length, so
// the time of a failed check tells nothing of how much of a guess was right.
bool keysMatch(QStringView a, QStringView b);
// The saved command the link's items name, when they carry the expected key; none when the
// expected key is not well formed, the link's key does not match, or the id names no command.
std::optional<ShellCommand> command(const QMap<QString, QString> &items, QStringView expectedKey,
                                    const QList<ShellCommand> &commands);

} // namespace ShellCommandLink

} // namespace kit
