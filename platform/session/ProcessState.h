#pragma once

#include <QtGlobal>

namespace platform {

// Whether a process with this id exists and has not ended. A zombie (ended, not yet reaped) or a
// dying process counts as ended. Reads /proc; never sends a signal, so it needs no permission
// over the process and cannot disturb it.
bool isProcessRunning(qint32 pid);

} // namespace platform
