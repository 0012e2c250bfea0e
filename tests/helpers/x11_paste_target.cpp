// A stand-in for another application in the X11 tests: maps one window and reports what reaches
// it. Options:
//   --class INSTANCE,CLASS   WM_CLASS (default "pastetarget,PasteTarget"); "raw:TEXT" writes TEXT
//                            as it stands, without NULs
//   --pid N|none|bad|pair    _NET_WM_PID (default: this process); "bad" writes it as a STRING,
//                            "pair" as two numbers
//   --machine NAME           WM_CLIENT_MACHINE (default: none)
//   --type normal|desktop|dock|none   _NET_WM_WINDOW_TYPE (default normal)
//   --state hidden,skip_taskbar       initial _NET_WM_STATE
//   --gtk-id ID              _GTK_APPLICATION_ID
// Prints "ready 0x<window>" once mapped, "key <keysym> <state> <keycode>" for each key press (the first two in
// hex, then the keycode in decimal), and, for Ctrl+V (Shift may be held too), "paste <text>" with the CLIPBOARD
// text it converts; for Shift+Insert, as the old X terminals do, "paste <text>" with the PRIMARY text.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "tests/helpers/XcbHelperProperties.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string windowClass = "pastetarget,PasteTarget", pid = std::to_string(getpid()), machine, type = "normal",
                states, gtkID;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--class")
            windowClass = value;
        else if (option == "--pid")
            pid = value;
        else if (option == "--machine")
            machine = value;
        else if (option == "--type")
            type = value;
        else if (option == "--state")
            states = value;
        else if (option == "--gtk-id")
            gtkID = value;
    }

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                                             XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    if (windowClass.rfind("raw:", 0) == 0) {
        setText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClass.substr(4));
    } else {
        std::string value = windowClass;
        const auto comma = value.find(',');
        if (comma != std::string::npos)
            value[comma] = '\0';
        value.push_back('\0');
        setText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, value);
    }
    if (pid == "bad") {
        setText(c, window, atom(c, "_NET_WM_PID"), XCB_ATOM_STRING, std::to_string(getpid()));
    } else if (pid == "pair") {
        const std::uint32_t pair[] = {std::uint32_t(getpid()), std::uint32_t(getpid())};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 2, pair);
    } else if (pid != "none") {
        const std::uint32_t value = std::uint32_t(std::stoul(pid));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &value);
    }
    if (!machine.empty())
        setText(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, machine);
    if (!gtkID.empty())
        setText(c, window, atom(c, "_GTK_APPLICATION_ID"), utf8, gtkID);
    if (type != "none") {
        const std::string name = "_NET_WM_WINDOW_TYPE_" + std::string(type == "desktop" ? "DESKTOP" : type == "dock" ? "DOCK" : "NORMAL");
        const xcb_atom_t value = atom(c, name.c_str());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &value);
    }
    std::vector<xcb_atom_t> stateAtoms;
    if (states.find("hidden") != std::string::npos)
        stateAtoms.push_back(atom(c, "_NET_WM_STATE_HIDDEN"));
    if (states.find("skip_taskbar") != std::string::npos)
        stateAtoms.push_back(atom(c, "_NET_WM_STATE_SKIP_TASKBAR"));
    if (!stateAtoms.empty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            std::uint32_t(stateAtoms.size()), stateAtoms.data());
    const std::string title = "paste target";
    setText(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);

    xcb_map_window(c, window);
    xcb_flush(c);
    // "ready" waits for the window to be mapped, which under a window manager is when the manager
    // has taken it on. A test that ends this helper sooner leaves the manager with news of a window
    // that has gone, and the X server gives the next helper the same window id: a manager that then
    // heard of both confused them and never mapped the second.
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped)
            break;
    }
    std::printf("ready 0x%x\n", window);

    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    constexpr xcb_keysym_t insertKey = 0xff63;
    const xcb_atom_t received = atom(c, "PELLMAR_PASTE_TARGET");
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
            const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, press->detail, 0);
            std::printf("key %x %x %u\n", keysym, press->state, press->detail);
            if ((keysym == 'v' || press->detail == 55) && (press->state & XCB_MOD_MASK_CONTROL))
                xcb_convert_selection(c, window, clipboard, utf8, received, press->time);
            else if (keysym == insertKey && (press->state & XCB_MOD_MASK_SHIFT))
                xcb_convert_selection(c, window, XCB_ATOM_PRIMARY, utf8, received, press->time);
            xcb_flush(c);
            break;
        }
        case XCB_SELECTION_NOTIFY: {
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            std::string text;
            if (notify->property != XCB_ATOM_NONE) {
                xcb_get_property_reply_t *reply =
                    xcb_get_property_reply(c, xcb_get_property(c, 1, window, received, XCB_GET_PROPERTY_TYPE_ANY, 0, 65536), nullptr);
                if (reply)
                    text.assign(static_cast<const char *>(xcb_get_property_value(reply)), std::size_t(xcb_get_property_value_length(reply)));
                std::free(reply);
            }
            std::printf("paste %s\n", text.c_str());
            break;
        }
        case XCB_MAPPING_NOTIFY:
            xcb_refresh_keyboard_mapping(symbols, reinterpret_cast<xcb_mapping_notify_event_t *>(event));
            break;
        default:
            break;
        }
        std::free(event);
    }
    xcb_key_symbols_free(symbols);
    xcb_disconnect(c);
    return 0;
}
