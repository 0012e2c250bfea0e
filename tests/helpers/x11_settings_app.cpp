// A stand-in for the desktop's settings application in the X11 tests: maps one window per
// "--window WIDTHxHEIGHT+X+Y[:dock]" option, each naming the desktop id given with "--id" and
// this process, and prints "ready 0x<first window>" once all are mapped. A ":dock" window says it
// is a dock. It then waits until it is ended.
#include <xcb/xcb.h>

#include "tests/helpers/XcbHelperProperties.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One window to create, filled from a single --window value; the width and height go into the size
// hints as well as into the create request.
struct WindowPlan {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool dock = false;
};

} // namespace

int main(int argc, char **argv)
{
    // Line buffering matters because the process goes on waiting after its one line: on a pipe,
    // full buffering would hold "ready" back from the reader.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string id;
    std::vector<WindowPlan> plans;
    for (int i = 1; i + 1 < argc; i += 2) {
        // Options are read in pairs, so a last option without a value is ignored, as is a pair
        // with an unknown name.
        if (std::strcmp(argv[i], "--id") == 0) {
            id = argv[i + 1];
        } else if (std::strcmp(argv[i], "--window") == 0) {
            WindowPlan plan;
            char kind[8] = {};
            // The suffix is optional: "800x600+10+20" gives 4 conversions and leaves kind empty,
            // "800x600+10+20:dock" gives 5. Fewer than 4 means the geometry is incomplete. The
            // width limit of 7 leaves room for the terminating NUL in kind.
            const int read = std::sscanf(argv[i + 1], "%dx%d+%d+%d:%7s", &plan.width, &plan.height, &plan.x, &plan.y, kind);
            if (read < 4)
                return 2;
            plan.dock = std::strcmp(kind, "dock") == 0;
            plans.push_back(plan);
        }
    }
    if (plans.empty())
        return 2;

    // xcb_connect reports the screen the display name asks for, and the iterator has to be stepped
    // to it, since it begins at screen 0.
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t *screen = screens.data;

    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const xcb_atom_t appID = atom(c, "_GTK_APPLICATION_ID");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t windowType = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normalType = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    const xcb_atom_t dockType = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    // Zero-filled and passed one byte short, so the name ends in a NUL even if it is cut. A
    // process id only identifies a process together with its host, which is why each window
    // carries both.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::uint32_t pid = std::uint32_t(getpid());

    std::vector<xcb_window_t> windows;
    for (const WindowPlan &plan : plans) {
        const xcb_window_t window = xcb_generate_id(c);
        // The values must stand in the order of their mask bits, back pixel before event mask.
        // Structure notification is what brings the map events counted below.
        const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(plan.x), std::int16_t(plan.y),
                          std::uint16_t(plan.width), std::uint16_t(plan.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        setText(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
        setText(c, window, appID, utf8, id);
        setText(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Settings");
        // WM_CLASS holds two NUL-terminated strings, instance then class. sizeof counts both NULs,
        // 18 bytes in all, where a string length would stop after the first 8.
        const char windowClass[] = "settings\0Settings";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof windowClass, windowClass);
        const xcb_atom_t type = plan.dock ? dockType : normalType;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, windowType, XCB_ATOM_ATOM, 32, 1, &type);
        // Where the window manager should put it: the position asked for, not one of its own.
        std::uint32_t hints[18] = {};
        // The flags add up to 15 and say which of the following fields count; the other fields
        // stay zero with their flags unset.
        hints[0] = 1 | 2 | 4 | 8; // user and program position and size
        hints[1] = std::uint32_t(plan.x);
        hints[2] = std::uint32_t(plan.y);
        hints[3] = std::uint32_t(plan.width);
        hints[4] = std::uint32_t(plan.height);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            hints);
        // Mapping comes after the properties, so a window manager that takes the window on finds
        // its type, owner and position already set.
        xcb_map_window(c, window);
        windows.push_back(window);
    }
    // Requests wait in xcb's output buffer; without the flush the loop below could wait for map
    // events of windows the server has not heard of.
    xcb_flush(c);

    std::size_t mapped = 0;
    bool announced = false;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            ++mapped;
        std::free(event);
        // Announces once, even if a window is mapped again later. There is a first window to name
        // because an empty plan list has already ended the program. The loop itself ends when the
        // connection breaks.
        if (!announced && mapped >= windows.size()) {
            announced = true;
            std::printf("ready 0x%x\n", windows.front());
        }
    }
    xcb_disconnect(c);
    return 0;
}
