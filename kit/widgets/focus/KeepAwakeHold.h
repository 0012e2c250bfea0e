#pragma once

#include "kit/widgets/focus/KeepAwakeMode.h"
#include "kit/widgets/focus/SleepInhibitors.h"

#include <QString>

#include <memory>
#include <optional>

namespace kit {

// The one place a process keeps the computer awake: at most one inhibition of the kind a mode
// names, under a name the owner chooses. A change of mode gives the old inhibition back before
// asking for the new one, so two are never held at once. While pretending, holds are only
// recorded and the system is asked for nothing. Destroying the hold gives back what it holds.
// Used from its owner's thread.
class KeepAwakeHold {
public:
    using Mode = KeepAwakeMode;

    // `inhibitors` must outlive the hold.
    KeepAwakeHold(QString name, SleepInhibitors &inhibitors);

    // Holds `mode`, or nothing when absent. False only when the system refused; nothing is held
    // then.
    bool hold(std::optional<Mode> mode);
    void release();

    const QString &name() const { return m_name; }
    std::optional<Mode> held() const { return m_held; }
    // True only while the system backs `held`.
    bool isReal() const { return m_inhibition != nullptr; }
    bool isHolding() const { return m_held.has_value(); }
    bool pretends() const { return m_pretends; }
    // Holds what is held again in the new manner; whether the system agreed is not told.
    void setPretends(bool pretends);

private:
    QString m_name;
    SleepInhibitors &m_inhibitors;
    std::optional<Mode> m_held;
    bool m_pretends = false;
    std::unique_ptr<SleepInhibitors::Inhibition> m_inhibition;
};

} // namespace kit
