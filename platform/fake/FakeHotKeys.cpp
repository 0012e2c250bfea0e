#include "platform/fake/FakeHotKeys.h"

#include <algorithm>

namespace platform {

FakeHotKeys::FakeHotKeys() : m_grabs(std::make_shared<Grabs>()) {}

FakeHotKeys::~FakeHotKeys() = default;

std::expected<HotKeys::Grab, qint32> FakeHotKeys::grab(const vavi::VaviShortcut &chord, Handler onPress)
{
    if (const auto refusal = m_refusals.constFind(chord); refusal != m_refusals.cend())
        return std::unexpected(*refusal);
    // Like the window system, a chord is held by one grab at a time.
    if (grabbed().contains(chord))
        return std::unexpected(badAccess);
    const int id = m_grabs->nextId++;
    m_grabs->byId.emplace(id, Held{chord, std::move(onPress)});
    return Grab([weak = std::weak_ptr(m_grabs), id] {
        if (const auto grabs = weak.lock())
            grabs->byId.erase(id);
    });
}

bool FakeHotKeys::press(const vavi::VaviShortcut &chord) const
{
    const auto found = std::ranges::find(m_grabs->byId, chord, [](const auto &entry) { return entry.second.chord; });
    if (found == m_grabs->byId.end())
        return false;
    // A copy: the handler may end its own grab.
    const Handler onPress = found->second.onPress;
    if (onPress)
        onPress();
    return true;
}

QList<vavi::VaviShortcut> FakeHotKeys::grabbed() const
{
    QList<vavi::VaviShortcut> chords;
    for (const auto &entry : m_grabs->byId)
        chords.append(entry.second.chord);
    return chords;
}

} // namespace platform
