#include "platform/session/SessionConsoleLogin.h"

#include "tests/platform/session/FakeLogindService.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <cstring>
#include <utmpx.h>

using namespace Qt::StringLiterals;

namespace {

template <std::size_t N>
void setField(char (&field)[N], const QByteArray &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<std::size_t>(N, static_cast<std::size_t>(text.size())));
}

struct Entry {
    short type;
    QByteArray line;
    QByteArray user;
    std::int32_t seconds;
    std::int32_t microseconds;
};

QByteArray records(const std::vector<Entry> &entries)
{
    QByteArray bytes;
    for (const Entry &entry : entries) {
        utmpx record{};
        record.ut_type = entry.type;
        setField(record.ut_line, entry.line);
        setField(record.ut_user, entry.user);
        record.ut_tv.tv_sec = entry.seconds;
        record.ut_tv.tv_usec = entry.microseconds;
        bytes.append(reinterpret_cast<const char *>(&record), sizeof record);
    }
    return bytes;
}

const QDBusConnection noBus(u"no such bus"_s);

} // namespace

TEST(SessionConsoleLogin, LatestLocalLoginOfTheUserCounts)
{
    const QByteArray fullLine = "tty" + QByteArray(sizeof(utmpx::ut_line) - 3, 'x');
    const QByteArray bytes = records({
        {USER_PROCESS, "tty2", "ann", 1'700'000'000, 250'000},
        {USER_PROCESS, ":0", "ann", 1'700'000'100, 0},
        {USER_PROCESS, "pts/3", "ann", 1'700'000'900, 0},    // a terminal or a remote login
        {USER_PROCESS, "console", "bob", 1'700'000'800, 0},  // another user
        {DEAD_PROCESS, "console", "ann", 1'700'000'700, 0},  // a login that ended
        {LOGIN_PROCESS, "tty1", "ann", 1'700'000'600, 0},
        {USER_PROCESS, "console", "ann\xff", 1'700'000'500, 0},
        {USER_PROCESS, fullLine, "ann", 1'700'000'400, 0}, // line without a terminating zero
    });
    EXPECT_EQ(platform::SessionConsoleLogin::latestConsoleLogin(bytes, u"ann"_s),
              kit::Date::fromUnixSeconds(1'700'000'400));
    EXPECT_EQ(platform::SessionConsoleLogin::latestConsoleLogin(records({{USER_PROCESS, "tty2", "ann", 5, 250'000}}),
                                                                u"ann"_s),
              kit::Date::fromUnixSeconds(5.25));
    EXPECT_EQ(platform::SessionConsoleLogin::latestConsoleLogin(bytes, u"carol"_s), std::nullopt);
    EXPECT_EQ(platform::SessionConsoleLogin::latestConsoleLogin({}, u"ann"_s), std::nullopt);
    // A torn last record is not read.
    EXPECT_EQ(platform::SessionConsoleLogin::latestConsoleLogin(bytes.left(sizeof(utmpx) - 1), u"ann"_s), std::nullopt);
}

TEST(SessionConsoleLogin, ReadsTheAccountingFileWhenLogindIsNotThere)
{
    const QString file = testenv::freshFolder() + u"/utmp"_s;
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(records({{USER_PROCESS, "tty1", "ann", 1'000, 0}}));
    out.close();
    EXPECT_EQ(platform::SessionConsoleLogin(noBus, file, u"ann"_s).consoleLoginDate(), kit::Date::fromUnixSeconds(1'000));
    EXPECT_EQ(platform::SessionConsoleLogin(noBus, file, QString()).consoleLoginDate(), std::nullopt);
    EXPECT_EQ(platform::SessionConsoleLogin(noBus, file + u"-missing"_s, u"ann"_s).consoleLoginDate(), std::nullopt);
    EXPECT_FALSE(platform::SessionConsoleLogin::currentUserName().isEmpty());
}

TEST(SessionConsoleLoginDBus, LogindSessionStartComesFirst)
{
    faketest::FakeLogindService service;
    ASSERT_TRUE(service.isRegistered());
    const QString file = testenv::freshFolder() + u"/utmp"_s;
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(records({{USER_PROCESS, "tty1", "ann", 1'000, 0}}));
    out.close();

    // The question waits for its answer, so logind must answer from another thread.
    QThread logindThread;
    logindThread.start();
    service.manager.moveToThread(&logindThread);
    service.session.moveToThread(&logindThread);
    const auto stop = qScopeGuard([&logindThread, &service] {
        // Back to this thread, where the service ends them.
        QThread *home = QThread::currentThread();
        QMetaObject::invokeMethod(
            &service.manager,
            [&service, home] {
                service.manager.moveToThread(home);
                service.session.moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        logindThread.quit();
        logindThread.wait();
    });

    platform::SessionConsoleLogin login(QDBusConnection::sessionBus(), file, u"ann"_s);
    service.session.timestamp = 1'700'000'000'500'000ULL;
    EXPECT_EQ(login.consoleLoginDate(), kit::Date::fromUnixSeconds(1'700'000'000.5));
    // logind knowing no time falls back to the accounting file.
    service.session.timestamp = 0;
    EXPECT_EQ(login.consoleLoginDate(), kit::Date::fromUnixSeconds(1'000));
}
