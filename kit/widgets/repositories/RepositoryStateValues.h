#pragma once

#include "kit/widgets/repositories/RepositoryState.h"

#include <QVariantMap>

namespace kit {

// A watched folder's state as a view reads it: "read", and either the status ("branch", "head",
// "headName", "shortHead", "upstream", "ahead", "behind", "gone", "remoteName", the counts and
// "changes", each with "path", "name", "kind", "kindTitle", "staging" and "original"), the
// operation under way ("operation") and the problem ("problem", "problemTitle",
// "problemSentence"). Absent fields are left out, so a view reads them as undefined.
QVariantMap repositoryStateValues(const RepositoryState &state);

} // namespace kit
