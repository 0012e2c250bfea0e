#pragma once

#include "core/models/VaviEditCommand.h"
#include "core/models/panel/VaviPanelKey.h"
#include "kit/foundation/EnumNames.h"

#include <optional>

namespace vavi {

// Where the panel window sends one key press.
class VaviPanelKeyRoute {
public:
    enum class Case {
        panel,          // to the panel model, as a panel key
        edit,           // a standard editing action for the focused text field
        field,          // the search field handles the event as typed
        closeQuickLook, // close the preview window
        close,          // close the panel
        settings,       // close the panel and open the settings window
        swallow,        // consume the event with no effect
    };

    static VaviPanelKeyRoute panel(VaviPanelKey key) { return VaviPanelKeyRoute(Case::panel, key, std::nullopt); }
    static VaviPanelKeyRoute panel(VaviPanelKey::Case key) { return panel(VaviPanelKey(key)); }
    static VaviPanelKeyRoute edit(VaviEditCommand command)
    {
        return VaviPanelKeyRoute(Case::edit, std::nullopt, command);
    }
    static VaviPanelKeyRoute field() { return VaviPanelKeyRoute(Case::field); }
    static VaviPanelKeyRoute closeQuickLook() { return VaviPanelKeyRoute(Case::closeQuickLook); }
    static VaviPanelKeyRoute close() { return VaviPanelKeyRoute(Case::close); }
    static VaviPanelKeyRoute settings() { return VaviPanelKeyRoute(Case::settings); }
    static VaviPanelKeyRoute swallow() { return VaviPanelKeyRoute(Case::swallow); }

    Case kind() const { return m_kind; }
    // The panel key of `panel`.
    const std::optional<VaviPanelKey> &key() const { return m_key; }
    // The editing action of `edit`.
    std::optional<VaviEditCommand> command() const { return m_command; }

    friend bool operator==(const VaviPanelKeyRoute &, const VaviPanelKeyRoute &) = default;

private:
    explicit VaviPanelKeyRoute(Case kind, std::optional<VaviPanelKey> key = std::nullopt,
                               std::optional<VaviEditCommand> command = std::nullopt)
        : m_kind(kind), m_key(std::move(key)), m_command(command)
    {
    }

    Case m_kind;
    std::optional<VaviPanelKey> m_key;
    std::optional<VaviEditCommand> m_command;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelKeyRoute::Case> {
    static constexpr std::array<std::string_view, 7> names{"panel", "edit",     "field",  "closeQuickLook",
                                                           "close", "settings", "swallow"};
};
