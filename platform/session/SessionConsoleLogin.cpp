#include "platform/session/SessionConsoleLogin.h"

#include "kit/files/PrivateFile.h"

#include <QByteArrayView>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <utmpx.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int consoleReplyTimeout = 1000;

// A fixed-size text field of the accounting record: up to its first zero byte, or all of it.
template <std::size_t N>
QString field(const char (&bytes)[N])
{
    const void *end = std::memchr(bytes, 0, N);
    const auto length = end ? static_cast<const char *>(end) - bytes : static_cast<std::ptrdiff_t>(N);
    // Through a view of the known length: the pointer overload has a branch that measures the
    // text with strlen, which GCC's optimiser followed into a field that need not end in zero.
    return QString::fromUtf8(QByteArrayView(bytes, static_cast<qsizetype>(length)));
}

bool isLocalLine(const QString &line)
{
    return line == u"console" || line.startsWith(u"tty") || line.startsWith(u':');
}

} // namespace

QString SessionConsoleLogin::systemAccountingFile()
{
    return QStringLiteral(_PATH_UTMPX);
}

QString SessionConsoleLogin::currentUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, Qt::Uninitialized);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), static_cast<std::size_t>(buffer.size()), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

SessionConsoleLogin::SessionConsoleLogin(QDBusConnection logindBus, QString accountingFile, QString userName)
    : m_logindBus(std::move(logindBus)), m_accountingFile(std::move(accountingFile)), m_userName(std::move(userName))
{
}

std::optional<kit::Date> SessionConsoleLogin::consoleLoginDate()
{
    if (const std::optional<kit::Date> started = logindSessionStart())
        return started;
    if (m_userName.isEmpty())
        return std::nullopt;
    const std::expected<QByteArray, kit::PrivateFileReadError> records = kit::readPrivateFile(m_accountingFile);
    if (!records)
        return std::nullopt;
    return latestConsoleLogin(*records, m_userName);
}

std::optional<kit::Date> SessionConsoleLogin::logindSessionStart()
{
    if (!m_logindBus.isConnected())
        return std::nullopt;
    const QString service = u"org.freedesktop.login1"_s;
    QDBusMessage getSession = QDBusMessage::createMethodCall(service, u"/org/freedesktop/login1"_s,
                                                             u"org.freedesktop.login1.Manager"_s, u"GetSession"_s);
    getSession << u"auto"_s;
    const QDBusMessage session = m_logindBus.call(getSession, QDBus::Block, consoleReplyTimeout);
    if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() != 1)
        return std::nullopt;
    const QString path = qvariant_cast<QDBusObjectPath>(session.arguments().front()).path();
    if (path.isEmpty())
        return std::nullopt;

    QDBusMessage get = QDBusMessage::createMethodCall(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << u"org.freedesktop.login1.Session"_s << u"Timestamp"_s;
    const QDBusMessage reply = m_logindBus.call(get, QDBus::Block, consoleReplyTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    // Microseconds since 1970; zero means logind does not know.
    const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().front()).variant();
    if (value.typeId() != QMetaType::ULongLong || value.toULongLong() == 0)
        return std::nullopt;
    return kit::Date::fromUnixSeconds(static_cast<double>(value.toULongLong()) / 1e6);
}

std::optional<kit::Date> SessionConsoleLogin::latestConsoleLogin(const QByteArray &accountingRecords,
                                                                 const QString &user)
{
    std::optional<kit::Date> latest;
    constexpr auto recordSize = static_cast<qsizetype>(sizeof(utmpx));
    for (qsizetype offset = 0; offset + recordSize <= accountingRecords.size(); offset += recordSize) {
        utmpx record{};
        std::memcpy(&record, accountingRecords.constData() + offset, sizeof record);
        if (record.ut_type != USER_PROCESS || !isLocalLine(field(record.ut_line)) || field(record.ut_user) != user)
            continue;
        const kit::Date login = kit::Date::fromUnixSeconds(static_cast<double>(record.ut_tv.tv_sec)
                                                           + static_cast<double>(record.ut_tv.tv_usec) / 1e6);
        if (!latest || login > *latest)
            latest = login;
    }
    return latest;
}

} // namespace platform
