#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/system/TimeMachineDestination.h"
#include "kit/widgets/system/TimeMachineStatus.h"

#include <QByteArrayView>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace kit {

// The backup tool's property lists and the backup preferences, as records. A list that is not
// an XML property list with a dictionary at its top gives nothing.
namespace TimeMachineParse {

// The answer to "status -X".
std::optional<TimeMachineStatus> status(QByteArrayView bytes);
// The answer to "destinationinfo -X"; empty when it lists no destinations.
std::optional<QList<TimeMachineDestination>> destinations(QByteArrayView bytes);
// The newest snapshot date of any destination in the preferences.
std::optional<Date> lastBackup(const QVariantMap &preferences);

} // namespace TimeMachineParse

} // namespace kit
