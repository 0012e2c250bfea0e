// Opening, saving and flushing the history, and deleting every stored byte.
#include "core/capture/VaviEngine.h"

#include <QPointer>

#include <variant>

namespace vavi {

namespace {

QString describe(const VaviSaveError &error)
{
    if (const auto *storeError = std::get_if<VaviStoreError>(&error))
        return storeError->description();
    return std::get<VaviFileError>(error).message;
}

} // namespace

void VaviEngine::openHistory()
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
    m_scheduler->after(openPatience, this, [this, attempt] {
        if (m_opening && attempt == m_openAttempt)
            showKeyUnavailable();
    });
}

void VaviEngine::showKeyUnavailable()
{
    m_model = VaviHistory{};
    setHistoryOpen(false);
    setPending(false);
    m_nextOpenAttempt = now().adding(openRetryInterval);
    setProblem(keychainProblem());
}

void VaviEngine::applyOpened(quint64 attempt, VaviStoreFacade::Opened opened)
{
    // An erase since the attempt began makes its answer stale.
    if (!m_opening || attempt != m_openAttempt)
        return;
    m_opening = false;
    switch (opened.outcome) {
    case VaviStoreFacade::OpenOutcome::loaded:
        m_model = VaviHistory{std::move(opened.library)};
        m_searchEntries = std::move(opened.searchEntries);
        // The entries were made on the store's thread from these very copies, so the first
        // publish need not check ten thousand signatures again on the UI thread.
        m_indexedHistory = m_model.library.items;
        setHistoryOpen(true);
        if (m_problem == keychainProblem())
            setProblem(std::nullopt);
        break;
    case VaviStoreFacade::OpenOutcome::keyUnavailable:
        showKeyUnavailable();
        break;
    case VaviStoreFacade::OpenOutcome::movedAside:
        m_model = VaviHistory{};
        setHistoryOpen(true);
        setProblem(unreadableHistoryProblem());
        break;
    case VaviStoreFacade::OpenOutcome::unreadableKept:
        // The unreadable file is still in place, and a new history saved now would replace it.
        // So the history stays closed, and the next attempt tries to move the file again.
        m_model = VaviHistory{};
        setHistoryOpen(false);
        setPending(false);
        m_nextOpenAttempt = now().adding(openRetryInterval);
        setProblem(unreadableHistoryProblem());
        break;
    }
    finishOpening();
}

void VaviEngine::finishOpening()
{
    // Copies made before this moment are not captured.
    m_lastCount = m_pasteboard->changeCount();
    refreshAccess();
    enforceLimits();
    publish();
}

bool VaviEngine::ensureOpen(OpenWait wait)
{
    if (m_opening)
        return false;
    if (m_isHistoryOpen)
        return true;
    if (wait == OpenWait::respectRetry && m_nextOpenAttempt && now() < *m_nextOpenAttempt)
        return false;
    m_nextOpenAttempt = now().adding(openRetryInterval);
    openHistory();
    // Without a store the attempt has already ended; with one, its answer comes later and
    // clears the keychain text when it opens the history.
    return m_isHistoryOpen && !m_opening;
}

void VaviEngine::requestSave()
{
    if (!m_store || m_saveScheduled)
        return;
    m_saveScheduled = true;
    m_scheduleSave([engine = QPointer<VaviEngine>(this)] {
        if (engine)
            engine->save();
    });
}

void VaviEngine::save()
{
    m_saveScheduled = false;
    // A closed history is never written, so the file whose key is missing stays untouched; a
    // history still being opened is not the history yet.
    if (!m_store || !m_isHistoryOpen || m_opening)
        return;
    if (m_savesInBackground) {
        m_store->save(m_model.library, this, [this](const VaviSaveError &error) { reportSaveFailure(error); });
        return;
    }
    m_store->saveNow(m_model.library, this, [this](const VaviStoreFacade::Written &written) {
        if (!written)
            setProblem(saveProblem(describe(written.error())));
    });
}

void VaviEngine::reportSaveFailure(const VaviSaveError &error)
{
    const QString text = saveProblem(describe(error));
    QMetaObject::invokeMethod(
        this, [this, text] { setProblem(text); }, Qt::QueuedConnection);
}

void VaviEngine::flushSaves()
{
    save();
    if (m_store)
        m_store->flush();
    m_settingsQueue.sync([] {});
}

void VaviEngine::deleteAllData()
{
    if (m_store) {
        // Failures are not reported: the engine starts over whatever the disk did.
        m_store->deleteAll(this, {});
        // An attempt to open that is still running would bring back what was just erased.
        m_opening = false;
        ++m_openAttempt;
    }
    m_model = VaviHistory{};
    if (!m_isHistoryOpen) {
        setHistoryOpen(true);
        m_nextOpenAttempt.reset();
        if (m_problem == keychainProblem())
            setProblem(std::nullopt);
    }
    publish();
}

} // namespace vavi
