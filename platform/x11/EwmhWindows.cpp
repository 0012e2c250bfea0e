/*
 * Reads the window manager's properties through xcb and sends one message back, the request to
 * activate a window. The public calls begin with open(), which returns the live State or builds a
 * new one, so the root window, atoms and host name are fetched once per connection. Property reads
 * run in three steps: askProperty() queues a request, propertyReply() waits for its answer, and
 * property() copies that into a Qt value for propertyValues32() or windowFacts(). A failed request
 * becomes an absent value on this path, so a window that vanishes midway does not spoil the rest
 * of a list.
 */
#include "platform/x11/EwmhWindows.h"

#include "platform/x11/X11WindowProperties.h"

#include <xcb/xcb.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Properties read here are short; a client that stores more gets its first bytes read.
constexpr std::uint32_t stringLongs = 256; // 1 KB
// The protocol counts property lengths in 4-byte units, so one 32-bit window or atom takes one
// unit.
constexpr std::uint32_t listLongs = 4096;  // 4,096 windows or atoms
// A window tree deeper than this is not a real one.
constexpr int deepestTree = 64;

// Indexes both atomNames and State::atoms. atomCount must stay last, since it sizes the two
// arrays.
enum Atom : std::size_t {
    netActiveWindow,
    netClientListStacking,
    netWmPid,
    netWmWindowType,
    netWmWindowTypeNormal,
    netWmWindowTypeDesktop,
    netWmState,
    netWmStateHidden,
    netWmStateSkipTaskbar,
    gtkApplicationId,
    kdeNetWmDesktopFile,
    utf8String,
    atomCount,
};

// Must keep the order of the enumerators above. A missing name would leave a null pointer for
// strlen() in start().
constexpr std::array<const char *, atomCount> atomNames{
    "_NET_ACTIVE_WINDOW",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_GTK_APPLICATION_ID",
    "_KDE_NET_WM_DESKTOP_FILE",
    "UTF8_STRING",
};

// xcb allocates replies with malloc(), so the default delete of unique_ptr would be the wrong way
// to release them.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Waits for a reply; a request that failed (the window went away, say) gives none.
Reply<xcb_get_property_reply_t> propertyReply(xcb_connection_t *connection, xcb_get_property_cookie_t cookie)
{
    // The error is handed over to the caller; freeing it needs no test, as free() accepts null.
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

xcb_get_property_cookie_t askProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                      std::uint32_t longs)
{
    // The first 0 keeps the property in place after reading. Any type is accepted here, and the
    // reply's type travels on in X11Property for the reader to judge.
    return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
}

// The property a reply holds; none for a request that failed.
std::optional<X11Property> property(const xcb_get_property_reply_t *reply)
{
    if (!reply)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply);
    // The bytes are copied because the reply is freed soon after. A window without the property
    // still gets a reply, with type None and no bytes, so a filled optional does not prove that
    // the property exists.
    return X11Property{reply->type, reply->format,
                       QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), std::max(length, 0))};
}

QByteArray hostName()
{
    // The last byte is held back from gethostname(), so the name stays terminated even when it is
    // cut short.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return QByteArray(name.data());
}

} // namespace

// What is valid for one connection only. Atoms and the root window belong to the server that gave
// them, so open() replaces the whole State and never reuses parts of it.
struct EwmhWindows::State {
    XcbConnection connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, atomCount> atoms{};
    QByteArray host = hostName();

    explicit State(const QByteArray &displayName) : connection(displayName) {}

    xcb_connection_t *get() const { return connection.get(); }
    xcb_atom_t atom(Atom which) const { return atoms[which]; }

    // Must return true before root or atoms are used; open() drops a State for which it fails.
    bool start()
    {
        if (!connection.isOpen())
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(get()));
        // Steps to the screen the display name selects. With screenNumber() 1 and two screens, one
        // step leaves rem at 1 and the second screen is taken; with a single screen rem falls to 0
        // and start() fails.
        for (int i = 0; i < connection.screenNumber() && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem <= 0)
            return false;
        root = screens.data->root;
        std::array<xcb_intern_atom_cookie_t, atomCount> cookies{};
        // The 0 asks the server to create a name it does not know yet, so this also succeeds when
        // no window manager runs. All requests are queued before the first wait.
        for (std::size_t i = 0; i < atomCount; ++i)
            cookies[i] = xcb_intern_atom(get(), 0, std::uint16_t(std::strlen(atomNames[i])), atomNames[i]);
        bool complete = true;
        for (std::size_t i = 0; i < atomCount; ++i) {
            xcb_generic_error_t *error = nullptr;
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(get(), cookies[i], &error));
            std::free(error);
            // The loop goes on after a failure so that each cookie's reply is still collected.
            complete = complete && reply;
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return complete;
    }
};

EwmhWindows::EwmhWindows(QByteArray displayName) : m_displayName(std::move(displayName)) {}

// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares it.
EwmhWindows::~EwmhWindows() = default;

EwmhWindows::State *EwmhWindows::open()
{
    if (m_state && m_state->connection.isOpen()) {
        // Nothing here asks for events; what arrives is errors of requests already judged.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_state->get()))
            std::free(event);
        return m_state.get();
    }
    // Built aside and stored only once start() has succeeded, so m_state never holds a
    // half-prepared State. After a failure it is null and the next call tries again.
    auto state = std::make_unique<State>(m_displayName);
    if (!state->start()) {
        m_state.reset();
        return nullptr;
    }
    m_state = std::move(state);
    return m_state.get();
}

// The pointer is only lent: this object closes the connection, and a later call that reopens it
// makes the old pointer invalid.
xcb_connection_t *EwmhWindows::connection()
{
    State *state = open();
    return state ? state->get() : nullptr;
}

