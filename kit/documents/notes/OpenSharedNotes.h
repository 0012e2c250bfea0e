#pragma once

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/documents/notes/SharedNotes.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"

#include <QString>

#include <memory>

namespace kit {

// The shared notes document. When it has no file yet, its first value is built from the note
// widgets of `widgetDomain` and the older notes files (the shared folder's, then `corvelFile`;
// a missing or unreadable file gives no notes), written as the first revision and announced.
// `center` and `clock` must outlive the document.
std::unique_ptr<SharedDocument<SharedNotes>> openSharedNotes(const SharedFolder &folder, NotificationCenter &center,
                                                             Clock &clock, const QString &widgetDomain,
                                                             const QString &corvelFile);

} // namespace kit
