#include "platform/x11/XTestAccessibilityTrust.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace platform {

XTestAccessibilityTrust::XTestAccessibilityTrust(QByteArray displayName) : m_displayName(std::move(displayName)) {}

XTestAccessibilityTrust::~XTestAccessibilityTrust() = default;

bool XTestAccessibilityTrust::isTrusted() const
{
    if (!m_connection || !m_connection->isOpen())
        m_connection.emplace(m_displayName);
    if (!m_connection->isOpen())
        return false;
    // The answer is cached by the connection: a server does not gain or lose extensions while it runs.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection->get(), &xcb_test_id);
    return extension && extension->present;
}

} // namespace platform
