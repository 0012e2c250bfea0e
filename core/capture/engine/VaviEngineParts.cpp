// What the engine's face reads from its parts as it is, and the calls it hands to them as they
// are: the capture loop's published state and the history keeper's opening and saving.
#include "core/capture/engine/VaviEngine.h"

#include "core/capture/VaviStoreFacade.h"
#include "core/capture/engine/HistoryKeeper.h"
#include "core/records/VaviHistory.h"

namespace vavi {

// The capture loop.
VaviPasteboardAccess VaviEngine::access() const { return m_capture->access(); }
bool VaviEngine::pending() const { return m_capture->pending(); }
const std::optional<VaviPrivacy::SkipReason> &VaviEngine::lastSkip() const { return m_capture->lastSkip(); }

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
void VaviEngine::openHistory() { m_keeper->openHistory(); }

} // namespace vavi
