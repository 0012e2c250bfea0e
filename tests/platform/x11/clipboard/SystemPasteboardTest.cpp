/*
 * Runs the system pasteboard against real X11 clients: xclip processes as owners and readers, and
 * raw XCB connections for owners that stall or answer in part. The fixture builds a new pasteboard
 * for each test and waits until it watches, so that a change count taken afterwards is a sound
 * baseline. A test then lets an owner take the clipboard, waits for the count to move, and only
 * then reads the snapshot or the types. The program's own writes are read back through a second
 * client, which needs this thread's event loop to keep turning.
 */
#include "platform/x11/clipboard/SystemPasteboard.h"

#include "core/capture/VaviDetector.h"
#include "kit/system/PasteboardPrivacy.h"
#include "platform/x11/XcbConnection.h"

#include "tests/support/CaseName.h"
#include "tests/support/SelectionAnswer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QUrl fileURL(const char *path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

// Copies made by a real other client, xclip, running in the foreground until it loses the
// clipboard or is killed.
class SystemPasteboardX11 : public testing::Test {
protected:
    // Short waits, for owners that stall; a test that reads much or waits on purpose asks for
    // longer ones.
    void SetUp() override { watchWith({.perTarget = 300ms, .perRead = 2000ms}); }

    // A pasteboard of its own with these waits, once it watches the clipboard.
    void watchWith(platform::ClipboardWatch::Timing timing)
    {
        platform::SystemPasteboard::Options options;
        options.timing = timing;
        // The old pasteboard has to go first: the assignment below builds the new one before it
        // drops the old, and without this line two would watch the clipboard at once.
        pasteboard.reset();
        pasteboard = std::make_unique<platform::SystemPasteboard>(QGuiApplication::clipboard(), options);
        // A failed assertion leaves only this function, so a test that calls it directly wraps the
        // call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pasteboard->isWatching(); }, 5000));
    }

    void TearDown() override
    {
        // The pasteboard ends before its owners are killed, so it does not start handling the
        // clipboard losing them during the teardown.
        pasteboard.reset();
        for (const auto &owner : owners) {
            // An xclip that still holds the clipboard would run on, so it is killed and then
            // waited for before its QProcess is destroyed.
            owner->kill();
            owner->waitForFinished(2000);
        }
    }

    // Offers the data under one target and keeps the process as the owner. The file is numbered by
    // the owners so far, so a second copy in a test does not overwrite the first one's data. The
    // returned pointer belongs to the fixture and stays valid when the vector grows, because the
    // vector holds unique pointers.
    QProcess *copy(const QByteArray &data, const QString &target)
    {
        // xclip reads the data from a file: a pipe would feed 100 MB only as fast as the
        // event loop turns.
        QFile file(scratch.filePath(u"copy-%1"_s.arg(owners.size())));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        auto owner = std::make_unique<QProcess>();
        owner->start(u"xclip"_s,
                     {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, target, u"-i"_s, file.fileName()});
        // This says only that the process runs, not that it has taken the clipboard yet, so
        // callers still wait for the change count before they read.
        EXPECT_TRUE(owner->waitForStarted(5000));
        owners.push_back(std::move(owner));
        return owners.back().get();
    }

    // What another client reads of the clipboard (or another selection) now; the event loop runs meanwhile, so the
    // program can answer for its own content.
    QByteArray paste(const QString &target, const QString &selection = u"clipboard"_s)
    {
        QProcess reader;
        reader.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, selection, u"-t"_s, target});
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 5000));
        // Only standard output counts as content; an error that xclip reports on standard error
        // leaves the result empty.
        return reader.readAllStandardOutput();
    }

    // Waits for the count to reach `count`, then a while longer to see it does not pass it.
    bool settlesAt(qint64 count)
    {
        // The test is for at least the count, so that an overshoot ends the wait at once and the
        // equality below rejects it. With 5 expected, a count of 6 gets past this line and then
        // returns false.
        if (!QTest::qWaitFor([&] { return pasteboard->changeCount() >= count; }, 5000))
            return false;
        QTest::qWait(300);
        return pasteboard->changeCount() == count;
    }

    // Declared before the owners, and so removed after them: the files that xclip was given
    // outlive the processes.
    QTemporaryDir scratch{QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + u"/pasteboard-XXXXXX"_s};
    std::unique_ptr<platform::SystemPasteboard> pasteboard;
    std::vector<std::unique_ptr<QProcess>> owners;
};

