/*
 * Checks on a real session bus that a posted notice reaches the observer of its name with its
 * object text, and reaches nobody once the observation is reset.
 */
#include "platform/dbus/DBusNotificationCenter.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace Qt::StringLiterals;

TEST(DBusNotificationCenterDBus, ObserversHearPostsUntilTheirObservationEnds)
{
    platform::DBusNotificationCenter center;
    QStringList heard;
    auto observation = center.observe(u"app.orlanthe.shared.changed"_s, [&heard](const std::optional<QString> &object) {
        heard.append(object.value_or(u"<none>"_s));
    });
    auto other = center.observe(u"app.orlanthe.shared.other"_s, [&heard](const std::optional<QString> &) {
        heard.append(u"wrong name"_s);
    });
    center.post(u"app.orlanthe.shared.changed"_s, u"test-x/clipboard-pins"_s);
    EXPECT_TRUE(QTest::qWaitFor([&heard] { return !heard.isEmpty(); }, 10000));
    EXPECT_EQ(heard, QStringList{u"test-x/clipboard-pins"_s});

    observation.reset();
    center.post(u"app.orlanthe.shared.changed"_s, u"again"_s);
    // Silence gives nothing to wait for, so the loop runs for a fixed time in which a stray
    // delivery could arrive.
    QTest::qWait(200);
    EXPECT_EQ(heard.size(), 1);
}
