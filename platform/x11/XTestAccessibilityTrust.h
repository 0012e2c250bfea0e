#pragma once

#include "kit/system/AccessibilityTrust.h"
#include "platform/x11/XcbConnection.h"

#include <QByteArray>

#include <optional>

namespace platform {

// On X11 any client may type keys through the XTest extension, so the program counts as trusted
// exactly when the X server offers XTest. Without an X server it is not trusted.
class XTestAccessibilityTrust final : public kit::AccessibilityTrust {
public:
    // An empty display name means $DISPLAY.
    explicit XTestAccessibilityTrust(QByteArray displayName = {});
    ~XTestAccessibilityTrust() override;

    bool isTrusted() const override;

private:
    QByteArray m_displayName;
    // Opened on first use and again after the server went away.
    mutable std::optional<XcbConnection> m_connection;
};

} // namespace platform
