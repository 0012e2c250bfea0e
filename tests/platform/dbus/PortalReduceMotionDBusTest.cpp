/*
 * Tests that PortalReduceMotion derives its flag from the portal's "enable-animations" setting,
 * which has the opposite sense: animations off means reduced motion. A fake portal on its own bus
 * connection answers the first read and then announces changes, and the tests turn the event loop
 * until the flag follows. Motion stays on unless the boolean false is received, so neither a
 * missing portal nor a value of another type reduces it.
 */
#include "platform/dbus/PortalReduceMotion.h"

#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using platform::PortalReduceMotion;
using namespace Qt::StringLiterals;

namespace {

// The application's scheduler, for the tests that wait on a real bus.
struct ReduceMotionTime {
    // Must come before the scheduler, which is built from it.
    platform::SystemClock clock;
    kit::TimerScheduler scheduler{clock};
};

// Adds one variant layer, as portal values come wrapped in one or more of them.
QVariant nested(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

// The settings interface of a desktop portal answering "enable-animations" with `answer`.
class FakeAnimationSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QVariant answer;

public Q_SLOTS:
    QDBusVariant Read(const QString &settingsNamespace, const QString &key)
    {
        if (settingsNamespace == u"org.gnome.desktop.interface"_s && key == u"enable-animations"_s)
            return QDBusVariant(answer);
        // A request for any other setting gets the number zero, which does not count as false.
        return QDBusVariant(nested(0u));
    }
};

// A portal on a connection of its own, reached through the bus like another process.
class AnimationPortal {
public:
    explicit AnimationPortal(const QVariant &answer)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-animation-portal"_s))
    {
        // The answer is in place before the name is taken, so the first read cannot find an empty
        // one.
        settings.answer = answer;
        m_bus.registerObject(QString(PortalReduceMotion::path), &settings, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QString(PortalReduceMotion::service));
    }
    ~AnimationPortal()
    {
        // Releases the name, which the test without a portal needs to find unowned.
        m_bus.unregisterService(QString(PortalReduceMotion::service));
        m_bus.unregisterObject(QString(PortalReduceMotion::path));
        QDBusConnection::disconnectFromBus(u"fake-animation-portal"_s);
    }
    // The key is fixed; the namespace is a parameter so that a test can also send a change that
    // must be ignored.
    void announce(const QString &settingsNamespace, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString(PortalReduceMotion::path),
                                                         QString(PortalReduceMotion::interface), u"SettingChanged"_s);
        signal << settingsNamespace << u"enable-animations"_s << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    FakeAnimationSettings settings;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

} // namespace

TEST(PortalReduceMotionDBus, ReadsTheSettingAndFollowsChanges)
{
    AnimationPortal portal(nested(false));
    ASSERT_TRUE(portal.registered);
    ReduceMotionTime time;
    PortalReduceMotion motion(time.scheduler);
    // Set up before the event loop turns, so the change caused by the first answer is counted too.
    QSignalSpy changes(&motion, &PortalReduceMotion::reduceMotionChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.reduceMotion(); }, 5000));

    // Sent ahead of the real change and therefore delivered first, as signals from one sender keep
    // their order.
    portal.announce(u"org.gnome.other"_s, true);
    portal.announce(u"org.gnome.desktop.interface"_s, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.reduceMotion(); }, 5000));
    // One change when the read answers false and one when true is announced; the signal from the
    // other namespace adds none.
    EXPECT_EQ(changes.count(), 2);
}

TEST(PortalReduceMotionDBus, NoPortalKeepsMotionOn)
{
    // A portal left over or really running would answer and defeat the test.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(QString(PortalReduceMotion::service)));
    ReduceMotionTime time;
    PortalReduceMotion motion(time.scheduler, QDBusConnection::sessionBus(), 300);
    // Nothing is expected to change, so there is no condition to wait for; 500 ms simply outlasts
    // the limit of 300.
    QTest::qWait(500);
    EXPECT_FALSE(motion.reduceMotion());
}

TEST(PortalReduceMotion, OnlyTheBooleanFalseReducesMotion)
{
    // The type has to be boolean: false reduces motion bare or nested, while an unsigned 0 and the
    // text "false" do not.
    const struct {
        const char *name;
        QVariant value;
        bool reduce;
    } cases[] = {
        {"false, nested twice", nested(nested(false)), true},
        {"false, bare", QVariant(false), true},
        {"true", nested(true), false},
        {"number zero", nested(0u), false},
        {"text", nested(u"false"_s), false},
        {"nothing", QVariant(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortalReduceMotion::reducesMotion(c.value), c.reduce) << c.name;
}

#include "PortalReduceMotionDBusTest.moc"
