// The panel's pastes and copies, the paste stack and its mode.
#include "core/models/VaviPanelModel.h"

#include "core/capture/VaviEngine.h"

#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

QString cantCopy()
{
    return u"That copy can’t be copied"_s;
}

} // namespace

VaviPanelModel::Effect VaviPanelModel::answerNowOrLater(const std::function<void(std::function<void(Effect)>)> &work)
{
    struct Call {
        bool returned = false;
        std::optional<Effect> answer;
    };
    auto call = std::make_shared<Call>();
    work([call, model = QPointer<VaviPanelModel>(this)](Effect effect) {
        if (!call->returned) {
            call->answer = std::move(effect);
            return;
        }
        if (model)
            Q_EMIT model->lateEffect(effect);
    });
    call->returned = true;
    return call->answer.value_or(Effect::none());
}

VaviPanelModel::Effect VaviPanelModel::copiedOnly(bool wrote)
{
    // A write that failed is never reported as a copy.
    if (!wrote) {
        say(cantCopy(), NoticeFade::stays);
        return Effect::none();
    }
    say(u"Copied"_s, NoticeFade::stays);
    return m_engine.settings().closesAfterPasting ? Effect::close() : Effect::copied();
}

VaviPanelModel::Effect VaviPanelModel::wentOut(PasteOutcome outcome, Effect onPasted)
{
    switch (outcome) {
    case PasteOutcome::pasted:
        return onPasted;
    case PasteOutcome::copied:
        // Nothing was typed: the copy waits on the clipboard for the person's own paste.
        say(u"Copied, press ⌘V"_s, NoticeFade::stays);
        return Effect::pasted(outcome);
    case PasteOutcome::failed:
        return Effect::pasted(outcome);
    }
    return Effect::none();
}

VaviPanelModel::Effect VaviPanelModel::paste(const VaviItem &item, std::optional<VaviPayload::Form> form)
{
    const VaviSettings settings = m_engine.settings();
    if (settings.panel.returnCopiesOnly) {
        const VaviPayload::Form chosen =
            form.value_or(settings.pastesPlainByDefault ? VaviPayload::Form::plainText : VaviPayload::Form::asCopied);
        return answerNowOrLater([&](std::function<void(Effect)> answer) {
            m_engine.copy(item, chosen, this,
                          [this, answer = std::move(answer)](bool wrote) { answer(copiedOnly(wrote)); });
        });
    }
    return answerNowOrLater([&](std::function<void(Effect)> answer) {
        m_engine.paste(item, form, m_target, this, [this, answer = std::move(answer)](PasteOutcome outcome) {
            answer(wentOut(outcome, m_engine.settings().closesAfterPasting ? Effect::close()
                                                                            : Effect::pasted(PasteOutcome::pasted)));
        });
    });
}

VaviPanelModel::Effect VaviPanelModel::copy(const VaviItem &item)
{
    return answerNowOrLater([&](std::function<void(Effect)> answer) {
        m_engine.copy(item, VaviPayload::Form::asCopied, this, [this, answer = std::move(answer)](bool wrote) {
            if (!wrote) {
                say(cantCopy(), NoticeFade::stays);
                answer(Effect::none());
                return;
            }
            // The engine moved the copy to the top; the selection follows it there.
            refresh(KeepSelection::yes);
            say(u"Copied"_s, NoticeFade::fades);
            answer(Effect::copied());
        });
    });
}

VaviPanelModel::Effect VaviPanelModel::pasteText(const QString &text)
{
    const VaviSettings settings = m_engine.settings();
    if (settings.panel.returnCopiesOnly) {
        return answerNowOrLater([&](std::function<void(Effect)> answer) {
            m_engine.pasteText(text, std::nullopt, this, [this, answer = std::move(answer)](PasteOutcome outcome) {
                answer(copiedOnly(outcome != PasteOutcome::failed));
            });
        });
    }
    return answerNowOrLater([&](std::function<void(Effect)> answer) {
        // A made text that reached its target closes the panel whatever the setting says.
        m_engine.pasteText(text, m_target, this, [this, answer = std::move(answer)](PasteOutcome outcome) {
            answer(wentOut(outcome, Effect::close()));
        });
    });
}

VaviPanelModel::Effect VaviPanelModel::pasteStack()
{
    if (m_sequence)
        return runSequence();
    const VaviStackMode mode = stackMode();
    const QList<VaviItem> items = stackItems();
    if (const std::optional<PasteStack::Separator> joiner = separator(mode)) {
        const QString joined = m_stack.text(items, *joiner);
        setStack(PasteStack{});
        return joined.isEmpty() ? Effect::none() : pasteText(joined);
    }
    if (items.isEmpty()) {
        setStack(PasteStack{});
        return Effect::none();
    }
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const VaviItem &item : items)
        ids.append(item.id);
    setSequence(VaviStackSequence(std::move(ids)));
    return runSequence();
}

void VaviPanelModel::editStack(const std::function<void(PasteStack &)> &change)
{
    setSequence(std::nullopt);
    PasteStack stack = m_stack;
    change(stack);
    setStack(std::move(stack));
}

void VaviPanelModel::toggleInStack(const QUuid &id)
{
    editStack([&](PasteStack &stack) { stack.toggle(id); });
}

void VaviPanelModel::addToStack(const QUuid &id)
{
    // Stacking a copy that is stacked already changes nothing, so a running sequence goes on.
    if (m_stack.ids.contains(id))
        return;
    editStack([&](PasteStack &stack) { stack.add(id); });
}

void VaviPanelModel::removeFromStack(const QUuid &id)
{
    editStack([&](PasteStack &stack) { stack.remove(id); });
}

void VaviPanelModel::moveInStack(const QUuid &id, qsizetype index)
{
    editStack([&](PasteStack &stack) { stack.move(id, index); });
}

void VaviPanelModel::clearStack()
{
    editStack([](PasteStack &stack) { stack.clear(); });
}

QList<VaviItem> VaviPanelModel::stackItems() const
{
    return m_stack.items(m_engine.allItems());
}

VaviStackMode VaviPanelModel::stackMode() const
{
    return m_engine.settings().panel.stackMode;
}

void VaviPanelModel::setStackMode(VaviStackMode mode)
{
    if (mode != VaviStackMode::onePerPaste)
        setSequence(std::nullopt);
    // Through the engine's setter, which stores, announces and saves a changed value.
    m_engine.updateSettings([mode](VaviSettings &settings) { settings.panel.stackMode = mode; });
    Q_EMIT stackModeChanged();
}

} // namespace vavi
