/*
 * Tests how PortalColorScheme turns the desktop portal's "color-scheme" setting into a house
 * scheme, first from a read and then from change signals. A fake portal with its own bus
 * connection answers the read, stays silent or announces changes, while the tests turn the event
 * loop until the follower is told. Only the unsigned number 1 means dark; wrong types, silence, a
 * missing portal and a missing bus come out as light. The fake has to own the service name before
 * follow is called, and must be gone again for the case without a portal.
 */
#include "platform/dbus/PortalColorScheme.h"

#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTest>

#include <optional>

using kit::HouseScheme;
using namespace Qt::StringLiterals;

namespace {

// The application's scheduler, for the tests that wait on a real bus.
struct ColorSchemeTime {
    // Has to stay ahead of the scheduler, which is built from it; members are initialized in the
    // order they are declared.
    platform::SystemClock clock;
    kit::TimerScheduler scheduler{clock};
};

// The settings interface of a desktop portal, answering "color-scheme" with what the test
// put in `answer`, or never when it is `silent`.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Read wraps this in one more variant. A test that stores nested(1u) thus sends a variant
    // inside a variant.
    QVariant answer;
    bool silent = false;

public Q_SLOTS:
    QDBusVariant Read(const QString &settingsNamespace, const QString &key)
    {
        // The delayed reply keeps Qt from sending the empty value returned here, so the caller
        // hears nothing until its time limit.
        if (silent) {
            setDelayedReply(true);
            return {};
        }
        if (settingsNamespace == u"org.freedesktop.appearance"_s && key == u"color-scheme"_s)
            return QDBusVariant(answer);
        return QDBusVariant(QVariant::fromValue(QDBusVariant(0u)));
    }
};

// A portal of its own on a connection of its own, so the code under test reaches it through
// the bus like any other process would.
class FakePortal {
public:
    FakePortal() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_s))
    {
        // The object is in place before the name is taken, so a reader that finds the service can
        // call it at once.
        m_bus.registerObject(QString(platform::PortalColorScheme::path), &settings, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QString(platform::PortalColorScheme::service));
    }
    ~FakePortal()
    {
        // Gives up the name and closes the named connection, so a later FakePortal in this process
        // can connect under the same name.
        m_bus.unregisterService(QString(platform::PortalColorScheme::service));
        m_bus.unregisterObject(QString(platform::PortalColorScheme::path));
        QDBusConnection::disconnectFromBus(u"fake-portal"_s);
    }

    // Sends the change signal with the key fixed to "color-scheme"; only the namespace and the
    // value vary. The value is wrapped once, one layer less than an answer from Read holding a
    // nested value.
    void announce(const QString &settingsNamespace, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString(platform::PortalColorScheme::path),
                                                         QString(platform::PortalColorScheme::interface),
                                                         u"SettingChanged"_s);
        signal << settingsNamespace << u"color-scheme"_s << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    FakePortalSettings settings;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

// Adds one D-Bus variant layer; calling it twice gives the double wrapping that a reader has to
// undo.
QVariant nested(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

} // namespace

TEST(PortalColorSchemeDBus, ReadsTheSchemeAndFollowsChanges)
{
    FakePortal portal;
    ASSERT_TRUE(portal.registered);
    portal.settings.answer = nested(1u);

    ColorSchemeTime time;
    platform::PortalColorScheme scheme(time.scheduler);
    QList<HouseScheme> heard;
    scheme.follow([&heard](HouseScheme value) { heard.append(value); });
    // The first value comes from the Read call, so it arrives only once the event loop turns.
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return !heard.isEmpty(); }, 5000));
    EXPECT_EQ(heard, QList<HouseScheme>{HouseScheme::dark});

    // A change in another namespace, which must not be taken for the color scheme. Signals from
    // one sender arrive in order, so it has already been delivered when the next one is.
    portal.announce(u"org.freedesktop.other"_s, 0u);
    portal.announce(u"org.freedesktop.appearance"_s, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.size() == 2; }, 5000));
    EXPECT_EQ(heard.back(), HouseScheme::light);
    portal.announce(u"org.freedesktop.appearance"_s, 1u);
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.size() == 3; }, 5000));
    EXPECT_EQ(heard, (QList<HouseScheme>{HouseScheme::dark, HouseScheme::light, HouseScheme::dark}));
}

