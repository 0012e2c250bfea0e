#pragma once

#include "kit/foundation/EnumNames.h"

#include <QUuid>

#include <optional>

namespace vavi {

// A key the panel's state machine answers. The panel model names it `VaviPanelModel::Key`;
// it is declared apart from the model so that the key router builds without it.
class VaviPanelKey {
public:
    enum class Case {
        commandNumber, // ⌘1 … ⌘9
        commandClick,  // a ⌘-click on a row, made by the panel window
        up,
        down,
        returnKey, // Return or Enter
        shiftReturn,
        escape,
        commandP,
        commandDelete,
        commandC,
        commandK,
        shiftUp,
        shiftDown,
        commandReturn,
        commandO,
        commandY,
        space,
        commandS,
        tab,
        shiftTab,
        deleteOnEmpty,
    };

    // A key without a payload. The two cases that carry one are made by their own makers;
    // made here they carry none, and a caller treats them as no key.
    constexpr explicit VaviPanelKey(Case kind) : m_kind(kind) {}

    // ⌘ and a digit 1 to 9; nothing for any other number.
    static std::optional<VaviPanelKey> commandNumber(int number)
    {
        if (number < 1 || number > 9)
            return std::nullopt;
        VaviPanelKey key(Case::commandNumber);
        key.m_number = number;
        return key;
    }

    // A ⌘-click on the row of the copy with this id.
    static VaviPanelKey commandClick(const QUuid &itemID)
    {
        VaviPanelKey key(Case::commandClick);
        key.m_itemID = itemID;
        return key;
    }

    constexpr Case kind() const { return m_kind; }
    // The digit of `commandNumber`.
    constexpr std::optional<int> number() const { return m_number; }
    // The clicked copy of `commandClick`.
    const std::optional<QUuid> &itemID() const { return m_itemID; }

    friend bool operator==(const VaviPanelKey &, const VaviPanelKey &) = default;

private:
    Case m_kind;
    std::optional<int> m_number;
    std::optional<QUuid> m_itemID;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelKey::Case> {
    static constexpr std::array<std::string_view, 21> names{
        "commandNumber", "commandClick", "up",       "down",     "returnKey", "shiftReturn", "escape",
        "commandP",      "commandDelete", "commandC", "commandK", "shiftUp",   "shiftDown",   "commandReturn",
        "commandO",      "commandY",     "space",    "commandS", "tab",       "shiftTab",    "deleteOnEmpty"};
};
