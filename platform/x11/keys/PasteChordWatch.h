#pragma once

#include "core/models/VaviModifierTap.h"
#include "platform/x11/keys/RawInputConnection.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

// Hears Ctrl+V go down in any application through XInput 2 raw key events, on a connection of
// its own, for as long as it lives: the keys are selected when it is made and released when it
// is destroyed. Raw events carry no modifier state, so the modifier keys going down and up are
// followed; Ctrl with Shift or Alt still counts (the target may paste with them), Super does not.
// The V key is the key in V's place on a PC keyboard or the key that types "v" unshifted, so
// both a Russian and a Dvorak layout paste. Nothing about any other key is kept or told.
// Main thread only; without a server or XInput 2 nothing is ever told.
class PasteChordWatch final : public QObject {
    Q_OBJECT
public:
    // `pasted` runs on a later turn of the event loop, so it may destroy this watch.
    explicit PasteChordWatch(std::function<void()> pasted, const QByteArray &displayName = {},
                             QObject *parent = nullptr);
    ~PasteChordWatch() override;

    // Whether the server was asked for raw keys.
    bool isWatching() const { return m_watching; }
    // Asks the server which raw events this watch has selected now: a check for the tests.
    bool serverSendsRawKeys() const;

private:
    void rawKey(std::uint32_t keycode, bool down);
    bool isVKey(std::uint32_t keycode) const;

    std::function<void()> m_pasted;
    RawInputConnection m_input;
    bool m_watching = false;
    // The modifier keys down now, by keycode.
    std::map<std::uint32_t, vavi::VaviModifierTap::Held> m_held;
};

} // namespace platform
