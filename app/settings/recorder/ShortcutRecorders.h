#pragma once

#include "app/settings/recorder/ShortcutRecording.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace app {

// What every shortcut recorder of the settings window shares: the shell's two hooks, which
// release the global shortcuts while a recorder waits for keys and apply them again afterwards,
// and the rule that one recorder records at a time. Starting a recorder ends the one that was
// recording, whose end hook then runs once, before the new start hook. Main thread only.
class ShortcutRecorders final : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> onRecordingStart;
        std::function<void()> onRecordingEnd;
    };

    using QObject::QObject;

    // Hooks left unset do nothing; they are set once, at launch, before any recorder exists.
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    ShortcutRecording *active() const { return m_active.data(); }

    // Called by a recording as it starts and as it stops.
    void began(ShortcutRecording &recording);
    void ended(ShortcutRecording &recording);

private:
    Hooks m_hooks;
    QPointer<ShortcutRecording> m_active;
};

} // namespace app
