#pragma once

#include "kit/widgets/system/TimeMachineReading.h"

#include <QString>

namespace kit {

// Reads the backups from the backup tool and its preferences file. Linux has no counterpart
// (its backup programs report no progress, destinations or snapshot dates in this form), so on
// a computer without the tool `isAvailable` is false and widgets say so instead of reading.
// `read` blocks its caller while the tool runs, up to 10 s for each of its two runs: call it
// off the UI thread.
class TimeMachineProbe final {
public:
    static constexpr QLatin1StringView defaultToolPath{"/usr/bin/tmutil"};
    static constexpr QLatin1StringView defaultPreferencesPath{"/Library/Preferences/com.apple.TimeMachine.plist"};
    // Seconds each run of the tool may take.
    static constexpr double toolTimeout = 10;

    explicit TimeMachineProbe(QString toolPath = defaultToolPath, QString preferencesPath = defaultPreferencesPath);

    // Whether the tool is there: an executable regular file.
    bool isAvailable() const;
    TimeMachineReading read() const;

private:
    QString m_toolPath;
    QString m_preferencesPath;
};

} // namespace kit