TEST(PortalColorSchemeDBus, WrongTypesAndNoPortalMeanLight)
{
    {
        FakePortal portal;
        // The text "dark" instead of a number: the type is wrong, so the follower hears light.
        portal.settings.answer = nested(u"dark"_s);
        ColorSchemeTime time;
        platform::PortalColorScheme scheme(time.scheduler);
        std::optional<HouseScheme> heard;
        scheme.follow([&heard](HouseScheme value) { heard = value; });
        ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.has_value(); }, 5000));
        EXPECT_EQ(heard, HouseScheme::light);
    }
    // The block above must have released the name. This also fails if a real portal runs on the
    // test bus, as its answer would make the rest meaningless.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QString(platform::PortalColorScheme::service)));
    ColorSchemeTime time;
    platform::PortalColorScheme scheme(time.scheduler);
    std::optional<HouseScheme> heard;
    scheme.follow([&heard](HouseScheme value) { heard = value; });
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.has_value(); }, 5000));
    EXPECT_EQ(heard, HouseScheme::light);
}

TEST(PortalColorSchemeDBus, APortalThatNeverAnswersIsWaitedForBriefly)
{
    FakePortal portal;
    portal.settings.silent = true;
    ColorSchemeTime time;
    // A limit of 300 milliseconds keeps the test short.
    platform::PortalColorScheme scheme(time.scheduler, QDBusConnection::sessionBus(), 300);
    std::optional<HouseScheme> heard;
    QElapsedTimer waited;
    waited.start();
    scheme.follow([&heard](HouseScheme value) { heard = value; });
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.has_value(); }, 5000));
    EXPECT_EQ(heard, HouseScheme::light);
    // Shows that light came from the time limit and not from an early answer. The bound is 50 ms
    // below the limit to allow for coarse timers.
    EXPECT_GE(waited.elapsed(), 250);
}

TEST(PortalColorScheme, WithoutABusIsLightOnALaterTurn)
{
    platform::FakeClock clock;
    // Runs due work only when told to, which lets the test look at the moment between follow
    // returning and the value being delivered.
    platform::ManualScheduler scheduler(clock);
    platform::PortalColorScheme scheme(scheduler, QDBusConnection(u"no bus"_s));
    std::optional<HouseScheme> heard;
    scheme.follow([&heard](HouseScheme value) { heard = value; });
    EXPECT_EQ(heard, std::nullopt) << "never from inside follow";
    scheduler.runDue();
    EXPECT_EQ(heard, HouseScheme::light);
}

TEST(PortalColorScheme, ValuesStandForTheirScheme)
{
    // Wrapping does not matter, but the type does: unsigned 1 is dark bare, nested once or nested
    // twice, while signed 1 and the text "1" are light. Of the numbers, 0 and 2 are light as well.
    const struct {
        const char *name;
        QVariant value;
        HouseScheme scheme;
    } cases[] = {
        {"dark, nested twice", nested(nested(1u)), HouseScheme::dark},
        {"dark, nested once", nested(1u), HouseScheme::dark},
        {"dark, bare", QVariant(1u), HouseScheme::dark},
        {"no preference", nested(0u), HouseScheme::light},
        {"light", nested(2u), HouseScheme::light},
        {"signed number", nested(1), HouseScheme::light},
        {"text", nested(u"1"_s), HouseScheme::light},
        {"nothing", QVariant(), HouseScheme::light},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::PortalColorScheme::schemeFrom(c.value), c.scheme) << c.name;
}

#include "PortalColorSchemeDBusTest.moc"
