#pragma once

#include <QObject>

#include <utility>

namespace vavi {

// Publishes a value of `owner` only when it differs, telling observers before and after: the
// owner's `willChange` first, then the value changes, then its own change signal follows.
template <typename Owner, typename Value>
void assignPublished(Owner &owner, Value &field, Value value, void (Owner::*changed)())
{
    if (field == value)
        return;
    Q_EMIT owner.willChange();
    field = std::move(value);
    Q_EMIT(owner.*changed)();
}

} // namespace vavi
