#pragma once

#include <QString>

namespace kit {

// One application the host sees running (a process with a window), and the name it shows.
struct TopAppsRunningApp {
    int pid = 0;
    QString name;

    friend bool operator==(const TopAppsRunningApp &, const TopAppsRunningApp &) = default;
};

} // namespace kit
