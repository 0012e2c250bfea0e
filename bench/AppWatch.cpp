#include "bench/AppWatch.h"

#include "bench/EngineBench.h"
#include "tests/support/SelectionAnswer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace appwatch {

namespace {

// APPWATCH_TRACE=1 prints each key typed and each drawing counted, with its time and area.
bool tracing()
{
    static const bool on = qEnvironmentVariableIntValue("APPWATCH_TRACE") == 1;
    return on;
}

// The system's monotonic clock, as perf and other tracers stamp their events.
double monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of /proc/<pid>/stat after the command name, which may hold spaces.
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProc(u"/proc/%1/stat"_s.arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
}

// `root` and every live process below it.
QList<qint64> tree(qint64 root)
{
    QMap<qint64, QList<qint64>> children;
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1)
            children[fields.at(1).toLongLong()].append(pid);
    }
    QList<qint64> found{root};
    for (qsizetype next = 0; next < found.size(); ++next)
        found.append(children.value(found.at(next)));
    return found;
}

} // namespace

double nowMs()
{
    return enginebench::nowMs();
}

ProcessSample sample(qint64 pid)
{
    ProcessSample result;
    result.at = nowMs();
    const double tick = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const QList<qint64> processes = tree(pid);
    for (const qint64 process : processes) {
        const QList<QByteArray> fields = statFields(process);
        if (fields.size() <= 14)
            continue;
        ++result.processes;
        // utime, stime, and for the tree's root also cutime and cstime: what children it has
        // already waited for spent.
        double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
        if (process == pid)
            ticks += fields.at(13).toDouble() + fields.at(14).toDouble();
        result.cpuMs += ticks * tick;
        const QString tasks = u"/proc/%1/task"_s.arg(process);
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            result.runtimeMs +=
                readProc(tasks + u'/' + task + u"/schedstat"_s).split(' ').constFirst().toDouble() / 1e6;
            for (const QByteArray &line : readProc(tasks + u'/' + task + u"/status"_s).split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                    result.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
    }
    for (const QByteArray &line : readProc(u"/proc/%1/status"_s.arg(pid)).split('\n')) {
        if (line.startsWith("VmRSS:"))
            result.residentKb = line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return result;
}

double cpuBetween(const ProcessSample &before, const ProcessSample &after)
{
    const double grew = after.runtimeMs - before.runtimeMs;
    return grew >= 0 && after.processes == before.processes ? grew : after.cpuMs - before.cpuMs;
}

void freshHome(const QString &root)
{
    QDir().mkpath(root);
    for (const char *kind : {"DATA", "CONFIG", "CACHE", "STATE"}) {
        const QString folder = root + u'/' + QString::fromLatin1(kind).toLower();
        QDir().mkpath(folder);
        const QByteArray variable = QByteArray("XDG_") + kind + "_HOME";
        qputenv(variable.constData(), QFile::encodeName(folder));
    }
    qputenv("HOME", QFile::encodeName(root));
}

std::optional<ProcessSample> idleAfterStart(qint64 pid, double startedMs, XWatch &x,
                                            const std::function<bool()> &running)
{
    constexpr double span = 300;
    constexpr double after = 1000;
    std::vector<ProcessSample> samples{sample(pid)};
    while (running() && nowMs() - startedMs < 60'000) {
        x.pump(20);
        samples.push_back(sample(pid));
        const ProcessSample &latest = samples.back();
        // A candidate span whose following second is over: the sample `after` ms before the
        // latest ends the span, the sample `span` ms before that starts it.
        const auto spanEnd = std::find_if(samples.rbegin(), samples.rend(),
                                          [&](const ProcessSample &s) { return latest.at - s.at >= after; });
        if (spanEnd == samples.rend())
            continue;
        const auto spanStart = std::find_if(spanEnd, samples.rend(),
                                            [&](const ProcessSample &s) { return spanEnd->at - s.at >= span; });
        if (spanStart == samples.rend())
            continue;
        const double grew = cpuBetween(*spanStart, *spanEnd);
        const double then = cpuBetween(*spanEnd, latest);
        if (grew < 1 + 0.02 * (spanEnd->at - spanStart->at) && then <= 1) {
            // The first such span: look no further back than needed, the loop ends here.
            return *spanStart;
        }
    }
    return std::nullopt;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(static_cast<double>(values.size()) * fraction))];
}

