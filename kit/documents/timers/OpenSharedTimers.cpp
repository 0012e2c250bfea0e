#include "kit/documents/timers/OpenSharedTimers.h"

#include "kit/documents/timers/SharedTimersImport.h"

namespace kit {

std::unique_ptr<SharedDocument<SharedTimers>> openSharedTimers(const SharedFolder &folder, NotificationCenter &center,
                                                               const Clock &clock, SharedTimers::App app,
                                                               const UserDefaults &ownDefaults,
                                                               const SharedTimers::Source &source)
{
    auto document = std::make_unique<SharedDocument<SharedTimers>>(folder, QString(SharedTimers::name), SharedTimers{},
                                                                   center, clock);
    // Asked only under the lock, and only when this application has not imported yet, so the
    // older preferences are read at most once per document.
    const SharedTimers::Source older = [&]() -> QList<SharedTimer> {
        if (source)
            return source();
        const std::optional<UserDefaults> defaults = SharedTimersImport::legacyDefaults(app, ownDefaults, folder);
        return defaults ? SharedTimersImport::legacyTimers(app, *defaults, clock.now()) : QList<SharedTimer>{};
    };
    static_cast<void>(document->update([&](SharedTimers &value) { value.legacyImport(app, older); }));
    return document;
}

} // namespace kit