std::optional<std::uint32_t> EwmhWindows::activeWindow()
{
    State *state = open();
    if (!state)
        return std::nullopt;
    // The property holds a single window, so one unit is enough.
    const auto reply = propertyReply(state->get(), askProperty(state->get(), state->root, state->atom(netActiveWindow), 1));
    const QList<std::uint32_t> windows = propertyValues32(property(reply.get()), XCB_ATOM_WINDOW);
    if (windows.isEmpty() || windows.front() == XCB_WINDOW_NONE)
        return std::nullopt;
    return windows.front();
}

QList<std::uint32_t> EwmhWindows::stackingBottomUp()
{
    State *state = open();
    if (!state)
        return {};
    const auto reply =
        propertyReply(state->get(), askProperty(state->get(), state->root, state->atom(netClientListStacking), listLongs));
    return propertyValues32(property(reply.get()), XCB_ATOM_WINDOW);
}

QList<X11WindowFacts> EwmhWindows::facts(const QList<std::uint32_t> &windows)
{
    QList<X11WindowFacts> out;
    State *state = open();
    if (!state)
        return out;
    xcb_connection_t *c = state->get();
    // All requests go out before the first reply is awaited: one round trip for the whole list.
    struct Asked {
        xcb_get_property_cookie_t pid, machine, windowClass, gtkID, kdeFile, type, wmState;
    };
    // asked[i] belongs to windows[i]; the reply loop below relies on the equal order.
    QList<Asked> asked;
    asked.reserve(windows.size());
    for (const std::uint32_t window : windows) {
        // Seven requests for each window, so 20 windows queue 140 before anything is awaited.
        asked.append({askProperty(c, window, state->atom(netWmPid), 2),
                      askProperty(c, window, XCB_ATOM_WM_CLIENT_MACHINE, stringLongs),
                      askProperty(c, window, XCB_ATOM_WM_CLASS, stringLongs),
                      askProperty(c, window, state->atom(gtkApplicationId), stringLongs),
                      askProperty(c, window, state->atom(kdeNetWmDesktopFile), stringLongs),
                      askProperty(c, window, state->atom(netWmWindowType), listLongs),
                      askProperty(c, window, state->atom(netWmState), listLongs)});
    }
    const X11WindowAtoms atoms{.utf8String = state->atom(utf8String),
                               .typeNormal = state->atom(netWmWindowTypeNormal),
                               .typeDesktop = state->atom(netWmWindowTypeDesktop),
                               .stateHidden = state->atom(netWmStateHidden),
                               .stateSkipTaskbar = state->atom(netWmStateSkipTaskbar)};
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Each reply lives only until the end of this declaration, which is enough because
        // property() copies the bytes. A window that has gone still gets an entry, built from
        // absent properties.
        const X11WindowProperties properties{.pid = property(propertyReply(c, asked[i].pid).get()),
                                             .machine = property(propertyReply(c, asked[i].machine).get()),
                                             .windowClass = property(propertyReply(c, asked[i].windowClass).get()),
                                             .gtkID = property(propertyReply(c, asked[i].gtkID).get()),
                                             .kdeFile = property(propertyReply(c, asked[i].kdeFile).get()),
                                             .type = property(propertyReply(c, asked[i].type).get()),
                                             .state = property(propertyReply(c, asked[i].wmState).get())};
        X11WindowFacts facts = windowFacts(windows[i], properties, atoms, state->host);
        out.append(std::move(facts));
    }
    return out;
}

// Toolkits often put the focus on a child window, so this climbs from the focused window through
// its parents. With the focus on C inside B inside A, asking about A takes two tree queries. Each
// needs its own round trip, as the next window is known only from the answer.
bool EwmhWindows::focusIsWithin(std::uint32_t window)
{
    State *state = open();
    if (!state || window == XCB_WINDOW_NONE)
        return false;
    xcb_connection_t *c = state->get();
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), &error));
    std::free(error);
    if (!focus)
        return false;
    xcb_window_t current = focus->focus;
    // None and PointerRoot name no window: the keys would go wherever the pointer is.
    for (int depth = 0; depth < deepestTree && current != XCB_WINDOW_NONE && current != XCB_INPUT_FOCUS_POINTER_ROOT;
         ++depth) {
        if (current == window)
            return true;
        // Tested after the comparison, so asking about the root itself can still give true.
        if (current == state->root)
            return false;
        error = nullptr;
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, current), &error));
        std::free(error);
        if (!tree)
            return false;
        current = tree->parent;
    }
    return false;
}

bool EwmhWindows::requestActivation(std::uint32_t window)
{
    State *state = open();
    if (!state || window == XCB_WINDOW_NONE)
        return false;
    const std::uint32_t active = activeWindow().value_or(XCB_WINDOW_NONE);
    // Zeroed first, so the data words not set below go out as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state->atom(netActiveWindow);
    message.data.data32[0] = 2; // source indication: a pager, acting for the user
    message.data.data32[1] = XCB_CURRENT_TIME;
    // The window active until now, or 0 when there is none, for the window manager to weigh the
    // request.
    message.data.data32[2] = active;
    // EWMH requests go to the root window with these two masks, which is how the window manager
    // receives them.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        state->get(), 0, state->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, reinterpret_cast<const char *>(&message));
    // Waits until the server has handled the request. A dead connection also yields no error,
    // hence the isOpen() test. True means that the message was sent, not that the window manager
    // acted on it.
    xcb_generic_error_t *error = xcb_request_check(state->get(), cookie);
    const bool sent = error == nullptr && state->connection.isOpen();
    std::free(error);
    return sent;
}

} // namespace platform
