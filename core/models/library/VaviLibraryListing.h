#pragma once

#include "core/records/VaviItem.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace vavi {

class VaviEngine;

// What both library models do alike with a listed page of copies.
namespace VaviLibraryListing {

// The position of the copy with this id, or -1.
qsizetype indexOf(const QList<VaviItem> &items, const QUuid &id);

// Most pasted first, then newest first; stable.
void sortByMostPasted(QList<VaviItem> &items);

// The selected copy: the listed one, else the engine's copy with that id.
std::optional<VaviItem> selected(const QList<VaviItem> &items, const std::optional<QUuid> &selectedID,
                                 const VaviEngine &engine);

} // namespace VaviLibraryListing

} // namespace vavi
