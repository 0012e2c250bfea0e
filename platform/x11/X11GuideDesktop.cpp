/*
 * Answers two questions about the desktop by asking the X server: which application is in front,
 * and which managed windows stand where. The first goes to m_front and is repacked; the second
 * takes the stacking list from m_windows, then the facts of those windows, then their geometry
 * over the same connection. Geometry requests are sent as a batch before their replies are read,
 * so the wait does not grow by a round trip per window.
 */
#include "platform/x11/X11GuideDesktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct FreeGuideReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using GuideReply = std::unique_ptr<T, FreeGuideReply>;

} // namespace

X11GuideDesktop::X11GuideDesktop(X11FrontApps::Entries entries, QByteArray displayName)
    : m_front(std::move(entries), displayName)
    , m_windows(displayName)
{
}

std::optional<kit::GuideDesktop::FrontApp> X11GuideDesktop::frontApp()
{
    const std::optional<vavi::VaviTargetApp> app = m_front.frontmost();
    if (!app)
        return std::nullopt;
    return FrontApp{.desktopId = app->bundleID.value_or(QString()), .pid = app->pid};
}

QList<kit::GuideDesktop::Window> X11GuideDesktop::windows()
{
    QList<Window> out;
    const QList<std::uint32_t> stacking = m_windows.stackingBottomUp();
    xcb_connection_t *c = m_windows.connection();
    if (stacking.isEmpty() || !c)
        return out;
    const QList<X11WindowFacts> facts = m_windows.facts(stacking);
    // Two round trips for the whole list: the sizes (which name each window's root), then the
    // places on that root.
    QList<xcb_get_geometry_cookie_t> sizeCookies;
    for (const X11WindowFacts &window : facts)
        sizeCookies.append(xcb_get_geometry(c, window.window));
    std::vector<GuideReply<xcb_get_geometry_reply_t>> sizes;
    QList<xcb_translate_coordinates_cookie_t> placeCookies;
    // The index i ties facts, sizeCookies, sizes and placeCookies together, so a window whose size
    // failed still gets an entry in each: a null size and a blank cookie, which the next loop
    // skips without waiting on it.
    for (qsizetype i = 0; i < facts.size(); ++i) {
        xcb_generic_error_t *error = nullptr;
        sizes.emplace_back(xcb_get_geometry_reply(c, sizeCookies[i], &error));
        std::free(error);
        // The window's own corner (0, 0) is translated to the root because the x and y in a
        // geometry reply are relative to the parent, often a window manager's frame.
        placeCookies.append(sizes.back() ? xcb_translate_coordinates(c, facts[i].window, sizes.back()->root, 0, 0)
                                         : xcb_translate_coordinates_cookie_t{});
    }
    for (qsizetype i = 0; i < facts.size(); ++i) {
        // A window that went away between the list and the question is left out.
        if (!sizes[std::size_t(i)])
            continue;
        xcb_generic_error_t *error = nullptr;
        GuideReply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(c, placeCookies[i], &error));
        std::free(error);
        if (!place)
            continue;
        const X11WindowFacts &window = facts[i];
        out.append(Window{.pid = window.pid,
                          .type = window.type == X11WindowFacts::Type::normal ? Window::Type::normal
                                                                              : Window::Type::other,
                          .hidden = window.hidden,
                          .frame = QRectF(place->dst_x, place->dst_y, sizes[std::size_t(i)]->width, sizes[std::size_t(i)]->height)});
    }
    // The list was gathered bottom up, and callers expect topmost first: A, B, C becomes C, B, A.
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace platform
