#pragma once

#include "core/records/VaviHistory.h"
#include "core/records/VaviItem.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {

class HistoryKeeper;
struct Calendar;
struct DetectedVavi;

// The changes a caller makes to the history's copies, the part of the engine callers hold
// through `VaviEngine::edits()`: renaming, editing and forgetting copies, clearing spans of
// time, keeping copies made in the program, pruning and erasing everything. Each change is
// published and saved as the engine's own. It hands every call to the history keeper, whose
// opening, saving and store stay with the engine. Main thread only.
class HistoryEdits final {
public:
    // The keeper must outlive the part.
    explicit HistoryEdits(HistoryKeeper &keeper) : m_keeper(keeper) {}

    // Ids that name no copy change nothing. A title of only white space removes the custom title.
    void rename(const QUuid &id, const std::optional<QString> &title);
    // Replaces the text of a textual or link copy; image and file copies are never edited.
    void edit(const VaviItem &item, const QString &text);
    // Gives back what the copy held before its first edit.
    void revert(const QUuid &id);
    // Removes the copy everywhere: history, boards, shared pins and image files.
    void forget(const QUuid &id);
    // Removes the copies of a span of time; "today" starts at the midnight of `calendar`.
    void clear(VaviHistory::ClearRange range, VaviHistory::Pins pins, const Calendar &calendar);
    // A text made in the program, kept as a copy of its own: the copy at the top afterwards,
    // or none for a text of nothing but white space. Pause and hold do not apply.
    std::optional<VaviItem> addText(const QString &text, const std::optional<QString> &appID,
                                    const std::optional<QString> &appName);
    // Merges a copy into the history, seals a new image, prunes, publishes and asks for a save.
    void keep(const DetectedVavi &clip);
    // Prunes the history by retention and item limit, deleting the image files of what went.
    void enforceLimits();
    // Removes the history folder and the key and starts an empty history.
    void deleteAll();

private:
    HistoryKeeper &m_keeper;
};

} // namespace vavi
