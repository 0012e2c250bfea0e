// The panel's pastes and copies of one copy or of a made text.
#include "core/capture/engine/PasteService.h"
#include "core/models/panel/VaviPanelModel.h"

#include "core/capture/engine/VaviEngine.h"

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

QString cantCopy()
{
    return u"That copy can’t be copied"_s;
}

} // namespace

VaviPanelModel::Effect VaviPanelModel::answerNowOrLater(const std::function<void(PanelAnswer)> &work)
{
    return vavi::answerNowOrLater(*this, [this](const Effect &effect) { Q_EMIT lateEffect(effect); }, work);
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
        return answerNowOrLater([&](PanelAnswer answer) {
            m_engine.pasting().copy(item, chosen, this,
                          [this, answer = std::move(answer)](bool wrote) { answer(copiedOnly(wrote)); });
        });
    }
    return answerNowOrLater([&](PanelAnswer answer) {
        m_engine.pasting().paste(item, form, m_target, this, [this, answer = std::move(answer)](PasteOutcome outcome) {
            answer(wentOut(outcome, m_engine.settings().closesAfterPasting ? Effect::close()
                                                                            : Effect::pasted(PasteOutcome::pasted)));
        });
    });
}

VaviPanelModel::Effect VaviPanelModel::copy(const VaviItem &item)
{
    return answerNowOrLater([&](PanelAnswer answer) {
        m_engine.pasting().copy(item, VaviPayload::Form::asCopied, this, [this, answer = std::move(answer)](bool wrote) {
            if (!wrote) {
                say(cantCopy(), NoticeFade::stays);
                answer(Effect::none());
                return;
            }
            // The engine moved the copy to the top; the selection follows it there.
            m_search->refresh(KeepSelection::yes);
            say(u"Copied"_s, NoticeFade::fades);
            answer(Effect::copied());
        });
    });
}

VaviPanelModel::Effect VaviPanelModel::pasteText(const QString &text)
{
    const VaviSettings settings = m_engine.settings();
    if (settings.panel.returnCopiesOnly) {
        return answerNowOrLater([&](PanelAnswer answer) {
            m_engine.pasting().pasteText(text, std::nullopt, this, [this, answer = std::move(answer)](PasteOutcome outcome) {
                answer(copiedOnly(outcome != PasteOutcome::failed));
            });
        });
    }
    return answerNowOrLater([&](PanelAnswer answer) {
        // A made text that reached its target closes the panel whatever the setting says.
        m_engine.pasting().pasteText(text, m_target, this, [this, answer = std::move(answer)](PasteOutcome outcome) {
            answer(wentOut(outcome, Effect::close()));
        });
    });
}

} // namespace vavi
