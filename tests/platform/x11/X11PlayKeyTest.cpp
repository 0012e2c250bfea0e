#include "platform/x11/X11PlayKey.h"

#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(X11PlayKey, NoXServerPressesNothing)
{
    platform::X11PlayKey key(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(key.press());
}

TEST(X11PlayKeyX11, PressesAndReleasesThePlayKey)
{
    const platform::XcbConnection listener;
    ASSERT_TRUE(listener.isOpen());
    const xcb_keycode_t keycode = keycodeOf(listener, platform::X11PlayKey::playKeysym);
    if (keycode == 0)
        GTEST_SKIP() << "this server's keyboard map has no play key";
    ASSERT_EQ(grabAsAnotherClient(listener, keycode, XCB_MOD_MASK_ANY), 0);

    platform::X11PlayKey key;
    ASSERT_TRUE(key.press());
    QList<std::uint8_t> seen;
    const bool came = QTest::qWaitFor(
        [&] {
            while (xcb_generic_event_t *event = xcb_poll_for_event(listener.get())) {
                const std::uint8_t type = event->response_type & 0x7f;
                if ((type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
                    && reinterpret_cast<xcb_key_press_event_t *>(event)->detail == keycode)
                    seen.append(type);
                std::free(event);
            }
            return seen.size() >= 2;
        },
        10000);
    ungrabAsAnotherClient(listener, keycode, XCB_MOD_MASK_ANY);
    ASSERT_TRUE(came);
    EXPECT_EQ(seen, (QList<std::uint8_t>{XCB_KEY_PRESS, XCB_KEY_RELEASE}));
}
