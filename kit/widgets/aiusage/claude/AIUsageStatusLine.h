#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/AIUsageReport.h"
#include "kit/widgets/aiusage/AIUsageStatusLineState.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kit {

// Claude's status-line bridge: a script kept in the sibling widget application's data folder
// ("Pellmar Ostrel"), which Claude runs as its status line and which leaves Claude's rate
// limits beside itself. The bridge is connected when the status-line command in Claude's
// settings names the script. This only reads: it never installs, changes or removes the
// bridge, nor writes Claude's settings.
namespace AIUsageStatusLine {

QString folder(const AIUsageHome &home);
QString scriptPath(const AIUsageHome &home);
QString limitsPath(const AIUsageHome &home);
QString seenPath(const AIUsageHome &home);
QString previousPath(const AIUsageHome &home);
QString previousTextPath(const AIUsageHome &home);
QString settingsPath(const AIUsageHome &home);
QString backupPath(const AIUsageHome &home);

// The bridge as Claude's settings and the bridge's files show it now.
AIUsageStatusLineState state(const AIUsageHome &home);
// The `statusLine.command` of a settings file's bytes, its JSON escapes undone.
std::optional<QString> statusLineCommand(QByteArrayView settings);
// The status-line command of ~/.claude/settings.json.
std::optional<QString> currentCommand(const AIUsageHome &home);
// Whether a command names the bridge script (its absolute path appears in it as written).
bool isBridgeCommand(const AIUsageHome &home, const std::optional<QString> &command);
bool isWorking(const AIUsageHome &home);
// The limits file's decoded object as a report with source `statusLine`.
AIUsageReport readLimits(const QJsonObject &limits, Date asOf);

} // namespace AIUsageStatusLine

} // namespace kit
