/*
 * Checks the window where no lock screen support exists, over each mix of forced and interactive.
 */
#include "kit/widgets/menubar/LockScreenWindow.h"

#include <gtest/gtest.h>

TEST(LockScreenWindow, NeverGoesAboveTheLockerAndNeverTakesTheFocus)
{
    EXPECT_FALSE(kit::LockScreenWindow::isSupported());
    for (const bool force : {false, true}) {
        for (const bool interactive : {false, true}) {
            QWindow content;
            kit::LockScreenWindow window(content);
            window.setInteractive(interactive);
            EXPECT_FALSE(window.show(QRect(10, 20, 300, 100), force)) << force << interactive;
            // Showing reports false either way, because the window isn't on the lock screen. Force
            // decides only whether the content appears as an ordinary window, so its geometry is
            // checked in that case alone.
            EXPECT_EQ(content.isVisible(), force) << force << interactive;
            EXPECT_FALSE(window.isOnLockScreen());
            EXPECT_TRUE(content.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
            EXPECT_TRUE(content.flags().testFlag(Qt::WindowStaysOnTopHint));
            // Without interaction, input passes through to what lies beneath; the focus is refused
            // in both cases.
            EXPECT_EQ(content.flags().testFlag(Qt::WindowTransparentForInput), !interactive);
            if (force) {
                EXPECT_EQ(content.geometry(), QRect(10, 20, 300, 100));
            }
            window.hide();
            EXPECT_FALSE(content.isVisible());
        }
    }
}
