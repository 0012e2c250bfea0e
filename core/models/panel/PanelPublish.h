#pragma once

#include <QObject>

#include <utility>

namespace vavi {

// Stores `value` in `field` and announces it through `changed` of `owner`, also when it equals
// the value it replaced: the panel's views and window count on hearing every write. True when
// the value differs, so the caller goes on to do what follows from a change only then.
template <typename Owner, typename Value>
bool publish(Owner &owner, Value &field, Value value, void (Owner::*changed)())
{
    const bool differs = !(field == value);
    field = std::move(value);
    Q_EMIT(owner.*changed)();
    return differs;
}

} // namespace vavi
