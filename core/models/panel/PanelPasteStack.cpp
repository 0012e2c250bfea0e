// The panel's paste stack, and a stack handed out one copy per paste: the step the panel runs,
// the delayed step that puts the next copy on the clipboard, and the person's own paste.
#include "core/models/panel/PanelPasteStack.h"

#include "core/capture/VaviPasteboard.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/AnswerNowOrLater.h"
#include "core/models/panel/PanelPublish.h"


using namespace Qt::StringLiterals;

namespace vavi {

PanelPasteStack::PanelPasteStack(VaviEngine &engine, kit::Scheduler *scheduler, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_scheduler(scheduler)
    , m_hooks(std::move(hooks))
{
}

void PanelPasteStack::setStack(PasteStack stack)
{
    publish(*this, m_stack, std::move(stack), &PanelPasteStack::stackChanged);
}

void PanelPasteStack::setSequence(std::optional<VaviStackSequence> sequence)
{
    publish(*this, m_sequence, std::move(sequence), &PanelPasteStack::sequenceChanged);
}

void PanelPasteStack::opened()
{
    // Stacked copies without a sequence do not outlive the opening they were gathered in.
    if (!m_sequence)
        setStack(PasteStack{});
}

PanelPasteStack::Effect PanelPasteStack::paste()
{
    // A running sequence comes before the mode, so pasting again hands out its next copy instead
    // of starting over.
    if (m_sequence)
        return runSequence();
    const QList<VaviItem> stacked = items();
    // A mode with a separator joins the stack into one text; none means one copy per paste.
    if (const std::optional<PasteStack::Separator> joiner = separator(mode())) {
        // The text is made while the stack is still filled; the next line empties it.
        const QString joined = m_stack.text(stacked, *joiner);
        setStack(PasteStack{});
        return joined.isEmpty() ? Effect::none() : m_hooks.pasteText(joined);
    }
    // Reached also when the stacked ids remain but their copies were all deleted; the leftover ids
    // are dropped.
    if (stacked.isEmpty()) {
        setStack(PasteStack{});
        return Effect::none();
    }
    // Taken from the copies found, not from the stack's own ids, so that copies already deleted do
    // not count towards the sequence's total.
    QList<QUuid> ids;
    ids.reserve(stacked.size());
    for (const VaviItem &item : stacked)
        ids.append(item.id);
    setSequence(VaviStackSequence(std::move(ids)));
    return runSequence();
}

void PanelPasteStack::edit(const std::function<void(PasteStack &)> &change)
{
    setSequence(std::nullopt);
    // The change works on a copy, so listeners get one announcement with the finished stack.
    PasteStack stack = m_stack;
    change(stack);
    setStack(std::move(stack));
}

void PanelPasteStack::toggle(const QUuid &id)
{
    edit([&](PasteStack &stack) { stack.toggle(id); });
}

void PanelPasteStack::add(const QUuid &id)
{
    if (m_stack.ids.contains(id))
        return;
    edit([&](PasteStack &stack) { stack.add(id); });
}

void PanelPasteStack::remove(const QUuid &id)
{
    edit([&](PasteStack &stack) { stack.remove(id); });
}

void PanelPasteStack::move(const QUuid &id, qsizetype index)
{
    edit([&](PasteStack &stack) { stack.move(id, index); });
}

void PanelPasteStack::clear()
{
    edit([](PasteStack &stack) { stack.clear(); });
}

QList<VaviItem> PanelPasteStack::items() const
{
    return m_stack.items(m_engine.allItems());
}

VaviStackMode PanelPasteStack::mode() const
{
    return m_engine.settings().panel.stackMode;
}

void PanelPasteStack::setMode(VaviStackMode mode)
{
    if (mode != VaviStackMode::onePerPaste)
        setSequence(std::nullopt);
    // Through the engine's setter, which stores, announces and saves a changed value.
    m_engine.updateSettings([mode](VaviSettings &settings) { settings.panel.stackMode = mode; });
    Q_EMIT modeChanged();
}

std::optional<PanelPasteStack::NextCopy> PanelPasteStack::nextCopy() const
{
    if (!m_sequence)
        return std::nullopt;
    // Skipping works on a copy, so asking for the next one leaves the published sequence as it is.
    // The caller stores the advanced record once the step has an outcome.
    VaviStackSequence record = *m_sequence;
    record.skipMissing([this](const QUuid &id) { return m_engine.item(id).has_value(); });
    const std::optional<QUuid> nextID = record.nextID();
    std::optional<VaviItem> item = nextID ? m_engine.item(*nextID) : std::nullopt;
    if (record.isFinished() || !item)
        return std::nullopt;
    return NextCopy{.record = std::move(record), .item = std::move(*item)};
}

void PanelPasteStack::prepareNextLater(double seconds)
{
    // The handle is let go, so a later edit does not cancel the step; prepareNext checks the
    // sequence when it runs.
    if (m_scheduler)
        m_scheduler->after(seconds, this, [this] { prepareNext(); }).detach();
}

void PanelPasteStack::endSequence()
{
    setSequence(std::nullopt);
    setStack(PasteStack{});
}

PanelPasteStack::Effect PanelPasteStack::stepWentOut(VaviStackSequence record, PasteOutcome outcome)
{
    // The record is stored without wentOut, so the same copy is next again.
    if (outcome == PasteOutcome::failed) {
        setSequence(record);
        m_hooks.say(u"That copy can’t be pasted"_s, PanelNoticeFade::stays);
        return Effect::none();
    }
    // Read before wentOut moves the record on, so the notice counts the copy just handed out and
    // not the following one.
    const qsizetype number = record.nextNumber();
    const qsizetype total = record.count();
    record.wentOut();
    setSequence(record);
    const VaviSettings settings = m_engine.settings();
    // The panel closes after a mere copy only when both settings ask for it; otherwise it learns
    // that the copy was made.
    const Effect onlyCopied = settings.panel.returnCopiesOnly && settings.closesAfterPasting
                                  ? Effect::close()
                                  : Effect::pasted(PasteOutcome::copied);
    if (record.isFinished()) {
        endSequence();
        if (outcome == PasteOutcome::pasted)
            return Effect::close();
        m_hooks.say(u"Copied the last one, press ⌘V"_s, PanelNoticeFade::stays);
        return onlyCopied;
    }
    if (outcome == PasteOutcome::pasted) {
        // A paste is answered once its chord was typed; the target only needs to settle.
        prepareNextLater(m_settleDelay);
        return Effect::close();
    }
    // No next step is scheduled here: the copy just written must stay on the clipboard until the
    // person pastes it. The next call of paste() goes on with the sequence.
    m_hooks.say(u"Copied "_s + QString::number(number) + u" of "_s + QString::number(total) +
                    u", press ⌘V. Open the panel again for the next."_s,
                PanelNoticeFade::stays);
    return onlyCopied;
}

PanelPasteStack::Effect PanelPasteStack::runSequence()
{
    if (!m_sequence)
        return Effect::none();
    std::optional<NextCopy> next = nextCopy();
    // Happens when the copies still to come were all deleted.
    if (!next) {
        endSequence();
        return Effect::none();
    }
    VaviStackSequence record = std::move(next->record);
    const VaviItem item = std::move(next->item);
    const auto late = [this](const Effect &effect) { Q_EMIT lateEffect(effect); };

    if (m_engine.settings().panel.returnCopiesOnly) {
        // A write that failed counts as a failed step: the same copy is tried again.
        return answerNowOrLater(*this, late, [&](PanelAnswer answer) {
            // The inner callback holds `record` and `answer` by value because it may run after
            // this function has returned. The outer one may use references, since answerNowOrLater
            // calls it before returning.
            m_engine.pasting().copy(item, VaviPayload::Form::asCopied, this,
                          [this, record, answer = std::move(answer)](bool wrote) {
                              answer(stepWentOut(record, wrote ? PasteOutcome::copied : PasteOutcome::failed));
                          });
        });
    }
    return answerNowOrLater(*this, late, [&](PanelAnswer answer) {
        m_engine.pasting().paste(item, std::nullopt, m_hooks.target(), this,
                       [this, record, answer = std::move(answer)](PasteOutcome outcome) {
                           answer(stepWentOut(record, outcome));
                       });
    });
}

void PanelPasteStack::prepareNext()
{
    // A step scheduled earlier may run after the sequence ended, or while a copy already waits;
    // writing then would replace the clipboard for nothing.
    if (!m_sequence || m_sequence->isWaiting)
        return;
    std::optional<NextCopy> next = nextCopy();
    if (!next) {
        endSequence();
        return;
    }
    VaviStackSequence record = std::move(next->record);
    m_engine.pasting().copy(next->item, VaviPayload::Form::asCopied, this, [this, record](bool wrote) mutable {
        // A copy that could not be written would leave the person's next paste putting in
        // whatever was there before, counted as this copy: end instead.
        if (!wrote || !m_sequence || m_sequence->isWaiting) {
            // A failed write ends the sequence. A successful one that finds the sequence ended or
            // already waiting changes no state.
            if (!wrote)
                endSequence();
            return;
        }
        // Read after the write, so the count stands for this very copy on the clipboard;
        // personPasted compares against it.
        record.waiting(m_engine.pasteboard().changeCount());
        setSequence(record);
    });
}

void PanelPasteStack::personPasted()
{
    // A paste pressed while no copy waits is not counted.
    if (!m_sequence || !m_sequence->isWaiting)
        return;
    // If the write left the count at 41 and something else was copied since, it is now 42: the
    // person pasted other content, so the sequence ends instead of counting a step.
    if (!m_sequence->waitingCount || *m_sequence->waitingCount != m_engine.pasteboard().changeCount()) {
        endSequence();
        return;
    }
    VaviStackSequence record = *m_sequence;
    record.wentOut();
    setSequence(record);
    if (record.isFinished()) {
        endSequence();
        return;
    }
    // The wait lets the target read the clipboard before the next copy replaces it.
    prepareNextLater(m_settleDelay);
}

} // namespace vavi
