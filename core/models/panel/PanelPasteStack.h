#pragma once

#include "core/models/PasteStack.h"
#include "core/capture/VaviTargetApp.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/VaviStackSequence.h"
#include "core/models/panel/PanelNoticeFade.h"
#include "core/records/VaviItem.h"
#include "core/records/settings/VaviStackMode.h"
#include "kit/concurrency/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

class VaviEngine;

// The panel's paste stack: the copies stacked to go out together, pasted joined in one text
// or handed out one copy per paste ("One per ⌘V"). A sequence pastes its first copy at once;
// after each paste it waits for the target to settle, puts the next copy on the clipboard and
// counts the person's own paste of it. Main thread only; the engine must outlive it.
class PanelPasteStack final : public QObject {
    Q_OBJECT
    Q_PROPERTY(vavi::PasteStack stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(std::optional<vavi::VaviStackSequence> sequence READ sequence NOTIFY sequenceChanged)

public:
    using Effect = VaviPanelEffect;

    // The seconds the one-per-paste sequence waits for a paste to settle before it moves on.
    static constexpr double defaultSettleDelay = 0.35;

    // What the stack asks of the panel it belongs to.
    struct Hooks {
        // Shows a notice.
        PanelSay say;
        // Pastes a joined stack as one made text, as the panel pastes every made text.
        std::function<Effect(const QString &text)> pasteText;
        // The application a copy is pasted into; none when nothing is in front.
        std::function<std::optional<VaviTargetApp>()> target;
    };

    // `scheduler` runs the delayed step of a sequence; without one there is none.
    PanelPasteStack(VaviEngine &engine, kit::Scheduler *scheduler, Hooks hooks, QObject *parent = nullptr);

    // Published state; each set is announced, also of an equal value.
    const PasteStack &stack() const { return m_stack; }
    const std::optional<VaviStackSequence> &sequence() const { return m_sequence; }

    kit::Scheduler *scheduler() const { return m_scheduler; }
    double settleDelay() const { return m_settleDelay; }
    void setSettleDelay(double seconds) { m_settleDelay = seconds; }

    // The panel is being shown: a stack handed out one copy per paste goes on across openings
    // until it is done; any other is emptied.
    void opened();

    // Pastes the stack as its mode says: joined as one text, or the first of a new sequence.
    // A sequence already running hands out its next copy.
    Effect paste();
    // Each edit ends a running sequence first.
    void toggle(const QUuid &id);
    // Stacking a copy that is stacked already changes nothing, so a running sequence goes on.
    void add(const QUuid &id);
    void remove(const QUuid &id);
    void move(const QUuid &id, qsizetype index);
    void clear();
    // The stacked copies that still exist, in stack order.
    QList<VaviItem> items() const;
    // The engine's setting; a joining mode ends a running sequence.
    VaviStackMode mode() const;
    void setMode(VaviStackMode mode);

    // Hands out the sequence's next copy, the first when it has just started; ends the sequence
    // when no copy is left.
    Effect runSequence();
    // Puts the sequence's next copy on the clipboard for the person's own paste, unless a copy
    // waits there already.
    void prepareNext();
    // The panel window saw the person press the paste chord.
    void personPasted();

Q_SIGNALS:
    void stackChanged();
    void sequenceChanged();
    // The stack mode setting was written.
    void modeChanged();
    // The effect of a step whose answer came after the call returned.
    void lateEffect(const vavi::VaviPanelEffect &effect);

private:
    void setStack(PasteStack stack);
    void setSequence(std::optional<VaviStackSequence> sequence);
    // Ends a running sequence, then changes the stack.
    void edit(const std::function<void(PasteStack &)> &change);
    // Ends the one-per-paste sequence and empties the stack.
    void endSequence();
    // The sequence moved past copies that no longer exist, and the copy it hands out next;
    // none when no copy is left.
    struct NextCopy {
        VaviStackSequence record;
        VaviItem item;
    };
    std::optional<NextCopy> nextCopy() const;
    // What the panel does once a step of the sequence went out as `outcome`.
    Effect stepWentOut(VaviStackSequence record, PasteOutcome outcome);
    // Runs `prepareNext` after `seconds`, unless the stack is gone by then.
    void prepareNextLater(double seconds);

    PasteStack m_stack;
    std::optional<VaviStackSequence> m_sequence;

    VaviEngine &m_engine;
    kit::Scheduler *m_scheduler;
    Hooks m_hooks;
    double m_settleDelay = defaultSettleDelay;
};

} // namespace vavi
