#pragma once

#include "kit/concurrency/ReadableWatch.h"
#include "platform/HotKeys.h"
#include "platform/x11/XcbConnection.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct _XCBKeySymbols;

namespace platform {

// Global hot keys as passive key grabs on the root window, on a connection of their own read
// on the main thread. A chord is grabbed on every key that carries its keysym, with and
// without Caps Lock and Num Lock, since the server matches modifiers exactly and a lit lock
// would otherwise let the chord through to the focused window. A keyboard mapping change
// grabs every chord again on the keys that now carry it.
class XcbHotKeys final : public QObject, public HotKeys {
    Q_OBJECT
public:
    // An empty display name means $DISPLAY.
    explicit XcbHotKeys(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~XcbHotKeys() override;

    [[nodiscard]] std::expected<Grab, qint32> grab(const vavi::VaviShortcut &chord, Handler onPress) override;

    bool isConnected() const { return m_connection.isOpen(); }

private:
    struct KeyGrab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    struct Chord {
        quint32 keySym = 0;
        std::uint16_t modifiers = 0;
        Handler onPress;
        std::vector<KeyGrab> grabs;
        // Auto-repeat reaches a grab as release and press with one time stamp: a press is new
        // only when the key was up, or was released at another time.
        bool isDown = false;
        std::optional<std::uint32_t> releasedAt;
    };
    struct FreeKeySymbols {
        void operator()(_XCBKeySymbols *symbols) const;
    };

    // 0, or the error that refused one of the grabs; nothing stays grabbed after an error.
    qint32 grabKeys(Chord &chord);
    void ungrabKeys(Chord &chord);
    void release(int id);
    void readEvents();
    void keyPressed(std::uint8_t keycode, std::uint16_t state, std::uint32_t time);
    void keyReleased(std::uint8_t keycode, std::uint32_t time);
    void readKeyboardMapping();

    XcbConnection m_connection;
    std::uint32_t m_root = 0;
    std::unique_ptr<_XCBKeySymbols, FreeKeySymbols> m_symbols;
    std::uint16_t m_numLock = 0;
    std::unique_ptr<kit::ReadableWatch> m_watch;
    int m_nextId = 0;
    std::map<int, Chord> m_chords;
};

} // namespace platform
