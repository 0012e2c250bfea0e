#include "tests/app/shell/SessionApplication.h"
#include "tests/support/CaseName.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace sessiontest;

// The application itself on a desktop whose other programs misbehave with the clipboard: an
// owner that never answers, one that answers slowly, one that copies a hundred times a second.
// Its UI thread keeps answering throughout and the copies it can read are kept.
namespace {

// The longest the UI thread may take to answer while another program holds the clipboard. A
// frozen UI thread waits on the owner for seconds (Qt's own clipboard wait is five); this leaves
// room for a busy machine and the sanitizers without letting any such wait through.
constexpr qint64 longestAnswerMs = 500;

// Asks the application a question its UI thread answers, one after another, until `enough`;
// the longest wait for an answer in milliseconds, or -1 when one never came.
qint64 longestAnswerUntil(const std::function<bool()> &enough)
{
    qint64 longest = 0;
    QElapsedTimer asked;
    while (!enough()) {
        asked.start();
        if (reopens(20000) < 0)
            return -1;
        longest = std::max(longest, asked.elapsed());
        QTest::qWait(10);
    }
    return longest;
}

// The resident memory of a process in kilobytes; 0 when it cannot be read.
qint64 residentKilobytes(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression line(u"^VmRSS:\\s+(\\d+) kB$"_s, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

class HostileClipboardSession : public ApplicationTest {
protected:
    // Starts the application behind another application and opens the panel once and closes it:
    // from then on the panel's text fields live, and they used to ask every new clipboard owner
    // whether it has text, on the UI thread.
    void startWithPanelShownOnce(const QProcessEnvironment &changes = {})
    {
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(startedAndSettled(application, changes));
        ASSERT_TRUE(target.activate());
        ASSERT_TRUE(openPanel());
        ASSERT_TRUE(keys({u"key"_s, u"Escape"_s}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == target.window(); }, 5000));
    }

    // The panel shortcut ⌃⌘V (Super+Ctrl+V here) over the target; true once the panel has the
    // front and its field the focus.
    bool openPanel()
    {
        if (!keys({u"key"_s, u"super+ctrl+v"_s}) ||
            !QTest::qWaitFor([&] { return activePid() == application.processId(); }, 20000))
            return false;
        QTest::qWait(600);
        return true;
    }

    PasteTarget target;
};

struct Owner {
    const char *name;
    const char *answer;
    // Whether what it offers can be read at all, and so must be kept.
    bool readable;
};

class HostileClipboardOwnerSession : public HostileClipboardSession, public testing::WithParamInterface<Owner> {};

TEST_P(HostileClipboardOwnerSession, TheUIAnswersAndWhatCanBeReadIsKept)
{
    ASSERT_NO_FATAL_FAILURE(startWithPanelShownOnce());
    const QString text = u"offered by an owner that "_s + QString::fromUtf8(GetParam().name);
    PasteTarget owner({u"--text"_s, text, u"--answer"_s, QString::fromUtf8(GetParam().answer)}, {},
                      u"x11_clipboard_owner"_s);
    ASSERT_TRUE(owner.start());

    // Long enough for the clipboard reader to give the owner up, or to read it twice over.
    QElapsedTimer held;
    held.start();
    const qint64 longest = longestAnswerUntil([&] { return held.elapsed() > 6000; });
    EXPECT_GE(longest, 0) << "a question went unanswered";
    EXPECT_LT(longest, longestAnswerMs);
    if (GetParam().readable) {
        EXPECT_TRUE(savedFirst(text, std::chrono::seconds(20))) << savedHistory().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, HostileClipboardOwnerSession,
                         testing::Values(Owner{"never answers", "never", false},
                                         Owner{"answers after 0.9 s", "900", true}),
                         testenv::caseName);

// Ctrl+V in the panel's search field still reads the clipboard when the user asks for it. The
// text pasted is marked as one to keep nowhere, so only the search it makes can find the older
// copy it matches.
TEST_F(HostileClipboardSession, CtrlVPastesTheClipboardIntoTheSearch)
{
    ASSERT_NO_FATAL_FAILURE(startWithPanelShownOnce());
    for (const QString &text : {u"alpha"_s, u"beta invoice"_s, u"gamma"_s}) {
        copyWithXclip(text);
        ASSERT_TRUE(savedFirst(text, std::chrono::seconds(20))) << text.toStdString();
    }
    PasteTarget owner({u"--text"_s, u"invoice"_s, u"--transient"_s}, {}, u"x11_clipboard_owner"_s);
    ASSERT_TRUE(owner.start());
    ASSERT_TRUE(target.activate());
    target.output();

    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(keys({u"key"_s, u"ctrl+v"_s}));
    QTest::qWait(600);
    ASSERT_TRUE(keys({u"key"_s, u"Return"_s}));
    ASSERT_TRUE(target.waitForLine(u"paste "_s, std::chrono::milliseconds(5000)));
    EXPECT_EQ(target.output().filter(u"paste "_s), QStringList{u"paste beta invoice"_s});
}

// A program that copies a hundred times a second: the UI keeps answering, memory stays
// bounded, the last copy is kept and every copy kept is on disk in the order it came.
TEST_F(HostileClipboardSession, ACopyFloodLeavesTheUIAnsweringAndSavesWhatItKeeps)
{
    const QString seconds = qEnvironmentVariable("PELLMAR_FLOOD_SECONDS", u"3"_s);
    // The address sanitizer holds freed memory back for a while, up to 256 MB by default, which
    // would read as growth; a small hold keeps the resident size about what the program keeps.
    QProcessEnvironment changes;
    changes.insert(u"ASAN_OPTIONS"_s, qEnvironmentVariable("ASAN_OPTIONS") +
                                          u":quarantine_size_mb=16"_s);
    ASSERT_NO_FATAL_FAILURE(startWithPanelShownOnce(changes));
    const qint64 residentBefore = residentKilobytes(application.processId());
    PasteTarget flood({u"--text"_s, u"flood"_s, u"--flood"_s, u"100"_s, u"--seconds"_s, seconds}, {},
                      u"x11_clipboard_owner"_s);
    ASSERT_TRUE(flood.start());
    QStringList done;
    const qint64 longest = longestAnswerUntil([&] {
        done = flood.output(std::chrono::milliseconds(0)).filter(u"done "_s);
        return !done.isEmpty();
    });
    EXPECT_GE(longest, 0) << "a question went unanswered";
    EXPECT_LT(longest, longestAnswerMs);
    ASSERT_EQ(done.size(), 1);
    const QString last = u"flood "_s + done.constFirst().mid(5);
    EXPECT_TRUE(savedFirst(last, std::chrono::seconds(20))) << savedHistory().toStdString();
    // A flood of short texts adds little; a leak per copy of even a few kilobytes would show.
    EXPECT_LT(residentKilobytes(application.processId()) - residentBefore, 64 * 1024);

    const QString saved = savedHistory();
    ASSERT_EQ(stopApplication(application), 0);
    EXPECT_EQ(savedHistory(), saved) << "everything kept was saved before the end";
    int previous = std::numeric_limits<int>::max();
    int kept = 0;
    for (const QString &line : saved.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u"flood "_s))
            continue;
        const int number = line.mid(6).toInt();
        EXPECT_LT(number, previous) << "newest first, each once";
        previous = number;
        ++kept;
    }
    EXPECT_GT(kept, 1);
}

} // namespace
