#pragma once

#include "kit/widgets/focus/KeepAwakeMode.h"

#include <QString>

#include <memory>

namespace kit {

// Asks the system to keep awake what a mode names, for as long as the returned handle lives.
// A refusal (no such service, an error, no answer in time) is no handle; nothing is held then.
class SleepInhibitors {
public:
    // One inhibition the system granted; destroying it gives it back.
    class Inhibition {
    public:
        virtual ~Inhibition() = default;
    };

    virtual ~SleepInhibitors() = default;

    // `name` tells the user who keeps the computer awake.
    virtual std::unique_ptr<Inhibition> inhibit(KeepAwakeMode mode, const QString &name) = 0;
};

} // namespace kit
