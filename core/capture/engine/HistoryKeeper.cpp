#include "core/capture/engine/HistoryKeeper.h"

#include "core/analysis/search/Calendar.h"
#include "core/capture/DetectedVavi.h"
#include "core/capture/PasteboardSnapshot.h"
#include "core/capture/VaviDetector.h"
#include "core/capture/VaviPinsSource.h"
#include "core/capture/engine/AssignPublished.h"
#include "core/capture/engine/EngineTimes.h"
#include "core/records/settings/VaviSettings.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/TextSpaces.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

QString describe(const VaviSaveError &error)
{
    if (const auto *storeError = std::get_if<VaviStoreError>(&error))
        return storeError->description();
    return std::get<VaviFileError>(error).message();
}

// Only copies that are text at heart can take a new text; a picture or a list of files has
// none that stands for it.
bool isEditable(VaviKind kind)
{
    return isTextual(kind) || kind == VaviKind::link;
}

QList<QUuid> idsOf(const QList<VaviItem> &items)
{
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const VaviItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

QString HistoryKeeper::keychainProblem()
{
    return u"Pellmar Clipboard can’t read its key from the keychain yet, so your history stays closed for now and "
           u"nothing new is kept. It tries again every half minute."_s;
}

QString HistoryKeeper::unreadableHistoryProblem()
{
    return u"The saved history couldn’t be opened with this Mac’s key, so Pellmar Clipboard started a new one. "
           u"The old file was kept."_s;
}

QString HistoryKeeper::saveProblem(const QString &description)
{
    return u"Pellmar Clipboard couldn’t save its history: "_s + description;
}

HistoryKeeper::HistoryKeeper(Seams seams, const VaviSettings &settings, QObject *parent)
    : QObject(parent),
      m_pins(std::move(seams.pins)),
      m_clock(std::move(seams.clock)),
      m_scheduler(seams.scheduler),
      m_settings(settings)
{
    Q_ASSERT(m_clock && m_scheduler);
    if (seams.store)
        m_store = std::make_unique<VaviStoreFacade>(std::move(seams.store));
    m_scheduleSave = [this](std::function<void()> save) {
        m_scheduler->after(EngineTimes::saveDelay, this, std::move(save)).detach();
    };
}

HistoryKeeper::~HistoryKeeper() = default;

kit::Date HistoryKeeper::now() const
{
    return m_clock->now();
}

void HistoryKeeper::setOpen(bool open)
{
    assignPublished(*this, m_isOpen, open, &HistoryKeeper::isOpenChanged);
}

void HistoryKeeper::setProblem(std::optional<QString> problem)
{
    assignPublished(*this, m_problem, std::move(problem), &HistoryKeeper::problemChanged);
}

void HistoryKeeper::withdrawProblem(const QString &text)
{
    if (m_problem == text)
        setProblem(std::nullopt);
}

void HistoryKeeper::openHistory()
{
    if (!m_store) {
        finishOpening();
        return;
    }
    // One attempt at a time: a keyring that hangs must not gather a queue of attempts behind it.
    if (m_opening)
        return;
    m_opening = true;
    const quint64 attempt = ++m_openAttempt;
    m_store->open(now(), this, [this, attempt](VaviStoreFacade::Opened opened) { applyOpened(attempt, std::move(opened)); });
    // A keyring that is slow to answer leaves the history closed, with the text that says so,
    // until the answer comes.
    m_scheduler->after(EngineTimes::openPatience, this, [this, attempt] {
        if (m_opening && attempt == m_openAttempt)
            closeUntilRetry(keychainProblem());
    }).detach();
}

void HistoryKeeper::replaceModel(VaviHistory model)
{
    // The model is now the history on disk, or one that has no file yet: nothing of it waits to
    // be written.
    m_model = std::move(model);
    m_unsaved = false;
}

void HistoryKeeper::closeUntilRetry(const QString &problem)
{
    replaceModel(VaviHistory{});
    setOpen(false);
    Q_EMIT pendingDropped();
    m_nextOpenAttempt = now().adding(EngineTimes::openRetryInterval);
    setProblem(problem);
}

void HistoryKeeper::applyOpened(quint64 attempt, VaviStoreFacade::Opened opened)
{
    // An erase since the attempt began makes its answer stale.
    if (!m_opening || attempt != m_openAttempt)
        return;
    m_opening = false;
    switch (opened.outcome) {
    case VaviStoreFacade::OpenOutcome::loaded:
        replaceModel(VaviHistory{std::move(opened.library)});
        m_loadedEntries = std::move(opened.searchEntries);
        Q_EMIT loaded();
        setOpen(true);
        withdrawProblem(keychainProblem());
        break;
    case VaviStoreFacade::OpenOutcome::keyUnavailable:
        closeUntilRetry(keychainProblem());
        break;
    case VaviStoreFacade::OpenOutcome::movedAside:
        replaceModel(VaviHistory{});
        setOpen(true);
        setProblem(unreadableHistoryProblem());
        break;
    case VaviStoreFacade::OpenOutcome::unreadableKept:
        // The unreadable file is still in place, and a new history saved now would replace it.
        // So the history stays closed, and the next attempt tries to move the file again.
        closeUntilRetry(unreadableHistoryProblem());
        break;
    }
    finishOpening();
}

void HistoryKeeper::finishOpening()
{
    // Copies made before this moment are not captured; that is the owner's to tell the poll.
    Q_EMIT openEnded();
    enforceLimits();
    Q_EMIT modelChanged();
}

bool HistoryKeeper::ensureOpen(OpenWait wait)
{
    if (m_opening)
        return false;
    if (m_isOpen)
        return true;
    if (wait == OpenWait::respectRetry && m_nextOpenAttempt && now() < *m_nextOpenAttempt)
        return false;
    m_nextOpenAttempt = now().adding(EngineTimes::openRetryInterval);
    openHistory();
    // Without a store the attempt has already ended; with one, its answer comes later and
    // clears the keychain text when it opens the history.
    return m_isOpen && !m_opening;
}

void HistoryKeeper::requestSave()
{
    if (!m_store)
        return;
    m_unsaved = true;
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    // The save needs the key; asked for now, it is in hand should the application quit before
    // the save starts, and the quit need not ask the keyring, which may not answer.
    if (m_isOpen && !m_opening)
        m_store->prepareKey();
    m_scheduleSave([keeper = QPointer<HistoryKeeper>(this)] {
        if (keeper)
            keeper->save();
    });
}

void HistoryKeeper::save()
{
    m_saveScheduled = false;
    // A closed history is never written, so the file whose key is missing stays untouched; a
    // history still being opened is not the history yet.
    if (!m_store || !m_isOpen || m_opening)
        return;
    m_unsaved = false;
    const auto written = [this](const VaviStoreFacade::Written &outcome) { noteWritten(outcome); };
    if (m_savesInBackground)
        m_store->save(m_model.library, this, written);
    else
        m_store->saveNow(m_model.library, this, written);
}

void HistoryKeeper::noteWritten(const VaviStoreFacade::Written &written)
{
    if (written) {
        // The disk took the history again: a failure shown before is over.
        if (m_saveProblem)
            withdrawProblem(*std::exchange(m_saveProblem, std::nullopt));
        return;
    }
    // What failed to be written is still to be written, by the next change or the quit.
    m_unsaved = true;
    m_saveProblem = saveProblem(describe(written.error()));
    setProblem(m_saveProblem);
}

FlushOutcome HistoryKeeper::flushSaves(std::chrono::milliseconds patience)
{
    // A closed history, or one whose opening still waits on the keyring, has nothing to write;
    // waiting for the store would wait out that keyring call.
    if (!m_store || !m_isOpen || m_opening)
        return FlushOutcome::nothingToWrite;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const auto left = [&deadline] {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
                        std::chrono::milliseconds(0));
    };
    // With no change since the last save the history on disk is the model already: sealing it
    // again would cost the whole write of a large history for nothing.
    if (m_unsaved) {
        // The key was asked for with the first change; its answer may still be on its way, behind
        // what the store was handed before.
        if (!m_store->holdsKey() && !m_store->flush(left()))
            return FlushOutcome::gaveUpWaiting;
        // Without the key in hand the save would ask the keyring again, which may show a prompt
        // that nobody answers while the session ends. Nothing can be sealed without the key, and
        // nothing is ever written in the clear, so these changes are not written.
        if (!m_store->holdsKey())
            return FlushOutcome::keyNotGiven;
        save();
    }
    return m_store->flush(left()) ? FlushOutcome::written : FlushOutcome::gaveUpWaiting;
}

