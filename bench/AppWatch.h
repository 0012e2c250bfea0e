#pragma once

#include <QByteArray>
#include <QString>
#include <QList>

#include <QStringView>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

// Watching a running program from outside, as a person at the desktop meets it: the CPU and
// memory of its process tree from /proc, its drawings through the X DAMAGE extension, keys typed
// through XTest, and the requests it sends to the owner of the clipboard. Shared by the
// benchmark of the real application and the side-by-side harness of bench/peer.
namespace appwatch {

// The keys both measurers type: the panel chord (Super+Ctrl+V), Escape, and the letters typed
// into the search field one by one.
inline constexpr xcb_keysym_t superLeft = 0xffeb;
inline constexpr xcb_keysym_t controlLeft = 0xffe3;
inline constexpr xcb_keysym_t altLeft = 0xffe9;
inline constexpr xcb_keysym_t letterV = 0x0076;
inline constexpr xcb_keysym_t escape = 0xff1b;
// The words typed into the search field, one a show, letter by letter. Each is a word of the
// corpus, so that every key's search finds copies to list, and each show types another, so
// that no program can answer a show's keys from what it found for the last one.
inline constexpr std::array<QStringView, 4> typedWords{u"history", u"clipboard", u"library", u"paste"};

// Milliseconds on the program's one monotonic clock (enginebench::nowMs).
double nowMs();

// A fresh HOME and XDG tree below `root` for the next start of a watched program: this
// process's environment points there, and the program inherits it.
void freshHome(const QString &root);

// One look at a process and every process below it.
struct ProcessSample {
    double at = 0;        // nowMs()
    double cpuMs = 0;     // utime + stime of the tree (and of its children already waited for),
                          // in clock ticks' resolution
    double runtimeMs = 0; // the live threads' runtimes of the tree, to the nanosecond
    qint64 switches = 0;  // the context switches of those threads
    qint64 residentKb = 0; // VmRSS of the process itself, not of the tree
    int processes = 0;    // how many processes the tree holds
};

ProcessSample sample(qint64 pid);

// The CPU spent between two samples: the threads' runtimes to the nanosecond, or the clock ticks
// when a thread or process ended meanwhile.
double cpuBetween(const ProcessSample &before, const ProcessSample &after);

class XWatch;

// A quiet start until idle, by the one rule of every harness here: the first 300 ms span in which
// the tree's CPU grew by less than 1 ms + 2 % of the span, not followed by more than 1 ms in the
// next second. The sample that starts that span, or none when the program stopped `running` or
// did not go idle within a minute of `startedMs`. X events are read meanwhile.
std::optional<ProcessSample> idleAfterStart(qint64 pid, double startedMs, XWatch &x,
                                            const std::function<bool()> &running);

// The value below which `fraction` of `values` lie (nearest rank); 0 for none.
double percentile(std::vector<double> values, double fraction);

// A program may filter its list a moment after a key rather than at once: the peer does so a
// quarter of a second after the last key, long after its search field has echoed the letter. A
// key's list has settled once the program has drawn nothing for this long but the blinking of
// its text cursor.
inline constexpr double keySettleQuietMs = 1000;

// What one key typed into the watched program cost, as its user sees it: the first drawing after
// the key (the letter's echo), the last one, other than the text cursor's blinking, before
// `quietMs` without any (the list has settled), and the CPU its process tree spent until then.
// The first drawing is awaited for up to 2 s; without any, both times are 0.
struct Keystroke {
    double firstFrameMs = 0;
    double settledMs = 0;
    double cpuMs = 0;
};
Keystroke typeKey(XWatch &x, qint64 pid, xcb_keysym_t keysym, double quietMs);

// The bench's own X client: XTest keys, the watched program's drawings through DAMAGE, and a
// clipboard it can own to see who reads a new copy. With APPWATCH_TRACE=1 in its environment it
// prints each key typed and each drawing it counts to stderr, on the system's monotonic clock
// (the clock perf stamps its samples with), to line a profile up with what was seen.
class XWatch {
public:
    // Drawings count when the window's WM_CLASS or WM_NAME contains `programName` (any case).
    explicit XWatch(QByteArray programName);
    ~XWatch();
    XWatch(const XWatch &) = delete;
    XWatch &operator=(const XWatch &) = delete;

    bool ready() const { return m_ready; }

    // Which drawings count: all, or all but the blinking of a text cursor, which a program
    // keeps drawing twice a second while nothing else changes. A blink damages a caret-sized
    // rectangle; a drawing of anything more damages a larger one too.
    enum class Drawings { all, besidesCaret };

    // Presses the keys in order and releases them in reverse; false when one has no key code.
    bool type(std::initializer_list<xcb_keysym_t> keysyms);

    // Reads events for up to `ms`; returns the time of the last drawing into a watched window
    // seen meanwhile, if any. Clipboard requests are answered meanwhile.
    std::optional<double> pump(double ms, Drawings counted = Drawings::all);
    // Waits up to `seconds` for the next drawing; its time, if one came.
    std::optional<double> nextDrawing(double seconds, Drawings counted = Drawings::all);
    // Waits until nothing has been drawn for `quietMs` (at most `seconds`); the time of the last
    // drawing, if any.
    std::optional<double> lastDrawingBeforeQuiet(double quietMs, double seconds);

    // Takes the clipboard with `text` offered as UTF-8 text, as another program's copy; the
    // requests for it are answered from then on and their times kept. Returns the moment it
    // asked for the clipboard.
    double ownClipboard(const QByteArray &text);
    // The moments of the requests for the clipboard since it was last taken.
    const std::vector<double> &clipboardRequests() const { return m_requests; }

    // The top-level windows the window manager lists whose _NET_WM_PID is `pid`.
    std::vector<xcb_window_t> windowsOf(qint64 pid);
    // The window's title (WM_NAME).
    QByteArray titleOf(xcb_window_t window);
    // Asks the window's program to close it, as the window manager's close button does.
    void close(xcb_window_t window);
    // Asks whether the window's program is responding, as a window manager does (_NET_WM_PING):
    // a Qt program answers from its UI thread, so the answer's round trip is how long that
    // thread left a new event waiting. Answers are read while pumping.
    void ping(xcb_window_t window);
    // The round trips of the pings answered so far, in ms, and how many are still unanswered.
    const std::vector<double> &pingTrips() const { return m_pingTrips; }
    std::size_t pingsUnanswered() const { return m_pingsSent.size(); }

private:
    void watch(xcb_window_t window);
    bool isWatched(xcb_drawable_t window);
    bool counts(const xcb_damage_notify_event_t &damage, Drawings counted);
    void answer(const xcb_selection_request_event_t &request);
    void hearPing(const xcb_client_message_event_t &message);
    xcb_atom_t atom(const char *name);

    QByteArray m_programName;
    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
    xcb_key_symbols_t *m_symbols = nullptr;
    uint8_t m_damageEvent = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_pingAtom = XCB_ATOM_NONE;
    std::map<xcb_drawable_t, bool> m_watched;
    // The damage objects made for every window created since the watch began.
    std::vector<xcb_damage_damage_t> m_damages;
    QByteArray m_offered;
    std::vector<double> m_requests;
    // The pings sent and not yet answered, by their number, with when they were sent.
    std::map<uint32_t, double> m_pingsSent;
    uint32_t m_pingNumber = 0;
    std::vector<double> m_pingTrips;
    bool m_ready = false;
};

} // namespace appwatch
