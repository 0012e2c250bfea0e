#pragma once

#include "kit/widgets/focus/KeepAwakeMode.h"

#include <QObject>
#include <QString>

#include <functional>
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

    // Given the handle the system granted, or none for a refusal.
    using Answer = std::function<void(std::unique_ptr<Inhibition>)>;

    virtual ~SleepInhibitors() = default;

    // Asks without waiting for the system: `answer` runs once on the caller's thread, at once or
    // on a later turn of its event loop, unless `context` is gone by then; a grant that finds
    // it gone is given back at once. `name` tells the user who keeps the computer awake.
    virtual void inhibit(KeepAwakeMode mode, const QString &name, QObject *context, Answer answer) = 0;
};

} // namespace kit