void HistoryKeeper::deleteAll()
{
    if (m_store) {
        // Failures are not reported: the engine starts over whatever the disk did.
        m_store->deleteAll(this, {});
        // An attempt to open that is still running would bring back what was just erased.
        m_opening = false;
        ++m_openAttempt;
    }
    // The next change writes a new history; until then there is nothing to write.
    replaceModel(VaviHistory{});
    if (!m_isOpen) {
        setOpen(true);
        m_nextOpenAttempt.reset();
        withdrawProblem(keychainProblem());
    }
    Q_EMIT modelChanged();
}

void HistoryKeeper::keep(const DetectedVavi &clip)
{
    const VaviHistory::Added added = m_model.add(clip.item);
    sealImage(added, clip);
    enforceLimits();
    changed();
}

void HistoryKeeper::sealImage(const VaviHistory::Added &added, const DetectedVavi &clip)
{
    if (!m_store || !clip.imageData)
        return;
    // A merged entry keeps the files of its first copy. Should those never have been written
    // (the disk was full), this copy writes them now, so the entry does not stay without its
    // picture for good. A write that fails leaves the entry as it is, without a problem text.
    const auto when = added.isNew ? VaviStoreFacade::ImageWrite::always : VaviStoreFacade::ImageWrite::whenMissing;
    m_store->saveImage(*clip.imageData, clip.thumbnail, added.item.id, when, this, {});
}

