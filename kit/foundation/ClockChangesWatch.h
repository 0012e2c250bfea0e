#pragma once

#include "kit/files/FileDescriptor.h"
#include "kit/foundation/ClockChanges.h"

#include <QObject>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace kit {

// Hears the kernel say that the wall clock was set. A timer of the real-time clock is armed for
// a moment that never comes, with the flag that cancels it when the clock is set; the cancel
// makes its descriptor readable, the handlers run and the timer is armed again. Main thread only.
class ClockChangesWatch final : public QObject, public ClockChanges {
    Q_OBJECT
public:
    explicit ClockChangesWatch(QObject *parent = nullptr);
    ~ClockChangesWatch() override;

    void onChange(Handler handler) override;

    // Whether the next setting of the clock will be heard: false only when the kernel gave no
    // timer, and then no handler ever runs.
    bool isArmed() const;

private:
    bool arm();
    void heard();

    FileDescriptor m_timer;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Handler> m_handlers;
};

} // namespace kit
