#pragma once

#include "kit/system/AccessibilityTrust.h"
#include "kit/foundation/EnumNames.h"

#include <optional>

namespace kit {

// The permission to type keys into other programs. On X11 there is nothing to prompt for and no
// settings page to open: the permission is there exactly when the X server offers the XTest
// extension.
struct AccessibilityAccess {
    // Remembers the last grant state seen and tells when a new one differs.
    struct GrantWatch {
        enum class Change { granted, revoked };

        bool isGranted = false;

        // Stores the state; the change when it differs from the one stored before.
        std::optional<Change> update(bool granted)
        {
            std::optional<Change> change;
            if (granted != isGranted)
                change = granted ? Change::granted : Change::revoked;
            isGranted = granted;
            return change;
        }

        friend bool operator==(const GrantWatch &, const GrantWatch &) = default;
    };
};

template <>
struct EnumNames<AccessibilityAccess::GrantWatch::Change> {
    static constexpr std::array<std::string_view, 2> names{"granted", "revoked"};
};

} // namespace kit
