#pragma once

#include <QString>

#include <concepts>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kit {

// What one view's call did to the work a demand drives.
enum class DemandChange {
    none,    // nothing the work sees: the same want again, another view of a yes-or-no demand,
             // or a key let go that was not held
    started, // the first view came: the work starts
    changed, // the views want something else now: the work goes on with the new wants
    stopped, // the last view left: the work stops, after the area's own delay where it has one
};

// The one shape of a view's demand on a piece of work (a monitor's reads, a poller's looks, a
// watch). Each view holds a key, made once for its life ("view." and an upper-case UUID), and
// says what it wants (the parts of a reading, a set of folders) or, with nothing, that it wants
// nothing now. The work runs while any key is held; the owner acts on the change each call
// reports and reads the wants it serves from `wants`. `Demand<>` only says yes or no.
template <typename Want = std::monostate>
class Demand {
public:
    DemandChange set(const QString &key, std::optional<Want> want)
    {
        if (!want) {
            if (m_wants.erase(key) == 0)
                return DemandChange::none;
            if (m_wants.empty())
                return DemandChange::stopped;
            return yesOrNo ? DemandChange::none : DemandChange::changed;
        }
        const bool wasActive = active();
        const auto [at, inserted] = m_wants.try_emplace(key, *want);
        if (!inserted) {
            if (at->second == *want)
                return DemandChange::none;
            at->second = std::move(*want);
            return DemandChange::changed;
        }
        if (!wasActive)
            return DemandChange::started;
        return yesOrNo ? DemandChange::none : DemandChange::changed;
    }

    // A yes-or-no demand's spelling: held while `wanted`.
    DemandChange set(const QString &key, bool wanted)
        requires std::same_as<Want, std::monostate>
    {
        return set(key, wanted ? std::optional<Want>(Want{}) : std::nullopt);
    }

    bool active() const { return !m_wants.empty(); }
    bool holds(const QString &key) const { return m_wants.contains(key); }
    const std::map<QString, Want> &wants() const { return m_wants; }

private:
    static constexpr bool yesOrNo = std::is_same_v<Want, std::monostate>;

    std::map<QString, Want> m_wants;
};

} // namespace kit