std::optional<VaviItem> HistoryKeeper::addText(const QString &text, const std::optional<QString> &appID,
                                               const std::optional<QString> &appName)
{
    // While the history is still being read (or could not be), a copy kept now would go into
    // the placeholder and vanish when the real history arrives; answering none lets the window
    // say the text was not added.
    if (!ensureOpen(OpenWait::force))
        return std::nullopt;
    PasteboardSnapshot snapshot;
    snapshot.types = {u"public.utf8-plain-text"_s};
    snapshot.string = text;
    // Recognised like a copied text (an address becomes a link, a colour a colour), but never
    // marked sensitive: the user made this text in the program.
    std::optional<DetectedVavi> detected =
        VaviDetector::detect(snapshot, 0, std::nullopt, appID, appName, now(), m_clock->newID());
    if (!detected)
        return std::nullopt;
    keep(*detected);
    if (m_model.library.items.isEmpty())
        return std::nullopt;
    return m_model.library.items.constFirst();
}

void HistoryKeeper::enforceLimits()
{
    const QSet<QUuid> pinned = m_pins ? m_pins->pinnedIDs() : QSet<QUuid>();
    const QList<VaviItem> removed = m_model.prune(now(), m_settings.retention, m_settings.maxItems, pinned);
    if (removed.isEmpty())
        return;
    if (!m_store) {
        Q_EMIT modelChanged();
        return;
    }
    m_store->deleteImages(idsOf(removed));
    changed();
}

void HistoryKeeper::changed()
{
    Q_EMIT modelChanged();
    // Without a store there is nothing to save, and no save is asked for.
    requestSave();
}

void HistoryKeeper::rename(const QUuid &id, const std::optional<QString> &title)
{
    const QString trimmed = title ? kit::trimmedWhiteSpaceAndNewlines(*title).toString() : QString();
    m_model.update(id, [&](VaviItem &item) {
        item.customTitle = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    });
    changed();
}

void HistoryKeeper::edit(const VaviItem &item, const QString &text)
{
    if (!isEditable(item.kind))
        return;
    m_model.update(item.id, [&](VaviItem &stored) { stored.applyEdit(text); });
    changed();
}

void HistoryKeeper::revert(const QUuid &id)
{
    m_model.update(id, [](VaviItem &item) { item.restoreOriginal(); });
    changed();
}

void HistoryKeeper::forget(const QUuid &id)
{
    // The sibling program sees the pin disappear with the copy.
    if (m_pins && m_pins->pinnedIDs().contains(id))
        m_pins->unpin(id);
    m_model.remove(id);
    // Files named by the id go even when no copy had it: they can only be leftovers.
    if (m_store)
        m_store->deleteImages({id});
    changed();
}

void HistoryKeeper::clear(VaviHistory::ClearRange range, VaviHistory::Pins pins, const Calendar &calendar)
{
    const kit::Date moment = now();
    QSet<QUuid> spared;
    if (pins == VaviHistory::Pins::spare && m_pins)
        spared = m_pins->pinnedIDs();
    const QList<VaviItem> removed = m_model.clear(range, moment, calendar.timeZone, spared, pins);
    // Only clearing everything reaches the shared pins: a narrower range taken with the pins
    // leaves them listed among the pins.
    if (range == VaviHistory::ClearRange::everything && pins == VaviHistory::Pins::include && m_pins)
        m_pins->removeAll();
    if (m_store)
        m_store->deleteImages(idsOf(removed));
    // A copy waiting for permission to read it was made before the clear: it is not taken later.
    Q_EMIT pendingDropped();
    changed();
}

} // namespace vavi