// The expected value is a whole snapshot, so the fields a case does not name must stay at their
// defaults. A text copy that also filled in the HTML or the image would fail.
struct CopyCase {
    const char *name;
    QByteArray data;
    QString target;
    vavi::PasteboardSnapshot expected;
};

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const CopyCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture is already a testing::Test, so the parameter comes in through the interface alone;
// TestWithParam would add a second Test base.
class SystemPasteboardCopyX11 : public SystemPasteboardX11, public testing::WithParamInterface<CopyCase> {};

TEST_P(SystemPasteboardCopyX11, EachCopyCountsOnceAndReadsAsItsSnapshot)
{
    const CopyCase &c = GetParam();
    // Tests compare with this baseline because the count need not start at zero: the pasteboard
    // may have met content left on the clipboard.
    const qint64 before = pasteboard->changeCount();
    copy(c.data, c.target);
    ASSERT_TRUE(settlesAt(before + 1));
    EXPECT_EQ(pasteboard->snapshot(), c.expected);
    EXPECT_EQ(pasteboard->types(), c.expected.types);
    EXPECT_EQ(pasteboard->access(), vavi::VaviPasteboardAccess::allowed);
}

// Encodes a small picture with Qt's writer for the format. The same bytes serve as the copied data
// and as the expected image, so the snapshot has to keep the encoded form unchanged, whatever the
// encoder produced.
QByteArray redPicture(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const QByteArray png = redPicture("PNG");
// Read through Qt's TIFF reader, from qt6-image-formats-plugins.
const QByteArray tiff = redPicture("TIFF");

// In the invalid text each of the two stray bytes becomes one U+FFFD, while HTML keeps its raw
// 0xff because it is held as bytes. The literal is split after \xfe, since the c and d that follow
// would otherwise be read as more hex digits. In the file list %20 becomes a space and the line
// ends are dropped; in the last case the first line is the address and the second its title.
INSTANTIATE_TEST_SUITE_P(
    Xclip, SystemPasteboardCopyX11,
    testing::Values(
        CopyCase{"text", "Hello from xclip", u"UTF8_STRING"_s,
                 {.types = {u"public.utf8-plain-text"_s}, .string = u"Hello from xclip"_s}},
        CopyCase{"invalidUtf8", "ab\xff\xfe" "cd", u"UTF8_STRING"_s,
                 {.types = {u"public.utf8-plain-text"_s}, .string = u"ab\uFFFD\uFFFDcd"_s}},
        CopyCase{"html", "<b>bold \xff</b>", u"text/html"_s,
                 {.types = {u"public.html"_s}, .html = QByteArray("<b>bold \xff</b>")}},
        CopyCase{"png", png, u"image/png"_s,
                 {.types = {u"public.png"_s}, .image = vavi::PasteboardSnapshot::Image{u"public.png"_s, png}}},
        CopyCase{"tiff", tiff, u"image/tiff"_s,
                 {.types = {u"public.tiff"_s}, .image = vavi::PasteboardSnapshot::Image{u"public.tiff"_s, tiff}}},
        CopyCase{"files", "file:///tmp/a%20b\r\nfile:///tmp/c\r\n", u"text/uri-list"_s,
                 {.types = {u"public.file-url"_s}, .fileURLs = {fileURL("/tmp/a b"), fileURL("/tmp/c")}}},
        CopyCase{"mozURL", "https://example.org/page\nExample page", u"text/x-moz-url"_s,
                 {.types = {u"public.url"_s}, .url = u"https://example.org/page"_s, .urlTitle = u"Example page"_s}}), testenv::caseName);

TEST_F(SystemPasteboardX11, APasswordManagerHintReadsAsPrivate)
{
    const qint64 before = pasteboard->changeCount();
    copy("secret", u"x-kde-passwordManagerHint"_s);
    ASSERT_TRUE(settlesAt(before + 1));
    EXPECT_EQ(pasteboard->types(), QStringList{u"org.nspasteboard.ConcealedType"_s});
    // The privacy check is given only the types, so the hint has to survive as a type even though
    // no text was offered with it.
    EXPECT_TRUE(kit::PasteboardPrivacy::isPrivate(pasteboard->types()));
}

TEST_F(SystemPasteboardX11, OwnWritesCountOnceAndCarryTheMarkers)
{
    const qint64 before = pasteboard->changeCount();
    const vavi::VaviPayload payload{.text = u"Written by us"_s, .html = QByteArray("<i>us</i>"), .concealed = true};
    // The write returns the count already raised. The wait after it then shows that the news of
    // the program's own ownership does not raise it a second time.
    EXPECT_EQ(pasteboard->write(payload, u"app.orlanthe.vavi"_s), before + 1);
    EXPECT_TRUE(settlesAt(before + 1)) << "the program's own write is no foreign copy";
    EXPECT_EQ(pasteboard->types(), (QStringList{u"public.utf8-plain-text"_s, u"public.html"_s, u"app.orlanthe.vavi.own"_s,
                                                u"org.nspasteboard.ConcealedType"_s, u"org.nspasteboard.source"_s}));

    // xclip prints one target on each line.
    const QList<QByteArray> targets = paste(u"TARGETS"_s).split('\n');
    for (const QByteArray target : {"UTF8_STRING", "text/html", "app.orlanthe.vavi.own", "org.nspasteboard.ConcealedType",
                                    "x-kde-passwordManagerHint", "org.nspasteboard.source"})
        EXPECT_TRUE(targets.contains(target)) << target.constData();
    EXPECT_EQ(paste(u"UTF8_STRING"_s), QByteArray("Written by us"));
    // The markers have content of their own: this one holds the identifier passed to write, and
    // the password manager hint holds the word secret.
    EXPECT_EQ(paste(u"org.nspasteboard.source"_s), QByteArray("app.orlanthe.vavi"));
    EXPECT_EQ(paste(u"x-kde-passwordManagerHint"_s), QByteArray("secret"));

    // Another program's copy after it still counts.
    copy("theirs", u"UTF8_STRING"_s);
    ASSERT_TRUE(settlesAt(before + 2));
    EXPECT_EQ(pasteboard->snapshot()->string, u"theirs"_s);
    // A foreign copy replaces the whole content, the markers of the earlier own write included.
    EXPECT_FALSE(pasteboard->types().contains(u"app.orlanthe.vavi.own"_s));

    // And a second own write counts once more.
    EXPECT_EQ(pasteboard->write({.url = u"https://example.org/"_s}, std::nullopt), before + 3);
    EXPECT_TRUE(settlesAt(before + 3));
    // An address written as a URL is also offered as a URI list, whose line end is trimmed before
    // the comparison.
    EXPECT_EQ(paste(u"text/uri-list"_s).trimmed(), QByteArray("https://example.org/"));
}

// The terminals that paste only the primary selection read there what the clipboard holds, in
// every format; another program's copy on the clipboard is not put there.
TEST_F(SystemPasteboardX11, TheOwnCopyAloneGoesToThePrimarySelection)
{
    const qint64 before = pasteboard->changeCount();
    copy("selected elsewhere", u"UTF8_STRING"_s);
    ASSERT_TRUE(settlesAt(before + 1));
    // The clipboard belongs to another program here, so the call must refuse and report false.
    EXPECT_FALSE(pasteboard->copyClipboardToSelection());

    const vavi::VaviPayload payload{.text = u"Written by us ✓"_s, .html = QByteArray("<i>us</i>"), .concealed = true};
    pasteboard->write(payload, u"app.orlanthe.vavi"_s);
    ASSERT_TRUE(pasteboard->copyClipboardToSelection());
    EXPECT_TRUE(settlesAt(before + 2)) << "the selection is no new copy";
    // Each target is read from both selections and compared. TARGETS is among them, so the lists
    // of offered formats must match too.
    for (const QByteArray target : {"TARGETS", "UTF8_STRING", "text/html", "x-kde-passwordManagerHint",
                                    "org.nspasteboard.source", "app.orlanthe.vavi.own"})
        EXPECT_EQ(paste(QString::fromLatin1(target), u"primary"_s), paste(QString::fromLatin1(target))) << target.constData();
    // Two empty reads would also be equal above, so the text is compared once with its real value;
    // the check mark makes it cover characters beyond ASCII.
    EXPECT_EQ(paste(u"UTF8_STRING"_s, u"primary"_s), u"Written by us ✓"_s.toUtf8());
}

TEST_F(SystemPasteboardX11, AnOwnerThatVanishesLeavesNothing)
{
    const qint64 before = pasteboard->changeCount();
    QProcess *owner = copy("soon gone", u"UTF8_STRING"_s);
    ASSERT_TRUE(settlesAt(before + 1));
    // Killing the process closes its X connection, which leaves the clipboard without an owner.
    // That counts as a change of its own, hence the second step, and the text read earlier must
    // not linger.
    owner->kill();
    ASSERT_TRUE(settlesAt(before + 2));
    EXPECT_EQ(pasteboard->snapshot(), std::nullopt);
    EXPECT_TRUE(pasteboard->types().isEmpty());
}

TEST_F(SystemPasteboardX11, AnOwnerThatNeverAnswersDoesNotHoldUpTheUIThread)
{
    // A client that takes the clipboard and then never reads its events.
    platform::XcbConnection silent;
    ASSERT_TRUE(silent.isOpen());
    xcb_connection_t *c = silent.get();
    const xcb_window_t window = xcb_generate_id(c);
    // A selection owner has to be a window, but it need not be seen, so a one-pixel input-only
    // window that is never mapped will do.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0,
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // xcb hands out replies that the caller must release with free. The 9 is the length of the
    // atom's name.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr), &std::free);
    ASSERT_TRUE(atom);

    int ticks = 0;
    QTimer ticker;
    // The timer fires only when this thread's event loop turns, so a blocked UI thread adds no
    // ticks.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    const qint64 before = pasteboard->changeCount();
    xcb_set_selection_owner(c, window, atom->atom, XCB_CURRENT_TIME);
    // xcb buffers requests, so without the flush the server might not hear of the new owner.
    xcb_flush(c);

    // The silent owner still counts as one change, with no snapshot to show for it.
    ASSERT_TRUE(settlesAt(before + 1));
    EXPECT_EQ(pasteboard->snapshot(), std::nullopt);
    EXPECT_GT(ticks, 10) << "the event loop ran while the owner kept silent";
}

// A client that owns the clipboard and answers only what the test lets it answer.
class ScriptedOwner {
public:
    ScriptedOwner()
    {
        m_c = m_connection.get();
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root,
                          0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
    }

    bool isOpen() const { return m_connection.isOpen(); }

    // Waits for the server's reply. The 0 lets the server create an atom that does not exist yet,
    // and XCB_NONE comes back only when there is no reply.
    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    void takeClipboard()
    {
        xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // The next request for the clipboard, waiting at most five seconds.
    std::optional<xcb_selection_request_event_t> nextRequest()
    {
        for (int i = 0; i < 500; ++i) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                // The top bit marks an event sent by another client and is masked off, leaving the
                // plain event type. The event is returned by value, so freeing the original on the
                // way out does no harm.
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                    return *reinterpret_cast<const xcb_selection_request_event_t *>(event);
            }
            QThread::msleep(10);
        }
        return std::nullopt;
    }

    // The data goes into the requestor's property before the answer is sent, because the requestor
    // reads the property once it is told. The count is in units of the format, not bytes: two
    // 32-bit atoms are passed as 2.
    void answer(const xcb_selection_request_event_t &request, xcb_atom_t type, uint8_t format, const void *data,
                uint32_t count)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, format, count, data);
        sendSelectionAnswer(m_c, request, request.property);
    }

