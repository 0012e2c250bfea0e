/*
 * Checks that KeepAwakeHold and LogindSleepInhibitors take and give back sleep inhibitors in the
 * right order, using fake screen saver and logind services on the session bus. The fakes run in
 * their own thread and write each call to a shared, locked log. A logind inhibitor lasts as long
 * as its descriptor is open, so the fake hands out the write end of a pipe and the log watches the
 * read end for a hang-up. Answers reach the code under test on the event loop, so the tests must
 * turn that loop before they look at the result.
 */
#include "platform/dbus/LogindSleepInhibitors.h"

#include "kit/widgets/focus/KeepAwakeHold.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <functional>

#include <poll.h>
#include <unistd.h>

using platform::LogindSleepInhibitors;
using Mode = kit::KeepAwakeMode;
using namespace Qt::StringLiterals;

namespace {

// What the fake services were asked, in order, shared with their thread. A descriptor logind
// handed out shows as "closed <n>" once every copy of it is closed.
class CallLog {
public:
    // Closed descriptors are noted before the new entry. A descriptor given up before a call is
    // therefore listed ahead of that call, which the order test relies on.
    void append(const QString &entry)
    {
        const QMutexLocker lock(&m_mutex);
        noteClosedLocked();
        m_entries.append(entry);
    }
    // Takes over the read end, which the log closes later. The number returned counts from one and
    // matches the one in "closed <n>".
    int addPipe(int readEnd)
    {
        const QMutexLocker lock(&m_mutex);
        m_pipes.append(readEnd);
        return int(m_pipes.size());
    }
    QStringList entries()
    {
        const QMutexLocker lock(&m_mutex);
        noteClosedLocked();
        return m_entries;
    }
    // Waits until the entries come to `count`; the services answer from their own thread.
    QStringList waitFor(qsizetype count)
    {
        const QDeadlineTimer deadline(10000);
        QStringList seen = entries();
        // Reading the entries also polls the pipes, so a closing shows up here without another
        // service call. When time runs out the shorter list is returned, and the caller's
        // comparison shows what is missing.
        while (seen.size() < count && !deadline.hasExpired()) {
            QThread::msleep(5);
            seen = entries();
        }
        return seen;
    }
    ~CallLog()
    {
        // Closes the read ends whose writers never hung up; those already noted as closed are
        // marked -1 and skipped.
        for (const int readEnd : std::as_const(m_pipes))
            if (readEnd >= 0)
                ::close(readEnd);
    }

private:
    // The caller must hold m_mutex. It is not recursive, so locking it again here would deadlock.
    void noteClosedLocked()
    {
        for (qsizetype i = 0; i < m_pipes.size(); ++i) {
            if (m_pipes[i] < 0)
                continue;
            pollfd ends{.fd = m_pipes[i], .events = POLLIN, .revents = 0};
            // A timeout of zero makes poll return at once. POLLHUP is reported without being
            // requested, and on a pipe's read end it means that no write end is open any more, in
            // this process or another.
            if (::poll(&ends, 1, 0) == 1 && (ends.revents & POLLHUP) != 0) {
                ::close(m_pipes[i]);
                // The slot is kept rather than removed, so later pipes keep their numbers and this
                // one is not reported twice.
                m_pipes[i] = -1;
                m_entries.append(u"closed "_s + QString::number(i + 1));
            }
        }
    }

    QMutex m_mutex;
    QStringList m_entries;
    QList<int> m_pipes;
};

class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(CallLog &log) : m_log(log) {}
    bool silent = false;

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        m_log.append(u"Inhibit "_s + application + u" / "_s + reason);
        if (silent)
            setDelayedReply(true);
        // Counting starts from 40, so the first cookie is 41 and the next 42, the numbers expected
        // in the UnInhibit entries. With a delayed reply the returned value is not sent.
        return ++m_cookie;
    }
    void UnInhibit(uint cookie) { m_log.append(u"UnInhibit "_s + QString::number(cookie)); }

private:
    CallLog &m_log;
    uint m_cookie = 40;
};

class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogind(CallLog &log) : m_log(log) {}
    bool refuses = false;

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        // Logged before the refusal, so a test can see that a refused call was made.
        m_log.append(u"Inhibit "_s + what + u" / "_s + who + u" / "_s + why + u" / "_s + mode);
        if (refuses) {
            sendErrorReply(QDBusError::AccessDenied, u"not allowed"_s);
            return {};
        }
        int ends[2];
        if (::pipe(ends) != 0)
            return {};
        // The read end now belongs to the log; the write end goes out with the answer.
        m_log.addPipe(ends[0]);
        // The answer holds its own copy; once sent, only the caller's keeps the inhibitor.
        QDBusUnixFileDescriptor descriptor(ends[1]);
        ::close(ends[1]);
        return descriptor;
    }

private:
    CallLog &m_log;
};

