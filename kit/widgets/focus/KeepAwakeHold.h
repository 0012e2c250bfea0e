#pragma once

#include "kit/widgets/focus/KeepAwakeMode.h"
#include "kit/widgets/focus/SleepInhibitors.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kit {

// The one place a process keeps the computer awake: at most one inhibition of the kind a mode
// names, under a name the owner chooses. The system is asked without waiting for its answer,
// which may take seconds when a service does not answer: a mode is held at once and backed by
// the system once it grants it (`isReal`); a refusal lets it go and is told by `changed`. A
// change of mode gives the old inhibition back before asking for the new one, and waits for an
// answer under way before asking again, so two are never held at once. While pretending, holds
// are only recorded and the system is asked for nothing. Destroying the hold gives back what it
// holds, and what the system grants it later. Used from its owner's thread.
class KeepAwakeHold final : public QObject {
    Q_OBJECT
public:
    using Mode = KeepAwakeMode;

    // `inhibitors` must outlive the hold.
    KeepAwakeHold(QString name, SleepInhibitors &inhibitors, QObject *parent = nullptr);
    ~KeepAwakeHold() override;

    // Holds `mode`, or nothing when absent.
    void hold(std::optional<Mode> mode);
    void release();

    const QString &name() const { return m_name; }
    std::optional<Mode> held() const { return m_held; }
    // True only while the system backs `held`.
    bool isReal() const { return m_inhibition != nullptr; }
    bool isHolding() const { return m_held.has_value(); }
    // Whether an answer of the system is awaited.
    bool isAsking() const { return m_asked.has_value(); }
    // The system refused the mode last held; nothing is held since. The next hold or release
    // clears it.
    bool isRefused() const { return m_refused; }
    bool pretends() const { return m_pretends; }
    // Holds what is held again in the new manner; whether the system agreed is told later.
    void setPretends(bool pretends);

Q_SIGNALS:
    // The system answered: `isReal` or `isRefused` may have changed.
    void changed();

private:
    void ask();
    void answered(std::unique_ptr<SleepInhibitors::Inhibition> granted);

    QString m_name;
    SleepInhibitors &m_inhibitors;
    std::optional<Mode> m_held;
    // The mode of the request under way.
    std::optional<Mode> m_asked;
    bool m_refused = false;
    bool m_pretends = false;
    std::unique_ptr<SleepInhibitors::Inhibition> m_inhibition;
};

} // namespace kit
