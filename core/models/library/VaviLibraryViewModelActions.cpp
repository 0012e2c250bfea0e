// The library model's actions on copies: moving the selection, pasting, copying, pinning and
// deleting.
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/library/VaviLibraryViewModel.h"

#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryListing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

QString pasteNotice(PasteOutcome outcome, const std::optional<VaviTargetApp> &target)
{
    switch (outcome) {
    case PasteOutcome::pasted:
        return target && target->name ? u"Pasted in "_s + *target->name : u"Pasted"_s;
    case PasteOutcome::copied:
        return u"Copied, press \u2318V"_s;
    case PasteOutcome::failed:
        return u"That copy can\u2019t be pasted"_s;
    }
    return {};
}

} // namespace

void VaviLibraryViewModel::setNotice(std::optional<QString> notice)
{
    m_notice = std::move(notice);
    Q_EMIT noticeChanged();
}

void VaviLibraryViewModel::moveSelection(int offset)
{
    if (m_items.isEmpty())
        return;
    const qsizetype from = m_selectedID ? VaviLibraryListing::indexOf(m_items, *m_selectedID) : -1;
    const qsizetype to = std::clamp<qsizetype>(from + offset, 0, m_items.size() - 1);
    setSelectedID(m_items.at(to).id);
}

void VaviLibraryViewModel::paste(const VaviItem &item, std::optional<VaviPayload::Form> form,
                                 std::function<void(PasteOutcome)> done)
{
    m_edits.keepDraft();
    // The engine may have to read a picture first; the notice names the target as it was
    // when the paste was asked for.
    m_engine.pasting().paste(item, form, m_target, this,
                   [this, target = m_target, done = std::move(done)](PasteOutcome outcome) {
                       setNotice(pasteNotice(outcome, target));
                       if (done)
                           done(outcome);
                   });
}

void VaviLibraryViewModel::copy(const VaviItem &item, VaviPayload::Form form)
{
    m_edits.keepDraft();
    m_engine.pasting().copy(item, form, this, [this](bool written) {
        setNotice(written ? u"Copied"_s : u"That copy can\u2019t be copied"_s);
    });
}

void VaviLibraryViewModel::togglePin(const VaviItem &item)
{
    m_engine.boards().togglePin(item);
    // The notice tells what happened, not what was asked: without shared pins nothing is.
    setNotice(m_engine.boards().pinnedIDs().contains(item.id) ? u"Pinned, and in Pellmar Corvel too"_s : u"Unpinned"_s);
}

void VaviLibraryViewModel::deleteItem(const VaviItem &item)
{
    const qsizetype at = VaviLibraryListing::indexOf(m_items, item.id);
    m_engine.edits().forget(item.id);
    refresh(KeepSelection::no);
    // The copy that moves up into the deleted one's place, or the new last one.
    if (at >= 0 && !m_items.isEmpty())
        setSelectedID(m_items.at(std::min(at, m_items.size() - 1)).id);
}

} // namespace vavi
