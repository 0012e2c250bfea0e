/*
 * Maps each container action to a symbol name and to a progress text.
 */
#include "kit/widgets/dev/EngineContainerAction.h"

using namespace Qt::StringLiterals;

namespace kit {

QString engineContainerActionSymbol(EngineContainerAction action)
{
    switch (action) {
    case EngineContainerAction::start:
        return u"play.fill"_s;
    case EngineContainerAction::stop:
        return u"stop.fill"_s;
    case EngineContainerAction::restart:
        return u"arrow.clockwise"_s;
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so a
    // compiler can warn when a new action is not handled.
    return {};
}

QString engineContainerActionProgress(EngineContainerAction action)
{
    switch (action) {
    case EngineContainerAction::start:
        return u"Starting…"_s;
    case EngineContainerAction::stop:
        return u"Stopping…"_s;
    case EngineContainerAction::restart:
        return u"Restarting…"_s;
    }
    return {};
}

} // namespace kit
