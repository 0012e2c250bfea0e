/*
 * Carries one copy's text between an editor and the library's edits. Both `edit` and a change seen
 * by `followCopy` go through `changed`, which announces the text, recounts it, hands it over as a
 * draft and restarts the save delay; `appear` only loads the text and sets no draft. `save` and
 * `leave` both end in `keepDraft`, one from the timer and one at once. Counting runs beside this,
 * on the calling thread for short texts and on the worker for long ones.
 */
#include "app/library/detail/DraftSaver.h"

#include "kit/concurrency/Worker.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviLibraryText.h"
#include "kit/foundation/EnumNames.h"
#include "kit/concurrency/Scheduler.h"

#include <QCoreApplication>
#include <QThread>

namespace app {

DraftSaver::DraftSaver(Services services, const QUuid &id, QObject *parent)
    : QObject(parent), m_model(&services.model), m_scheduler(services.scheduler), m_locale(std::move(services.locale)),
      m_counter(std::move(services.counter)), m_id(id)
{
    // The view model refreshes after every change the engine announces, the copy's text
    // included.
    connect(&services.model, &vavi::VaviLibraryViewModel::itemsChanged, this, &DraftSaver::followCopy);
    if (const std::optional<vavi::VaviItem> copy = services.model.engine().item(m_id)) {
        m_kind = kit::enumName(copy->kind);
        m_edited = copy->original.has_value();
    }
    count();
}

DraftSaver::~DraftSaver()
{
    leave();
}

void DraftSaver::appear()
{
    // Until this is set, `followCopy` updates only the edited flag and leaves the text alone.
    m_appeared = true;
    const std::optional<vavi::VaviItem> copy = m_model ? m_model->engine().item(m_id) : std::nullopt;
    m_seenSource = copy ? copy->text : std::nullopt;
    m_seen = copy ? copy->plainText() : QString();
    if (m_seen == m_text)
        return;
    m_text = m_seen;
    Q_EMIT textChanged();
    count();
}

void DraftSaver::followCopy()
{
    const std::optional<vavi::VaviItem> copy = m_model ? m_model->engine().item(m_id) : std::nullopt;
    if (copy && copy->original.has_value() != m_edited) {
        m_edited = !m_edited;
        Q_EMIT editedChanged();
    }
    if (!m_appeared || !copy)
        return;
    if (copy->text == m_seenSource)
        return;
    m_seenSource = copy->text;
    QString now = copy->plainText();
    if (now == m_seen)
        return;
    // Noted even when the typed text wins below, so the same change is not taken for a new one at
    // the next refresh.
    m_seen = std::move(now);
    // The person is typing: their text is saved over the change shortly.
    if (m_focused && isPending())
        return;
    // A saved draft comes back here as the copy's own text, equal to the editor's, and needs
    // nothing more.
    if (m_seen != m_text)
        changed(m_seen);
}

void DraftSaver::edit(const QString &text)
{
    if (text == m_text)
        return;
    changed(text);
}

void DraftSaver::changed(const QString &text)
{
    m_text = text;
    Q_EMIT textChanged();
    count();
    // Each change starts the delay over: with changes at 0.0 s and 0.4 s, the one save runs at 1.0
    // s.
    cancelPending();
    if (!m_model)
        return;
    const std::optional<vavi::VaviItem> copy = m_model->engine().item(m_id);
    if (!copy)
        return;
    m_model->edits().setDraft(text, *copy);
    if (!m_model->edits().hasDraft(m_id))
        return;
    m_pending = m_scheduler.after(saveDelay, this, [this] { save(); });
    Q_EMIT pendingChanged();
}

void DraftSaver::save()
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Cleared before the signal, so a listener already reads `isPending` as false.
    m_pending = {};
    Q_EMIT pendingChanged();
    if (m_model)
        m_model->edits().keepDraft();
}

void DraftSaver::cancelPending()
{
    if (!m_pending.isActive())
        return;
    m_pending.cancel();
    Q_EMIT pendingChanged();
}

void DraftSaver::setFocused(bool focused)
{
    m_focused = focused;
}

void DraftSaver::leave()
{
    cancelPending();
    if (m_model)
        m_model->edits().keepDraft();
}

void DraftSaver::revert()
{
    // With the save dropped, a focused editor does not hold back the restored text when
    // `followCopy` brings it in.
    cancelPending();
    if (!m_model)
        return;
    if (const std::optional<vavi::VaviItem> copy = m_model->engine().item(m_id))
        m_model->edits().revert(*copy);
}

void DraftSaver::count()
{
    // The generation moves on even when a count is in flight, which is how the answer learns it is
    // out of date. If 5 is being counted and two edits make it 7, the answer for 5 is shown,
    // differs from 7, and starts one more count as 8.
    ++m_generation;
    if (!m_counter || m_text.size() <= countedAtOnce) {
        setCounts(vavi::VaviLibraryText::countsText(m_text, m_locale));
        return;
    }
    // The newest text is counted once the count in hand comes back.
    if (m_counting)
        return;
    m_counting = true;
    const QPointer<DraftSaver> self(this);
    m_counter->post([self, text = m_text, locale = m_locale, generation = m_generation] {
        const QString counted = vavi::VaviLibraryText::countsText(text, locale);
        // The answer is read on the main thread, where a saver gone meanwhile is seen as gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, counted, generation] {
                if (!self)
                    return;
                // Reset before `count` is called again, which would otherwise return early for a
                // long text and leave the old counts standing.
                self->m_counting = false;
                self->setCounts(counted);
                if (generation != self->m_generation)
                    self->count();
            },
            Qt::QueuedConnection);
    });
}

void DraftSaver::setCounts(const QString &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    Q_EMIT countsChanged();
}

} // namespace app
