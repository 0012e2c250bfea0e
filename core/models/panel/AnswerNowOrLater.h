#pragma once

#include "core/models/panel/VaviPanelEffect.h"

#include <QObject>

#include <functional>

namespace vavi {

// The function a paste or copy answers through, exactly once, with what the panel does next.
using PanelAnswer = std::function<void(VaviPanelEffect)>;

// Runs `work`, which answers exactly once through the function it is given. An answer that
// comes during the call is returned; a later one goes to `late`, unless `context` is gone by
// then, and none is returned meanwhile. A copy whose picture must first be read from disk
// answers late.
VaviPanelEffect answerNowOrLater(QObject &context, std::function<void(const VaviPanelEffect &)> late,
                                 const std::function<void(PanelAnswer)> &work);

} // namespace vavi
