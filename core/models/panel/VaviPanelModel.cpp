// The panel model's state: construction and its parts, following the engine, opening, and the
// notice.
#include "core/models/panel/VaviPanelModel.h"

#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelPublish.h"
#include "core/models/panel/PanelSearchSession.h"

#include <limits>
#include <utility>

namespace vavi {

VaviPanelModel::VaviPanelModel(VaviEngine &engine, Now now, kit::Scheduler *scheduler, Calendar calendar,
                               QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_pasteStack(std::make_unique<PanelPasteStack>(engine, scheduler,
                   PanelPasteStack::Hooks{
                       .say = [this](const QString &text, NoticeFade fade) { say(text, fade); },
                       .pasteText = [this](const QString &text) { return pasteText(text); },
                       .target = [this] { return m_target; },
                   }))
    , m_actionState(std::make_unique<PanelActionListState>(engine,
                    PanelActionListState::Outlets{
                        .paste = [this](const VaviItem &item,
                                        std::optional<VaviPayload::Form> form) { return paste(item, form); },
                        .copy = [this](const VaviItem &item) { return copy(item); },
                        .pasteText = [this](const QString &text) { return pasteText(text); },
                        .addToStack = [this](const QUuid &id) { m_pasteStack->add(id); },
                        .togglePin = [this](const VaviItem &item) { togglePin(item); },
                        .remove = [this](const VaviItem &item) { deleteSelected(item); },
                        .showAdded =
                            [this](const QUuid &id) {
                                m_search->refresh(KeepSelection::no);
                                m_search->setSelectedID(id);
                            },
                        .say = [this](const QString &text, NoticeFade fade) { say(text, fade); },
                        .targetName = [this] { return m_target ? m_target->name : std::nullopt; },
                    }))
    , m_search(std::make_unique<PanelSearchSession>(engine, std::move(now), std::move(calendar)))
{
    // Direct, so a late step of the stack reaches the views in the order it was made.
    connect(m_pasteStack.get(), &PanelPasteStack::lateEffect, this, &VaviPanelModel::lateEffect);
    // The engine announces a change before it stores it, so the model reads the engine only in
    // work queued behind the announcement. Each announcement queues its own refresh; the model
    // as context drops what is still queued when it goes. What the searches kept of the history
    // is let go at once, before anything can search the changed history.
    m_watch = connect(&m_engine, &VaviEngine::willChange, this, [this] {
        m_search->forgetHistory();
        QMetaObject::invokeMethod(this, &VaviPanelModel::followEngine, Qt::QueuedConnection);
    });
    m_search->refresh(KeepSelection::no);
}

VaviPanelModel::~VaviPanelModel()
{
    disconnect(m_watch);
}

void VaviPanelModel::followEngine()
{
    // A search made while the announcement was still being delivered saw the history before
    // the change.
    m_search->forgetHistory();
    forgetGoneLanguages();
    m_search->refresh(KeepSelection::yes);
    m_actionState->refresh(KeepSelection::yes);
}

void VaviPanelModel::openActions()
{
    m_actionState->open(m_search->selected());
}

void VaviPanelModel::opened(const std::optional<VaviTargetApp> &target)
{
    m_target = target;
    setNotice(std::nullopt);
    m_actionState->close();
    m_pasteStack->opened();
    // A copy made just before the panel opened is listed at once.
    m_engine.capture().checkPasteboard();
    if (!m_engine.settings().remembersFilter) {
        m_search->setQuery(QString());
        m_search->setTimeWord(std::nullopt);
        m_search->setFilter(VaviFilter::all);
        m_search->setAppFilter(std::nullopt);
    }
    // The first opening follows the model's making at once: the lists made then are kept when
    // they would come out the same, which spares the first show a second pass over every copy.
    // Later openings rebuild them, putting the views back at their start.
    m_search->refresh(KeepSelection::no, std::exchange(m_openedBefore, true) ? PanelSearchSession::Rebuild::always
                                                                           : PanelSearchSession::Rebuild::whenStale);
}

bool VaviPanelModel::hasCopies() const
{
    return !m_engine.pins().isEmpty() || !m_engine.history().isEmpty();
}

void VaviPanelModel::setNotice(std::optional<QString> notice)
{
    publish(*this, m_notice, std::move(notice), &VaviPanelModel::noticeChanged);
}

void VaviPanelModel::setNoticeFades(bool fades)
{
    publish(*this, m_noticeFades, fades, &VaviPanelModel::noticeFadesChanged);
}

void VaviPanelModel::setNoticeNumber(int number)
{
    publish(*this, m_noticeNumber, number, &VaviPanelModel::noticeNumberChanged);
}

void VaviPanelModel::say(const QString &text, NoticeFade fade)
{
    setNotice(text);
    setNoticeFades(fade == NoticeFade::fades);
    // Wraps instead of overflowing after two billion notices; a fade then at worst leaves one
    // notice standing.
    setNoticeNumber(m_noticeNumber == std::numeric_limits<int>::max() ? 0 : m_noticeNumber + 1);
}

void VaviPanelModel::clearNotice(int number)
{
    // A newer notice, or one that stays, is not this fade's to clear.
    if (number != m_noticeNumber || !m_noticeFades)
        return;
    setNotice(std::nullopt);
    setNoticeFades(false);
}

} // namespace vavi
