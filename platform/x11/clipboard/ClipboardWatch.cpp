#include "platform/x11/clipboard/ClipboardWatch.h"

#include "platform/x11/clipboard/ClipboardSnapshotReader.h"
#include "platform/x11/XcbConnection.h"

#include <QHash>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeDeleter>;

// How often a read starts again when the content changed while it was read.
constexpr int readAttempts = 3;

} // namespace

// The thread's side: its connection, its window, the atoms it knows and what it has noticed.
struct ClipboardWatch::Session {
    XcbConnection connection;
    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    uint8_t xfixesEvent = 0;
    int stopFd = -1;
    bool stopped = false;
    // Set by every owner notice: the content changed since the flag was last cleared.
    bool changed = false;
    xcb_window_t latestOwner = XCB_NONE;
    // The bounds of the read under way: every answer within `perTarget`, all before `readEnd`.
    std::chrono::milliseconds perTarget{0};
    Clock::time_point readEnd;
    QHash<QByteArray, xcb_atom_t> atoms;
    QHash<xcb_atom_t, QByteArray> names;

    explicit Session(const QByteArray &display) : connection(display), c(connection.get()) {}

    bool broken() const { return xcb_connection_has_error(c) != 0; }

    xcb_atom_t atom(const QByteArray &name)
    {
        if (const auto found = atoms.constFind(name); found != atoms.cend())
            return *found;
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        if (value != XCB_NONE) {
            atoms.insert(name, value);
            names.insert(value, name);
        }
        return value;
    }

    // The names of atoms, asked all at once.
    QList<QByteArray> namesOf(const QList<xcb_atom_t> &list)
    {
        QList<xcb_get_atom_name_cookie_t> cookies;
        for (const xcb_atom_t a : list)
            cookies.append(xcb_get_atom_name(c, a));
        QList<QByteArray> result;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const ReplyPtr<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, cookies[i], nullptr));
            if (!reply)
                continue;
            const QByteArray name(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
            atoms.insert(name, list[i]);
            names.insert(list[i], name);
            result.append(name);
        }
        return result;
    }

    // A fresh window for answers. A read given up leaves its owner writing to the old window,
    // which is gone, so a late answer can never be taken for the answer to a later question.
    void newWindow()
    {
        if (window != XCB_NONE)
            xcb_destroy_window(c, window);
        window = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    bool open()
    {
        if (!connection.isOpen())
            return false;
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return false;
        xfixesEvent = xfixes->first_event;
        const ReplyPtr<xcb_xfixes_query_version_reply_t> version(
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        if (!version)
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        clipboard = atom("CLIPBOARD");
        targets = atom("TARGETS");
        incr = atom("INCR");
        property = atom("PELLMAR_CLIPBOARD_READ");
        // Owner notices come through the root window, which outlives every answer window.
        xcb_xfixes_select_selection_input(c, root, clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        newWindow();
        return !broken();
    }

    bool isOwnerNotice(const xcb_generic_event_t *event) const
    {
        return (event->response_type & 0x7f) == xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY;
    }

    // Waits for the first event `wanted` takes, until the deadline. Owner notices that arrive
    // meanwhile are noted; with `untilNotice` the first of them ends the wait. Gives nothing at
    // the deadline, on a notice, on a stop and on a broken connection.
    template <typename Wanted>
    Event waitFor(std::optional<Clock::time_point> deadline, Wanted wanted, bool untilNotice = false)
    {
        while (!stopped) {
            xcb_flush(c);
            while (xcb_generic_event_t *raw = xcb_poll_for_event(c)) {
                Event event(raw);
                if (isOwnerNotice(event.get())) {
                    const auto *notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(raw);
                    latestOwner = notice->owner;
                    changed = true;
                    if (untilNotice)
                        return {};
                } else if (wanted(event.get())) {
                    return event;
                }
            }
            if (broken())
                return {};
            int timeout = -1;
            if (deadline) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
                if (left.count() <= 0)
                    return {};
                timeout = static_cast<int>(std::min<qint64>(left.count(), std::numeric_limits<int>::max()));
            }
            pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
                return {};
            if (fds[1].revents != 0)
                stopped = true;
        }
        return {};
    }

    Clock::time_point nextDeadline() const { return std::min(readEnd, Clock::now() + perTarget); }

    // One target's data, at most `maxBytes` of it.
    std::optional<ClipboardSnapshotReader::Fetched> fetch(xcb_atom_t target, qsizetype maxBytes)
    {
        xcb_convert_selection(c, window, clipboard, target, property, XCB_CURRENT_TIME);
        const xcb_window_t requestor = window;
        // A new owner makes the answer worthless: the wait ends with its notice.
        const Event answer = waitFor(
            nextDeadline(),
            [&](const xcb_generic_event_t *event) {
                if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                    return false;
                const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
                return notify->requestor == requestor && notify->target == target;
            },
            true);
        if (!answer) {
            newWindow();
            return std::nullopt;
        }
        if (reinterpret_cast<const xcb_selection_notify_event_t *>(answer.get())->property == XCB_NONE)
            return std::nullopt;

        const ReplyPtr<xcb_get_property_reply_t> head(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
        if (!head)
            return std::nullopt;
        if (head->type == incr)
            return incremental(maxBytes);

        const qsizetype size = head->bytes_after;
        const qsizetype wanted = std::min(size, maxBytes);
        const ReplyPtr<xcb_get_property_reply_t> body(xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             static_cast<uint32_t>((wanted + 3) / 4)),
            nullptr));
        xcb_delete_property(c, window, property);
        if (!body)
            return std::nullopt;
        const qsizetype length = std::min<qsizetype>(xcb_get_property_value_length(body.get()), wanted);
        return ClipboardSnapshotReader::Fetched{
            QByteArray(static_cast<const char *>(xcb_get_property_value(body.get())), length), size <= maxBytes};
    }

    // A large target comes in pieces: each is taken by deleting the property, and an empty
    // piece ends it. Each piece must come within the time for one answer. Past the cap the
    // transfer is given up and the window replaced.
    std::optional<ClipboardSnapshotReader::Fetched> incremental(qsizetype maxBytes)
    {
        xcb_delete_property(c, window, property);
        QByteArray bytes;
        for (;;) {
            const xcb_window_t requestor = window;
            const Event piece = waitFor(
                nextDeadline(),
                [&](const xcb_generic_event_t *event) {
                    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                        return false;
                    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                    return notify->window == requestor && notify->atom == property
                        && notify->state == XCB_PROPERTY_NEW_VALUE;
                },
                true);
            if (!piece) {
                newWindow();
                return std::nullopt;
            }
            const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                c,
                xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                 std::numeric_limits<uint32_t>::max() / 4),
                nullptr));
            if (!reply) {
                newWindow();
                return std::nullopt;
            }
            const qsizetype length = xcb_get_property_value_length(reply.get());
            if (length == 0)
                return ClipboardSnapshotReader::Fetched{bytes, true};
            const qsizetype room = maxBytes - bytes.size();
            bytes.append(static_cast<const char *>(xcb_get_property_value(reply.get())), std::min(length, room));
            if (length > room) {
                newWindow();
                return ClipboardSnapshotReader::Fetched{bytes, false};
            }
        }
    }

    QList<QByteArray> targetNames()
    {
        const auto fetched = fetch(targets, 64 * 1024);
        if (!fetched)
            return {};
        QList<xcb_atom_t> list;
        for (qsizetype at = 0; at + 4 <= fetched->bytes.size(); at += 4) {
            xcb_atom_t value;
            std::memcpy(&value, fetched->bytes.constData() + at, sizeof value);
            if (value != XCB_NONE && !list.contains(value))
                list.append(value);
        }
        QList<QByteArray> result;
        QList<xcb_atom_t> unknown;
        for (const xcb_atom_t value : std::as_const(list)) {
            if (!names.contains(value))
                unknown.append(value);
        }
        namesOf(unknown);
        for (const xcb_atom_t value : std::as_const(list)) {
            if (const auto found = names.constFind(value); found != names.cend())
                result.append(*found);
        }
        return result;
    }

    std::optional<vavi::PasteboardSnapshot> read(const Timing &timing, qsizetype maxImageBytes)
    {
        perTarget = timing.perTarget;
        readEnd = Clock::now() + timing.perRead;
        const QList<QByteArray> offered = targetNames();
        return ClipboardSnapshotReader::read(
            offered,
            [&](const QByteArray &target, qsizetype maxBytes) -> std::optional<ClipboardSnapshotReader::Fetched> {
                // Once the content changed, the rest of this read is skipped: it is read again.
                if (stopped || changed || Clock::now() >= readEnd)
                    return std::nullopt;
                const xcb_atom_t value = atom(target);
                if (value == XCB_NONE)
                    return std::nullopt;
                return fetch(value, maxBytes);
            },
            maxImageBytes);
    }

    xcb_window_t currentOwner()
    {
        const ReplyPtr<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
        return reply ? reply->owner : XCB_NONE;
    }
};

