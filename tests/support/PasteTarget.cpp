#include "tests/support/PasteTarget.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

QProcessEnvironment environmentFor(const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
    return environment;
}

// The windows the window manager manages, from the root's _NET_CLIENT_LIST; none without one.
QList<quint32> managedWindows(const QString &display)
{
    QList<quint32> windows;
    const std::optional<QString> list = runTool(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST"_s}, display);
    const qsizetype hash = list ? list->indexOf(u'#') : -1;
    if (hash < 0)
        return windows;
    for (const QString &id : list->mid(hash + 1).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 window = id.trimmed().toUInt(&ok, 16);
        if (ok)
            windows.append(window);
    }
    return windows;
}

} // namespace

PasteTarget::PasteTarget(QStringList options, const QString &display, QString helper)
    : m_options(std::move(options)), m_display(display), m_helper(std::move(helper))
{
    m_process.setProcessEnvironment(environmentFor(display));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PasteTarget::~PasteTarget()
{
    stop();
}

bool PasteTarget::start()
{
    m_process.start(testenv::helperPath(m_helper), m_options);
    if (!m_process.waitForStarted(5000))
        return false;
    if (!waitForLine(u"ready "_s, std::chrono::milliseconds(5000)))
        return false;
    const QString ready = m_lines.takeFirst();
    bool ok = false;
    m_window = ready.mid(6).toUInt(&ok, 16);
    return ok;
}

void PasteTarget::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
    // The X server gives the next client the ids of one that has gone. A window manager that is
    // slow to hear of this window's end still manages it when the next helper creates a window of
    // the same id, and never maps that one: so wait until it has let the window go.
    if (m_window != 0 && !QTest::qWaitFor([&] { return !managedWindows(m_display).contains(m_window); }, 5000))
        qWarning("the window manager still manages the helper's window 0x%x", m_window);
}

bool PasteTarget::activate() const
{
    // On a busy machine xdotool now and then gave up at once (in one of three runs of the whole
    // suite beside fourteen busy processes): it is asked again until it takes or time is up.
    return QTest::qWaitFor(
        [&] {
            return runTool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, QString::number(m_window)}, m_display)
                .has_value();
        },
        20000);
}

bool PasteTarget::minimise() const
{
    if (!runTool(u"xdotool"_s, {u"windowminimize"_s, u"--sync"_s, QString::number(m_window)}, m_display))
        return false;
    // xdotool waits for the unmap; the window manager marks the window hidden, which is what other
    // clients read, a moment later.
    return QTest::qWaitFor(
        [&] {
            const std::optional<QString> state =
                runTool(u"xprop"_s, {u"-id"_s, QString::number(m_window), u"_NET_WM_STATE"_s}, m_display);
            return state && state->contains(u"_NET_WM_STATE_HIDDEN"_s);
        },
        5000);
}

void PasteTarget::readLines()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_pending.left(end)));
        m_pending.remove(0, end + 1);
    }
}

QStringList PasteTarget::output(std::chrono::milliseconds settle)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < settle.count()) {
        m_process.waitForReadyRead(int(settle.count() - clock.elapsed()));
        QCoreApplication::processEvents();
    }
    readLines();
    return m_lines;
}

bool PasteTarget::waitForLine(const QString &prefix, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        readLines();
        for (const QString &line : std::as_const(m_lines)) {
            if (line.startsWith(prefix))
                return true;
        }
        if (clock.elapsed() >= timeout.count() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
}

HeldKeys::HeldKeys(const char *keys) : m_keys(keys ? QString::fromLatin1(keys) : QString())
{
    if (!m_keys.isEmpty())
        m_held = runTool(u"xdotool"_s, {u"keydown"_s, m_keys}).has_value();
}

HeldKeys::~HeldKeys()
{
    if (!m_keys.isEmpty())
        runTool(u"xdotool"_s, {u"keyup"_s, m_keys});
}

std::optional<QString> runTool(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(display));
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
