#pragma once

#include "kit/widgets/system/TopAppsUsage.h"

#include <QList>

namespace kit {

// One measurement of the user's processes, summed by owner.
struct TopAppsSample {
    // In no particular order.
    QList<TopAppsUsage> usages;
    // The processor shares mean something: there was a sample before, neither too recent nor
    // too old.
    bool hasCPU = false;
    // The processes measured and counted.
    int processCount = 0;

    friend bool operator==(const TopAppsSample &, const TopAppsSample &) = default;
};

} // namespace kit