Keystroke typeKey(XWatch &x, qint64 pid, xcb_keysym_t keysym, double quietMs)
{
    const ProcessSample before = sample(pid);
    const double typed = nowMs();
    if (tracing())
        std::fprintf(stderr, "appwatch: key %c %.2f at %.3f\n", char(keysym), typed, monotonicMs());
    x.type({keysym});
    const std::optional<double> drawn = x.nextDrawing(2);
    if (!drawn)
        return {.firstFrameMs = 0, .settledMs = 0, .cpuMs = cpuBetween(before, sample(pid))};
    // The CPU is sampled right after each drawing, so the one after the last counts the work
    // until the list settled and not the quiet wait behind it.
    double settled = *drawn;
    ProcessSample after = sample(pid);
    const double until = nowMs() + 10'000;
    while (nowMs() < until) {
        const std::optional<double> next = x.nextDrawing(quietMs / 1000, XWatch::Drawings::besidesCaret);
        if (!next)
            break;
        settled = *next;
        after = sample(pid);
    }
    return {.firstFrameMs = *drawn - typed, .settledMs = settled - typed, .cpuMs = cpuBetween(before, after)};
}

XWatch::XWatch(QByteArray programName)
    : m_programName(programName.toLower()), m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        return;
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    xcb_discard_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1).sequence);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    // The root's structure news too: a Qt program sends its answers to pings there with that mask.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_owner = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_owner, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_protocols = atom("WM_PROTOCOLS");
    m_pingAtom = atom("_NET_WM_PING");
    xcb_flush(m_connection);
    m_ready = true;
}

XWatch::~XWatch()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection);
}

bool XWatch::type(std::initializer_list<xcb_keysym_t> keysyms)
{
    std::vector<xcb_keycode_t> codes;
    for (const xcb_keysym_t keysym : keysyms) {
        xcb_keycode_t *found = xcb_key_symbols_get_keycode(m_symbols, keysym);
        if (!found || *found == XCB_NO_SYMBOL) {
            std::free(found);
            return false;
        }
        codes.push_back(*found);
        std::free(found);
    }
    // Every window's damage is repaired before the keys go, so what they cause is reported
    // afresh even if a box was left unrepaired (a repair can cross a report in flight).
    for (const xcb_damage_damage_t damage : m_damages)
        xcb_damage_subtract(m_connection, damage, XCB_NONE, XCB_NONE);
    for (const xcb_keycode_t code : codes)
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(m_connection);
    if (tracing() && codes.size() > 1)
        std::fprintf(stderr, "appwatch: chord %.2f at %.3f\n", nowMs(), monotonicMs());
    return true;
}

std::optional<double> XWatch::pump(double ms, Drawings counted)
{
    std::optional<double> drawn;
    const double until = nowMs() + ms;
    for (;;) {
        bool repaired = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY)
                watch(reinterpret_cast<xcb_create_notify_event_t *>(event)->window);
            else if (type == XCB_SELECTION_REQUEST)
                answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
            else if (type == XCB_CLIENT_MESSAGE)
                hearPing(*reinterpret_cast<xcb_client_message_event_t *>(event));
            else if (type == m_damageEvent) {
                const auto &damage = *reinterpret_cast<xcb_damage_notify_event_t *>(event);
                // Repaired at once, so the next drawing is reported as a box of its own.
                xcb_damage_subtract(m_connection, damage.damage, XCB_NONE, XCB_NONE);
                repaired = true;
                if (counts(damage, counted)) {
                    drawn = nowMs();
                    if (tracing())
                        std::fprintf(stderr, "appwatch: drawn %.2f %dx%d+%d+%d\n", *drawn, damage.area.width,
                                     damage.area.height, damage.area.x, damage.area.y);
                }
            }
            std::free(event);
        }
        if (repaired)
            xcb_flush(m_connection);
        const double left = until - nowMs();
        if (left <= 0 || xcb_connection_has_error(m_connection))
            return drawn;
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&descriptor, 1, std::max(1, static_cast<int>(left)));
    }
}

std::optional<double> XWatch::nextDrawing(double seconds, Drawings counted)
{
    const double until = nowMs() + seconds * 1000;
    while (nowMs() < until) {
        if (const std::optional<double> drawn = pump(2, counted))
            return drawn;
    }
    return std::nullopt;
}

std::optional<double> XWatch::lastDrawingBeforeQuiet(double quietMs, double seconds)
{
    std::optional<double> last;
    const double until = nowMs() + seconds * 1000;
    while (nowMs() < until) {
        const std::optional<double> drawn = pump(quietMs);
        if (!drawn)
            break;
        last = drawn;
    }
    return last;
}

