#pragma once

#include "kit/documents/pins/ClipboardPins.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedFolder.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

using LegacyWidgetSource = std::function<std::optional<QByteArray>()>;
using LegacyFolderSource = std::function<std::optional<QString>()>;

// The shared pins document, with the pins of earlier programs imported when it has no file
// yet; an import is written as the first revision and announced. `center` and `clock` must
// outlive the document.
std::unique_ptr<SharedDocument<ClipboardPins>> openClipboardPins(const SharedFolder &folder, NotificationCenter &center,
                                                                 const Clock &clock,
                                                                 const LegacyWidgetSource &legacyWidgets,
                                                                 const LegacyFolderSource &legacyFolder);

} // namespace kit
