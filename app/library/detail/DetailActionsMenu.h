#pragma once

#include "app/library/list/LibraryItemMenu.h"
#include "core/analysis/transforms/VaviTransform.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QLocale>

namespace app {

// Texts longer than this (in UTF-16 units) are offered every transform that suits them without
// trying any, so that building the menu never runs a transform over a very long text.
inline constexpr qsizetype triedTransformsUpTo = 200'000;

// The transforms the Actions menu offers for a copy, in their order: none for a sensitive copy;
// else those that suit its kind and, for a text not longer than `triedTransformsUpTo`, change it.
QList<vavi::VaviTransform> offeredTransforms(const vavi::VaviItem &item, const QLocale &locale);

// The entries of the detail pane's Actions menu, top to bottom: paste, plain paste, copy, reveal
// or open, the offered transforms under a "Transform the Text" heading, pin and the pinboards
// submenu, Quick Look, saving, sharing and Forget. `state.shownBoard` is not read.
QList<LibraryMenuEntry> detailActionsMenu(const LibraryMenuState &state, const QList<vavi::VaviTransform> &offered);

} // namespace app
