#pragma once

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/documents/timers/SharedTimers.h"
#include "kit/files/UserDefaults.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"

#include <memory>

namespace kit {

// The shared timers document as `app` opens it: the file is read (a missing one gives the
// empty document), then one update imports `app`'s older timers once, from `source` when one
// is given, else from its own defaults (SharedTimersImport::legacyDefaults). An application
// already imported writes nothing; a first import writes and announces. An update that could
// not be made leaves the document as read, to be imported at the next opening. `center` and
// `clock` must outlive the document.
std::unique_ptr<SharedDocument<SharedTimers>> openSharedTimers(const SharedFolder &folder, NotificationCenter &center,
                                                               const Clock &clock, SharedTimers::App app,
                                                               const UserDefaults &ownDefaults,
                                                               const SharedTimers::Source &source = {});

} // namespace kit
