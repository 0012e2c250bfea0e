#pragma once

#include "platform/HotKeys.h"

#include <QHash>
#include <QList>

#include <map>
#include <memory>

namespace platform {

// Grabs kept in memory: a test presses a chord, or makes the system refuse one.
class FakeHotKeys final : public HotKeys {
public:
    FakeHotKeys();
    ~FakeHotKeys() override;

    [[nodiscard]] std::expected<Grab, qint32> grab(const vavi::VaviShortcut &chord, Handler onPress) override;

    // The next grabs of `chord` fail with `status`, as when another program holds it.
    void refuse(const vavi::VaviShortcut &chord, qint32 status) { m_refusals.insert(chord, status); }
    // Runs the handler of the grab holding `chord`; false when none holds it.
    bool press(const vavi::VaviShortcut &chord) const;
    // The chords held now, oldest grab first.
    QList<vavi::VaviShortcut> grabbed() const;

private:
    struct Held {
        vavi::VaviShortcut chord;
        Handler onPress;
    };
    struct Grabs {
        int nextId = 0;
        std::map<int, Held> byId;
    };

    std::shared_ptr<Grabs> m_grabs;
    QHash<vavi::VaviShortcut, qint32> m_refusals;
};

} // namespace platform
