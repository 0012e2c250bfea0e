#pragma once

#include <QString>

#include <optional>

namespace kit {

// What one owner used in a sample.
struct TopAppsUsage {
    // The owner's key.
    QString key;
    QString name;
    // The application's path, for owners of the kinds app and bundle.
    std::optional<QString> bundlePath;
    // The share of the whole machine's processor time since the sample before, 0 to 1.
    double cpu = 0;
    // Bytes: the processes' private resident memory and swap.
    quint64 memory = 0;
    int processes = 0;

    friend bool operator==(const TopAppsUsage &, const TopAppsUsage &) = default;
};

} // namespace kit