// Both services on a connection of their own, answering from a thread of their own as another
// process would while the caller waits. The session bus stands in for the system bus too.
class LogindSleepInhibitorsDBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fakes have to belong to the other thread before they are registered, since D-Bus
        // calls are run in the thread an object lives in. The objects come before the names, so a
        // caller that finds a name also finds its object.
        screenSaver.moveToThread(&thread);
        logind.moveToThread(&thread);
        thread.start();
        ASSERT_TRUE(bus.registerObject(QString(LogindSleepInhibitors::screenSaverPath), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerObject(QString(LogindSleepInhibitors::logindPath), &logind,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QString(LogindSleepInhibitors::screenSaverService)));
        ASSERT_TRUE(bus.registerService(QString(LogindSleepInhibitors::logindService)));
    }
    void TearDown() override
    {
        // Runs even if an assertion in SetUp failed. The thread is stopped last and waited for,
        // because destroying a running QThread aborts the program and the fakes must not be in use
        // when they are destroyed.
        bus.unregisterService(QString(LogindSleepInhibitors::screenSaverService));
        bus.unregisterService(QString(LogindSleepInhibitors::logindService));
        bus.unregisterObject(QString(LogindSleepInhibitors::screenSaverPath));
        bus.unregisterObject(QString(LogindSleepInhibitors::logindPath));
        QDBusConnection::disconnectFromBus(u"fake-inhibitors"_s);
        thread.quit();
        thread.wait();
    }

    // Declared ahead of the two fakes, which keep a reference to it, so it is built before them
    // and destroyed after them.
    CallLog log;
    FakeScreenSaver screenSaver{log};
    FakeLogind logind{log};
    QThread thread;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-inhibitors"_s);
    LogindSleepInhibitors inhibitors{QDBusConnection::sessionBus(), QDBusConnection::sessionBus()};
};

// The text the fakes log for a call in either mode: application and reason for the screen saver;
// what, who, why and mode for logind.
const QString displayCall = u"Inhibit Pellmar / Keeping the display awake"_s;
const QString systemCall = u"Inhibit idle:sleep / Pellmar / Keeping the computer awake / block"_s;

// Turns the event loop, where the services' answers arrive, until `done` or ten seconds passed.
bool spinUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // Asked once more, so a condition that came true in the last round still counts after the
    // deadline.
    return done();
}

// True once the question is settled, whether granted or refused; tests look at isReal or isRefused
// for the outcome.
bool answered(const kit::KeepAwakeHold &hold)
{
    return spinUntil([&hold] { return !hold.isAsking(); });
}

// The first display hold gets cookie 41. Going to system returns 41 and then asks logind, which
// hands out pipe 1. Going back closes that pipe before the screen saver is asked again and answers
// 42, which release returns. That makes six entries, and the wait is needed because the last one
// is written by the service thread.
TEST_F(LogindSleepInhibitorsDBus, ChangingModeGivesTheOldInhibitorBackFirst)
{
    kit::KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
    hold.hold(Mode::display);
    ASSERT_TRUE(answered(hold));
    hold.hold(Mode::system);
    ASSERT_TRUE(answered(hold));
    EXPECT_TRUE(hold.isReal());
    hold.hold(Mode::display);
    ASSERT_TRUE(answered(hold));
    hold.release();
    EXPECT_EQ(log.waitFor(6), (QStringList{displayCall, u"UnInhibit 41"_s, systemCall, u"closed 1"_s, displayCall,
                                           u"UnInhibit 42"_s}));
}

// A service that refuses or never answers holds nothing, and the caller's thread does not wait
// for it: the answer, or the end of the call's time, comes on the event loop.
TEST_F(LogindSleepInhibitorsDBus, RefusedOrSilentServicesHoldNothing)
{
    kit::KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
    // Set from the test thread while no call is on its way, so the service thread sees the new
    // value when the next call arrives.
    logind.refuses = true;
    hold.hold(Mode::system);
    ASSERT_TRUE(answered(hold));
    EXPECT_TRUE(hold.isRefused());
    EXPECT_FALSE(hold.isHolding());

    screenSaver.silent = true;
    QElapsedTimer asking;
    asking.start();
    hold.hold(Mode::display);
    // Sending the call must take less than a third of the answer time; a blocking call to the
    // silent service would use up all of it.
    EXPECT_LT(asking.elapsed(), LogindSleepInhibitors::answerMilliseconds / 3) << "the UI thread waited for the answer";
    EXPECT_TRUE(hold.isAsking());
    // The wanted mode is reported while the answer is still pending.
    EXPECT_EQ(hold.held(), Mode::display);
    ASSERT_TRUE(answered(hold));
    EXPECT_TRUE(hold.isRefused());
    EXPECT_FALSE(hold.isHolding());
    // No UnInhibit and no closing are listed, since nothing was granted that could be given back.
    EXPECT_EQ(log.entries(), (QStringList{systemCall, displayCall}));
}

TEST_F(LogindSleepInhibitorsDBus, DestroyedHoldClosesItsDescriptor)
{
    {
        kit::KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        hold.hold(Mode::system);
        ASSERT_TRUE(answered(hold));
    }
    EXPECT_EQ(log.waitFor(2), (QStringList{systemCall, u"closed 1"_s}));
    // One that is gone before the answer comes: what logind grants goes back at once.
    {
        kit::KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        // Leaves the scope without turning the event loop, so the hold is destroyed while its call
        // is still unanswered.
        hold.hold(Mode::system);
    }
    // waitFor would not do here: it sleeps without turning the event loop, and the late grant has
    // to be processed there before its descriptor can be closed.
    EXPECT_TRUE(spinUntil([this] { return log.entries().contains(u"closed 2"_s); })) << log.entries().join(u"; "_s).toStdString();
}

TEST_F(LogindSleepInhibitorsDBus, WithoutABusNothingIsHeld)
{
    // Connection names that were never opened, so neither service can be reached.
    LogindSleepInhibitors busless{QDBusConnection(u"no such bus"_s), QDBusConnection(u"no such bus"_s)};
    QObject context;
    for (const Mode mode : {Mode::display, Mode::system}) {
        bool refused = false;
        // A refusal reaches the callback as a null inhibition. The flag starts out false, so it
        // also proves that the callback ran.
        busless.inhibit(mode, u"Pellmar"_s, &context,
                        [&refused](std::unique_ptr<kit::SleepInhibitors::Inhibition> granted) { refused = !granted; });
        EXPECT_TRUE(spinUntil([&refused] { return refused; }));
    }
}

} // namespace

#include "LogindSleepInhibitorsDBusTest.moc"
