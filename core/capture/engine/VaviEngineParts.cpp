// The calls the engine hands to its parts as they are: the capture loop, the history keeper,
// the pins and boards, and the paste service.
#include "core/capture/engine/VaviEngine.h"

#include "core/capture/VaviStoreFacade.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryKeeper.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/PinsAndBoards.h"

namespace vavi {

// The capture loop.
VaviPasteboardAccess VaviEngine::access() const { return m_capture->access(); }
bool VaviEngine::pending() const { return m_capture->pending(); }
const std::optional<VaviPrivacy::SkipReason> &VaviEngine::lastSkip() const { return m_capture->lastSkip(); }
qint64 VaviEngine::lastCount() const { return m_capture->lastCount(); }
bool VaviEngine::isHeld() const { return m_capture->isHeld(); }
void VaviEngine::setHeld(bool held) { m_capture->setHeld(held); }
bool VaviEngine::detectsLargeCopiesInBackground() const { return m_capture->detectsLargeCopiesInBackground(); }
void VaviEngine::setDetectsLargeCopiesInBackground(bool on) { m_capture->setDetectsLargeCopiesInBackground(on); }
void VaviEngine::setFollowsAnnouncements(bool follows) { m_capture->setFollowsAnnouncements(follows); }
bool VaviEngine::isPaused() const { return m_capture->isPaused(); }
void VaviEngine::checkPasteboard() { m_capture->checkPasteboard(); }
void VaviEngine::refreshAccess() { m_capture->refreshAccess(); }
void VaviEngine::capturePending() { m_capture->capturePending(); }
void VaviEngine::capture(const std::optional<VaviTargetApp> &front) { m_capture->capture(front); }
void VaviEngine::finishBackgroundCapture(std::optional<DetectedVavi> clip) { m_capture->finishBackgroundCapture(std::move(clip)); }
void VaviEngine::pause(std::optional<kit::Date> end) { m_capture->pause(end); }
void VaviEngine::pauseFor(double seconds) { m_capture->pauseFor(seconds); }
void VaviEngine::pauseUntilTomorrow(const Calendar &calendar) { m_capture->pauseUntilTomorrow(calendar); }
void VaviEngine::resume() { m_capture->resume(); }

// The history keeper.
const std::optional<QString> &VaviEngine::problem() const { return m_keeper->problem(); }
bool VaviEngine::isHistoryOpen() const { return m_keeper->isOpen(); }
bool VaviEngine::isOpening() const { return m_keeper->isOpening(); }
VaviStoreFacade *VaviEngine::storeFacade() const { return m_keeper->store(); }
const VaviHistory &VaviEngine::model() const { return m_keeper->model(); }
std::optional<kit::Date> VaviEngine::nextOpenAttempt() const { return m_keeper->nextOpenAttempt(); }
bool VaviEngine::savesInBackground() const { return m_keeper->savesInBackground(); }
void VaviEngine::setSavesInBackground(bool on) { m_keeper->setSavesInBackground(on); }
void VaviEngine::setScheduleSave(ScheduleSave scheduleSave) { m_keeper->setScheduleSave(std::move(scheduleSave)); }
void VaviEngine::enforceLimits() { m_keeper->enforceLimits(); }
void VaviEngine::keep(const DetectedVavi &clip) { m_keeper->keep(clip); }
void VaviEngine::openHistory() { m_keeper->openHistory(); }
bool VaviEngine::ensureOpen(OpenWait wait) { return m_keeper->ensureOpen(wait); }
void VaviEngine::requestSave() { m_keeper->requestSave(); }
void VaviEngine::save() { m_keeper->save(); }
void VaviEngine::deleteAllData() { m_keeper->deleteAll(); }
std::optional<VaviItem> VaviEngine::addText(const QString &text, const std::optional<QString> &appID,
                                            const std::optional<QString> &appName)
{
    return m_keeper->addText(text, appID, appName);
}
void VaviEngine::rename(const QUuid &id, const std::optional<QString> &title) { m_keeper->rename(id, title); }
void VaviEngine::edit(const VaviItem &item, const QString &text) { m_keeper->edit(item, text); }
void VaviEngine::revert(const QUuid &id) { m_keeper->revert(id); }
void VaviEngine::forget(const QUuid &id) { m_keeper->forget(id); }
void VaviEngine::clear(VaviHistory::ClearRange range, VaviHistory::Pins pins, const Calendar &calendar)
{
    m_keeper->clear(range, pins, calendar);
}

// The pins and boards.
bool VaviEngine::isPinned(const QUuid &id) const { return m_pinsAndBoards->isPinned(id); }
QSet<QUuid> VaviEngine::pinnedIDs() const { return m_pinsAndBoards->pinnedIDs(); }
void VaviEngine::togglePin(const VaviItem &item) { m_pinsAndBoards->togglePin(item); }
Pinboard VaviEngine::addPinboard(const QString &name, const QString &color, const QString &symbol)
{
    return m_pinsAndBoards->addPinboard(name, color, symbol);
}
void VaviEngine::renamePinboard(const QUuid &boardID, const QString &name) { m_pinsAndBoards->renamePinboard(boardID, name); }
void VaviEngine::setPinboardColor(const QUuid &boardID, const QString &color) { m_pinsAndBoards->setPinboardColor(boardID, color); }
void VaviEngine::setPinboardSymbol(const QUuid &boardID, const QString &symbol)
{
    m_pinsAndBoards->setPinboardSymbol(boardID, symbol);
}
void VaviEngine::updatePinboard(const QUuid &boardID, const std::function<void(Pinboard &)> &change)
{
    m_pinsAndBoards->updatePinboard(boardID, change);
}
void VaviEngine::deletePinboard(const QUuid &boardID) { m_pinsAndBoards->deletePinboard(boardID); }
void VaviEngine::movePinboards(qsizetype from, qsizetype to) { m_pinsAndBoards->movePinboards(from, to); }
void VaviEngine::addToPinboard(const VaviItem &item, const QUuid &boardID) { m_pinsAndBoards->addToPinboard(item, boardID); }
void VaviEngine::removeFromPinboard(const VaviItem &item, const QUuid &boardID)
{
    m_pinsAndBoards->removeFromPinboard(item, boardID);
}
QList<VaviItem> VaviEngine::itemsInPinboard(const QUuid &boardID) const { return m_pinsAndBoards->itemsInPinboard(boardID); }

// The paste service.
void VaviEngine::copy(const VaviItem &item, VaviPayload::Form form, QObject *context, Answer<bool> answer)
{
    m_paste->copy(item, form, context, std::move(answer));
}
void VaviEngine::paste(const VaviItem &item, std::optional<VaviPayload::Form> form,
                       const std::optional<VaviTargetApp> &target, QObject *context, Answer<PasteOutcome> answer)
{
    m_paste->paste(item, form, target, context, std::move(answer));
}
void VaviEngine::pasteText(const QString &text, const std::optional<VaviTargetApp> &target, QObject *context,
                           Answer<PasteOutcome> answer)
{
    m_paste->pasteText(text, target, context, std::move(answer));
}
void VaviEngine::loadImageData(const QUuid &id, QObject *context, Answer<Bytes> answer)
{
    m_paste->loadImageData(id, context, std::move(answer));
}
void VaviEngine::thumbnail(const QUuid &id, QObject *context, Answer<Bytes> answer)
{
    m_paste->thumbnail(id, context, std::move(answer));
}

} // namespace vavi
