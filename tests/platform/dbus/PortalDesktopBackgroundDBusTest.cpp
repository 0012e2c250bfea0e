/*
 * Tests that PortalDesktopBackground reads the desktop picture's address from the settings portal,
 * asking for the key that fits the light or dark appearance. The fake portal records the keys it
 * was asked for, which shows that a read makes a single request. Unlike a follower, the reader
 * reports once and ignores later change signals. Values that are no usable address, or a missing
 * bus, are reported as no picture, and even then not from inside read.
 */
#include "platform/dbus/PortalDesktopBackground.h"

#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Real time for the tests that wait on the bus. The clock is declared first because the scheduler
// is built from it.
struct BackgroundTime {
    platform::SystemClock clock;
    kit::TimerScheduler scheduler{clock};
};

// The settings interface of a desktop portal that knows the two background pictures, and
// counts the keys it was asked for.
class FakeBackgroundSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QVariant light;
    QVariant dark;
    // Namespace and key joined by a space, in the order asked.
    QStringList asked;

public Q_SLOTS:
    QDBusVariant Read(const QString &settingsNamespace, const QString &key)
    {
        asked.append(settingsNamespace + u' ' + key);
        // Any key other than "picture-uri-dark" gets the light picture, so the answer alone would
        // not reveal a wrong key; the test compares `asked` for that.
        const QVariant value = key == u"picture-uri-dark"_s ? dark : light;
        // Wrapped twice, so the reader has to unwrap more than one layer.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }
};

class FakeBackgroundPortal {
public:
    FakeBackgroundPortal() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-background-portal"_s))
    {
        m_bus.registerObject(QString(platform::PortalSetting::path), &settings, QDBusConnection::ExportAllSlots);
        // Taken after the object is registered, so the service is ready to answer as soon as its
        // name can be found.
        registered = m_bus.registerService(QString(platform::PortalSetting::service));
    }
    ~FakeBackgroundPortal()
    {
        // Frees the name and closes the named connection, so the next test can set up its own
        // portal under it.
        m_bus.unregisterService(QString(platform::PortalSetting::service));
        m_bus.unregisterObject(QString(platform::PortalSetting::path));
        QDBusConnection::disconnectFromBus(u"fake-background-portal"_s);
    }

    // Sends a change in the background namespace; the key is the caller's choice, so it can match
    // the one just read.
    void announce(const QString &key, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString(platform::PortalSetting::path),
                                                         QString(platform::PortalSetting::interface), u"SettingChanged"_s);
        signal << u"org.gnome.desktop.background"_s << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    FakeBackgroundSettings settings;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

} // namespace

TEST(PortalDesktopBackgroundDBus, ReadsTheKeyOfTheAppearanceOnceAndFollowsNoChange)
{
    FakeBackgroundPortal portal;
    ASSERT_TRUE(portal.registered);
    portal.settings.light = u"file:///usr/share/backgrounds/day.jpg"_s;
    portal.settings.dark = u"file:///usr/share/backgrounds/night.jpg"_s;

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // One portal serves both rounds, so the keys from the light round must be dropped before
        // the dark one is checked.
        portal.settings.asked.clear();
        BackgroundTime time;
        // The callback tells the reader whether the appearance is dark: false leads to
        // "picture-uri", true to "picture-uri-dark".
        platform::PortalDesktopBackground background(time.scheduler, [dark] { return dark; });
        QList<std::optional<QUrl>> heard;
        background.read([&heard](const std::optional<QUrl> &picture) { heard.append(picture); });
        ASSERT_TRUE(QTest::qWaitFor([&heard] { return !heard.isEmpty(); }, 5000));
        EXPECT_EQ(heard.constFirst(), QUrl(dark ? u"file:///usr/share/backgrounds/night.jpg"_s
                                                : u"file:///usr/share/backgrounds/day.jpg"_s));
        EXPECT_EQ(portal.settings.asked, QStringList{dark ? u"org.gnome.desktop.background picture-uri-dark"_s
                                                          : u"org.gnome.desktop.background picture-uri"_s});
        // Changes the very key that was read, the one a follower would react to.
        portal.announce(dark ? u"picture-uri-dark"_s : u"picture-uri"_s, u"file:///elsewhere.jpg"_s);
        // There is no event to wait for when nothing should happen, so the signal gets 200 ms to
        // arrive.
        QTest::qWait(200);
        EXPECT_EQ(heard.size(), 1) << "a later change is not told";
    }
}

TEST(PortalDesktopBackgroundDBus, EmptyOrOddValuesAndNoPortalMeanNone)
{
    {
        FakeBackgroundPortal portal;
        portal.settings.light = u""_s;
        BackgroundTime time;
        platform::PortalDesktopBackground background(time.scheduler, nullptr);
        // The outer optional tells whether the callback ran, the inner one what it reported.
        // Assigning an empty picture still fills the outer one, so "no picture" and "not told yet"
        // stay apart.
        std::optional<std::optional<QUrl>> heard;
        background.read([&heard](const std::optional<QUrl> &picture) { heard = picture; });
        ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.has_value(); }, 5000));
        EXPECT_EQ(*heard, std::nullopt);
    }
    platform::FakeClock clock;
    // Holds the report back until runDue, which makes the order of read and callback visible.
    platform::ManualScheduler scheduler(clock);
    platform::PortalDesktopBackground background(scheduler, nullptr, QDBusConnection(u"no bus"_s));
    std::optional<std::optional<QUrl>> heard;
    background.read([&heard](const std::optional<QUrl> &picture) { heard = picture; });
    EXPECT_FALSE(heard.has_value()) << "never from inside read";
    scheduler.runDue();
    // Checked before the value is taken out, as dereferencing an empty optional is undefined.
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, std::nullopt);
}

TEST(PortalDesktopBackground, PortalValuesStandForTheirPicture)
{
    // Text is accepted bare or wrapped in a variant, and its scheme is not judged here: an https
    // address comes back unchanged. Blank text, a number and an invalid variant give no picture.
    const struct {
        const char *name;
        QVariant value;
        std::optional<QUrl> picture;
    } cases[] = {
        {"file address", u"file:///usr/share/backgrounds/day.jpg"_s, QUrl(u"file:///usr/share/backgrounds/day.jpg"_s)},
        {"nested", QVariant::fromValue(QDBusVariant(u"file:///a.png"_s)), QUrl(u"file:///a.png"_s)},
        {"web address is passed on for the reader to refuse", u"https://example.com/a.png"_s,
         QUrl(u"https://example.com/a.png"_s)},
        {"empty", u""_s, std::nullopt},
        {"spaces", u"   "_s, std::nullopt},
        {"a number", 7u, std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::PortalDesktopBackground::pictureFrom(c.value), c.picture) << c.name;
}

#include "PortalDesktopBackgroundDBusTest.moc"