private:
    platform::XcbConnection m_connection;
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
};

TEST_F(SystemPasteboardX11, ContentThatChangesDuringAReadIsReadAgain)
{
    // Long waits, so that only the change can end the read of the first owner.
    ASSERT_NO_FATAL_FAILURE(watchWith({.perTarget = 10s, .perRead = 20s}));

    ScriptedOwner first;
    ASSERT_TRUE(first.isOpen());
    const qint64 before = pasteboard->changeCount();
    first.takeClipboard();
    const auto targets = first.nextRequest();
    ASSERT_TRUE(targets);
    const xcb_atom_t offered[] = {first.atom("TARGETS"), first.atom("UTF8_STRING")};
    first.answer(*targets, XCB_ATOM_ATOM, 32, offered, 2);
    // This request stays unanswered on purpose, which leaves the pasteboard in the middle of a
    // read when the next copy arrives.
    ASSERT_TRUE(first.nextRequest()) << "the text is asked for, and never given";

    copy("the later copy", u"UTF8_STRING"_s);
    // The wait here gives up after five seconds, before the ten allowed for a target, so the count
    // cannot arrive through a timeout of the first owner. The broken-off read adds nothing, so two
    // owners make one change.
    ASSERT_TRUE(settlesAt(before + 1)) << "one change for the content that was read whole";
    EXPECT_EQ(pasteboard->snapshot()->string, u"the later copy"_s);
}

TEST_F(SystemPasteboardX11, AHundredMegabyteTextIsCutJustPastTheLongestKept)
{
    // A megabyte through the selection's increments: the fixture's short deadline is for
    // owners that stall, and a busy machine can take longer than it over a megabyte.
    ASSERT_NO_FATAL_FAILURE(watchWith({.perTarget = 10s, .perRead = 20s}));

    const qint64 before = pasteboard->changeCount();
    copy(QByteArray(100 * 1024 * 1024, 'x'), u"UTF8_STRING"_s);
    // Waits up to 20 seconds, as long as the whole read may take; the five seconds of settlesAt
    // would be too short for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasteboard->changeCount() > before; }, 20000));
    const auto snapshot = pasteboard->snapshot();
    ASSERT_TRUE(snapshot && snapshot->string);
    // One character more than the limit is kept, which lets a text that is too long be told from
    // one of exactly the greatest length. The data is ASCII, so bytes and characters count the
    // same.
    EXPECT_EQ(snapshot->string->size(), vavi::VaviDetector::maxTextLength + 1);
}

} // namespace
