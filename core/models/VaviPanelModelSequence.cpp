// A paste stack handed out one copy per paste: the step the panel runs, the delayed step
// that puts the next copy on the clipboard, and the person's own paste.
#include "core/models/VaviPanelModel.h"

#include "core/capture/VaviEngine.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vavi {

std::optional<VaviPanelModel::NextCopy> VaviPanelModel::nextCopy() const
{
    if (!m_sequence)
        return std::nullopt;
    VaviStackSequence record = *m_sequence;
    record.skipMissing([this](const QUuid &id) { return m_engine.item(id).has_value(); });
    const std::optional<QUuid> nextID = record.nextID();
    std::optional<VaviItem> item = nextID ? m_engine.item(*nextID) : std::nullopt;
    if (record.isFinished() || !item)
        return std::nullopt;
    return NextCopy{.record = std::move(record), .item = std::move(*item)};
}

void VaviPanelModel::prepareNextLater(double seconds)
{
    if (!m_schedule)
        return;
    m_schedule(seconds, [model = QPointer<VaviPanelModel>(this)] {
        if (model)
            model->prepareNextInSequence();
    });
}

void VaviPanelModel::endSequence()
{
    setSequence(std::nullopt);
    setStack(PasteStack{});
}

VaviPanelModel::Effect VaviPanelModel::runSequence()
{
    if (!m_sequence)
        return Effect::none();
    std::optional<NextCopy> next = nextCopy();
    if (!next) {
        endSequence();
        return Effect::none();
    }
    VaviStackSequence record = std::move(next->record);
    const VaviItem item = std::move(next->item);

    auto wentOut = [this, record](PasteOutcome outcome) mutable -> Effect {
        if (outcome == PasteOutcome::failed) {
            setSequence(record);
            say(u"That copy can’t be pasted"_s, NoticeFade::stays);
            return Effect::none();
        }
        const qsizetype number = record.nextNumber();
        const qsizetype total = record.count();
        record.wentOut();
        setSequence(record);
        const VaviSettings settings = m_engine.settings();
        const Effect onlyCopied = settings.panel.returnCopiesOnly && settings.closesAfterPasting
                                      ? Effect::close()
                                      : Effect::pasted(PasteOutcome::copied);
        if (record.isFinished()) {
            endSequence();
            if (outcome == PasteOutcome::pasted)
                return Effect::close();
            say(u"Copied the last one, press ⌘V"_s, NoticeFade::stays);
            return onlyCopied;
        }
        if (outcome == PasteOutcome::pasted) {
            // A paste is answered once its chord was typed; the target only needs to settle.
            prepareNextLater(m_settleDelay);
            return Effect::close();
        }
        say(u"Copied "_s + QString::number(number) + u" of "_s + QString::number(total) +
                u", press ⌘V. Open the panel again for the next."_s,
            NoticeFade::stays);
        return onlyCopied;
    };

    if (m_engine.settings().panel.returnCopiesOnly) {
        // A write that failed counts as a failed step: the same copy is tried again.
        return answerNowOrLater([&](std::function<void(Effect)> answer) {
            m_engine.copy(item, VaviPayload::Form::asCopied, this,
                          [wentOut, answer = std::move(answer)](bool wrote) mutable {
                              answer(wentOut(wrote ? PasteOutcome::copied : PasteOutcome::failed));
                          });
        });
    }
    return answerNowOrLater([&](std::function<void(Effect)> answer) {
        m_engine.paste(item, std::nullopt, m_target, this,
                       [wentOut, answer = std::move(answer)](PasteOutcome outcome) mutable {
                           answer(wentOut(outcome));
                       });
    });
}

void VaviPanelModel::prepareNextInSequence()
{
    if (!m_sequence || m_sequence->isWaiting)
        return;
    std::optional<NextCopy> next = nextCopy();
    if (!next) {
        endSequence();
        return;
    }
    VaviStackSequence record = std::move(next->record);
    m_engine.copy(next->item, VaviPayload::Form::asCopied, this, [this, record](bool wrote) mutable {
        // A copy that could not be written would leave the person's next paste putting in
        // whatever was there before, counted as this copy: end instead.
        if (!wrote || !m_sequence || m_sequence->isWaiting) {
            if (!wrote)
                endSequence();
            return;
        }
        record.waiting(m_engine.pasteboard().changeCount());
        setSequence(record);
    });
}

void VaviPanelModel::personPasted()
{
    if (!m_sequence || !m_sequence->isWaiting)
        return;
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
    prepareNextLater(m_settleDelay);
}

} // namespace vavi