double XWatch::ownClipboard(const QByteArray &text)
{
    m_offered = text;
    m_requests.clear();
    // The moment of asking: a program told of the new owner may ask before the round trip ends.
    const double asked = nowMs();
    xcb_set_selection_owner(m_connection, m_owner, atom("CLIPBOARD"), XCB_CURRENT_TIME);
    // A round trip, so the clipboard is ours before anyone hears of it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return asked;
}

void XWatch::answer(const xcb_selection_request_event_t &request)
{
    m_requests.push_back(nowMs());
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t plain = atom("text/plain;charset=utf-8");
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.target == targets) {
        const std::vector<xcb_atom_t> list{targets, utf8, plain};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(list.size()), list.data());
    } else if (request.target == utf8 || request.target == plain) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                            static_cast<uint32_t>(m_offered.size()), m_offered.constData());
    } else {
        property = XCB_ATOM_NONE;
    }
    sendSelectionAnswer(m_connection, request, property);
}

std::vector<xcb_window_t> XWatch::windowsOf(qint64 pid)
{
    std::vector<xcb_window_t> found;
    const auto property = [this](xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t longs) {
        return xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, longs),
                                      nullptr);
    };
    xcb_get_property_reply_t *list = property(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
    if (!list)
        return found;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / static_cast<int>(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i) {
        xcb_get_property_reply_t *owner = property(windows[i], pidAtom, XCB_ATOM_CARDINAL, 1);
        if (owner && xcb_get_property_value_length(owner) == 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(owner)) == static_cast<uint32_t>(pid))
            found.push_back(windows[i]);
        std::free(owner);
    }
    std::free(list);
    return found;
}

QByteArray XWatch::titleOf(xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    QByteArray title;
    if (reply)
        title = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return title;
}

void XWatch::close(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_protocols;
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection);
}

void XWatch::ping(xcb_window_t window)
{
    // The ping's number stands in its time stamp, which the answer carries back unchanged.
    const uint32_t number = ++m_pingNumber;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_protocols;
    message.data.data32[0] = m_pingAtom;
    message.data.data32[1] = number;
    message.data.data32[2] = window;
    m_pingsSent.emplace(number, nowMs());
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(m_connection);
}

void XWatch::hearPing(const xcb_client_message_event_t &message)
{
    // The answer goes to the root window, where this client hears its structure's news.
    if (message.format != 32 || message.window != m_root || message.data.data32[0] != m_pingAtom)
        return;
    const auto sent = m_pingsSent.find(message.data.data32[1]);
    if (sent == m_pingsSent.end())
        return;
    m_pingTrips.push_back(nowMs() - sent->second);
    m_pingsSent.erase(sent);
}

xcb_atom_t XWatch::atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

void XWatch::watch(xcb_window_t window)
{
    // A box per drawing, not a rectangle per piece of it: with raw rectangles the server sends
    // an event for every box of the window's visible region a drawing touches, and for a shaped
    // window (the panel's rounded cards without a compositor) that is some fifty a frame, which
    // cost the server more time than the drawing itself and held the frame back. The watch
    // would then measure its own load, and more of it for a shaped window than a square one.
    const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
    xcb_damage_create(m_connection, damage, window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
    m_damages.push_back(damage);
    xcb_flush(m_connection);
}

bool XWatch::counts(const xcb_damage_notify_event_t &damage, Drawings counted)
{
    // A caret with room for its anti-aliasing: the peer's damages 10 by 18 pixels.
    constexpr uint16_t caretWidth = 16;
    constexpr uint16_t caretHeight = 48;
    // A damage object made or repaired reports an empty box: nothing was drawn.
    if (damage.area.width == 0 || damage.area.height == 0)
        return false;
    if (counted == Drawings::besidesCaret && damage.area.width <= caretWidth && damage.area.height <= caretHeight)
        return false;
    return isWatched(damage.drawable);
}

bool XWatch::isWatched(xcb_drawable_t window)
{
    const auto known = m_watched.find(window);
    if (known != m_watched.end())
        return known->second;
    bool watched = false;
    for (const xcb_atom_t property : {XCB_ATOM_WM_CLASS, XCB_ATOM_WM_NAME}) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_STRING, 0, 256), nullptr);
        if (!reply)
            continue;
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        watched = watched || value.toLower().contains(m_programName);
        std::free(reply);
    }
    // Programs name their windows right after making them: an unnamed window is asked again later.
    if (watched)
        m_watched[window] = true;
    return watched;
}

} // namespace appwatch
