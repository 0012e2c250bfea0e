#pragma once

#include "core/models/VaviActionCategory.h"
#include "core/models/panel/VaviPanelAction.h"
#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vavi {

// The catalogue behind the panel's action list: which actions a copy offers, in which order
// and with which titles, the filter over them, their previews and the changed-word count
// shown under a preview. Pure functions; the panel model rebuilds the list whenever it asks.
namespace VaviPanelActions {

// Texts longer than this (in UTF-16 code units) list their transforms without trying them,
// so opening the action list on a huge copy stays quick.
inline constexpr qsizetype tryLimit = 200'000;
// The changed-word count reads no more than this many characters of each text.
inline constexpr qsizetype wordCountLimit = 100'000;

// Whether the copy is pinned already; the pin row then unpins.
enum class PinState { unpinned, pinned };

// Whether the first row pastes or only copies (the panel setting `returnCopiesOnly`).
enum class ReturnAction { paste, copyOnly };

// The actions offered for a copy, in list order. `pinboards` are listed in the order given;
// `targetName` is the application the panel will paste into.
QList<VaviPanelAction> list(const VaviItem &item, PinState pinState, const QList<Pinboard> &pinboards,
                            const std::optional<QString> &targetName, ReturnAction returnAction);

// The actions under a tab whose title and section hold every word of the query, ignoring
// case, accents and character width; the order is kept.
QList<VaviPanelAction> filter(const QList<VaviPanelAction> &actions, VaviActionCategory category,
                              QStringView query);

// The copy's text as a transform or colour action would turn it; nothing for other kinds,
// for a copy without text and where the action does not apply.
std::optional<QString> result(const VaviPanelAction::Kind &kind, const VaviItem &item);

// How many words differ between the text before and after a transform: the difference of the
// word counts plus the positions at which the words differ.
qsizetype wordsChanged(QStringView before, QStringView after);

} // namespace VaviPanelActions

} // namespace vavi