ClipboardWatch::ClipboardWatch(QByteArray displayName, Timing timing, qsizetype maxImageBytes, Deliver deliver)
    : m_displayName(std::move(displayName)), m_timing(timing), m_maxImageBytes(maxImageBytes),
      m_deliver(std::move(deliver))
{
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_thread = std::thread([this] { run(); });
}

ClipboardWatch::~ClipboardWatch()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    for (const int fd : m_stopPipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ClipboardWatch::run()
{
    Session session(m_displayName);
    session.stopFd = m_stopPipe[0];
    if (!session.open())
        return;

    const auto readAndDeliver = [&](Moment moment) {
        Reading reading{moment, 0, std::nullopt};
        for (int attempt = 0; attempt < readAttempts; ++attempt) {
            session.changed = false;
            reading.owner = session.latestOwner;
            if (reading.owner != XCB_NONE && reading.owner == m_ownWindow.load())
                return; // the program's own write, counted when it was made
            reading.content = reading.owner == XCB_NONE ? std::nullopt : session.read(m_timing, m_maxImageBytes);
            if (session.stopped || !session.changed)
                break;
        }
        if (!session.stopped)
            m_deliver(std::move(reading));
    };

    session.latestOwner = session.currentOwner();
    readAndDeliver(Moment::start);
    while (!session.stopped && !session.broken()) {
        if (!session.changed)
            session.waitFor(std::nullopt, [](const xcb_generic_event_t *) { return false; }, true);
        if (session.changed && !session.stopped)
            readAndDeliver(Moment::change);
    }
}

} // namespace platform
