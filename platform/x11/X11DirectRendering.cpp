/*
 * Tells whether an X server offers at least one of three extensions, by asking for each by name
 * and combining the answers.
 */
#include "platform/x11/X11DirectRendering.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

bool X11DirectRendering::offered(xcb_connection_t *connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return false;
    // All asked at once: one round trip for the three answers.
    constexpr std::array names{"DRI3", "DRI2", "NV-GLX"};
    std::array<xcb_query_extension_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    bool found = false;
    for (const xcb_query_extension_cookie_t cookie : cookies) {
        const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
        // Each reply is fetched even after a hit, so none stays queued on the connection. A failed
        // request gives null and counts as not offered.
        found = found || (reply && reply->present);
    }
    return found;
}

} // namespace platform
