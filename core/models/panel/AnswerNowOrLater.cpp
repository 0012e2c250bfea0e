/*
 * Bridges an answer given through a callback to a plain return value, sending it to `late` when it
 * comes after the return.
 */
#include "core/models/panel/AnswerNowOrLater.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace vavi {

VaviPanelEffect answerNowOrLater(QObject &context, std::function<void(const VaviPanelEffect &)> late,
                                 const std::function<void(PanelAnswer)> &work)
{
    struct Call {
        bool returned = false;
        std::optional<VaviPanelEffect> answer;
    };
    // Shared with the answer function, which may outlive this stack frame.
    auto call = std::make_shared<Call>();
    work([call, guard = QPointer<QObject>(&context), late = std::move(late)](VaviPanelEffect effect) {
        if (!call->returned) {
            call->answer = std::move(effect);
            return;
        }
        if (guard)
            late(effect);
    });
    // From here on an answer goes to `late`.
    call->returned = true;
    return call->answer.value_or(VaviPanelEffect::none());
}

} // namespace vavi
