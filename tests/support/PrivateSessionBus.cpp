#include "tests/support/PrivateSessionBus.h"

#include "tests/support/TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

// A session bus that lets its clients do anything, with its socket in the test's own folder. It
// names no service folders: the standard session configuration would start the desktop's own
// services (the real keyring among them) on a call to a name nobody owns.
QByteArray configuration(const QString &folder)
{
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" + folder.toUtf8() + R"(</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString folder = testenv::freshFolder(u"bus"_s);
    const QString config = folder + u"/session.conf"_s;
    if (!testenv::writeFile(config, configuration(folder)))
        return;
    // The daemon prints its address on its first line once it listens.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start(u"dbus-daemon"_s, {u"--config-file="_s + config, u"--nofork"_s, u"--nopidfile"_s,
                                      u"--print-address=1"_s});
    if (!m_daemon.waitForStarted(10000))
        return;
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10000))
            return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    testenv::endProcess(m_daemon);
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    return environment;
}

bool PrivateSessionBus::waitForName(const QString &name) const
{
    QProcess wait;
    wait.setProcessEnvironment(environment());
    wait.start(QStringLiteral(PELLMAR_TEST_DATA) + u"/../../scripts/wait-for-bus-name"_s, {name});
    return wait.waitForFinished(30000) && wait.exitStatus() == QProcess::NormalExit && wait.exitCode() == 0;
}
