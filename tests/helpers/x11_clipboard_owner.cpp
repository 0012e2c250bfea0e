// Another program owning the X11 clipboard in the ways a hostile desktop can. Options:
//   --text TEXT           the text offered as UTF8_STRING and text/plain;charset=utf-8 (default "owned")
//   --answer MS|never     answers each request MS milliseconds after taking it up, one request
//                         at a time, so a second asker waits behind the first; "never" reads the
//                         requests and answers none (default 0)
//   --transient           also offers org.nspasteboard.TransientType, which asks that the copy be kept nowhere
//   --flood RATE          takes the clipboard again RATE times a second, each time offering
//                         "TEXT N" with N counting from 1, answering at once meanwhile
//   --seconds S           how long the flood lasts (default 3); the last copy stays offered after it
// Prints "ready 0x<window>" once it owns the clipboard and, after a flood, "done N" with the
// number of the last copy. Runs until it loses the clipboard or is killed.
#include "tests/support/SelectionAnswer.h"

#include <xcb/xcb.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using OwnerClock = std::chrono::steady_clock;

xcb_atom_t ownerAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

struct Offer {
    xcb_atom_t targets;
    xcb_atom_t utf8;
    xcb_atom_t plain;
    xcb_atom_t marker;
    bool transient;
    std::string text;
};

// Writes what `request` asks for to its property and tells the asker; a target not offered is
// refused, as owners do, with no property.
void answerRequest(xcb_connection_t *c, const xcb_selection_request_event_t &request, const Offer &offer)
{
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.target == offer.targets) {
        std::vector<xcb_atom_t> list{offer.targets, offer.utf8, offer.plain};
        if (offer.transient)
            list.push_back(offer.marker);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(list.size()), list.data());
    } else if (request.target == offer.utf8 || request.target == offer.plain) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                            std::uint32_t(offer.text.size()), offer.text.data());
    } else if (offer.transient && request.target == offer.marker) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8, 0, "");
    } else {
        property = XCB_ATOM_NONE;
    }
    sendSelectionAnswer(c, request, property);
}

void takeClipboard(xcb_connection_t *c, xcb_window_t window, xcb_atom_t clipboard)
{
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    // A round trip, so the clipboard is ours before anyone hears of it from us.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string text = "owned";
    std::string answer = "0";
    bool transient = false;
    int rate = 0;
    double seconds = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--transient") {
            transient = true;
            continue;
        }
        if (i + 1 >= argc)
            return 1;
        const std::string value = argv[++i];
        if (option == "--text")
            text = value;
        else if (option == "--answer")
            answer = value;
        else if (option == "--flood")
            rate = std::stoi(value);
        else if (option == "--seconds")
            seconds = std::stod(value);
        else
            return 1;
    }
    const bool answers = answer != "never";
    const auto delay = std::chrono::milliseconds(answers ? std::stoi(answer) : 0);

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = ownerAtom(c, "CLIPBOARD");
    Offer offer{ownerAtom(c, "TARGETS"), ownerAtom(c, "UTF8_STRING"), ownerAtom(c, "text/plain;charset=utf-8"),
                ownerAtom(c, "org.nspasteboard.TransientType"), transient, rate > 0 ? text + " 1" : text};
    takeClipboard(c, window, clipboard);
    std::printf("ready 0x%x\n", window);

    if (rate > 0) {
        const auto step = std::chrono::microseconds(1000000 / rate);
        const auto end = OwnerClock::now() + std::chrono::duration_cast<OwnerClock::duration>(std::chrono::duration<double>(seconds));
        int copy = 1;
        for (auto next = OwnerClock::now() + step; next < end; next += step) {
            while (OwnerClock::now() < next) {
                while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
                    if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                        answerRequest(c, *reinterpret_cast<xcb_selection_request_event_t *>(event), offer);
                    std::free(event);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            offer.text = text + " " + std::to_string(++copy);
            takeClipboard(c, window, clipboard);
        }
        std::printf("done %d\n", copy);
    }

    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        }
        if (type == XCB_SELECTION_REQUEST && answers) {
            std::this_thread::sleep_for(delay);
            answerRequest(c, *reinterpret_cast<xcb_selection_request_event_t *>(event), offer);
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
