#include "platform/x11/X11PanelWindow.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRasterWindow>
#include <QTest>

// The focus as the X server holds it, on the window the window manager gave it to.
TEST(X11PanelWindowX11, TellsWhetherAWindowHasTheInputFocus)
{
    const platform::X11PanelWindow x11;
    QRasterWindow focused;
    QRasterWindow other;
    for (QRasterWindow *window : {&other, &focused}) {
        window->resize(120, 80);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    focused.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.hasInputFocus(static_cast<std::uint32_t>(focused.winId())); }, 10000));
    EXPECT_FALSE(x11.hasInputFocus(static_cast<std::uint32_t>(other.winId())));
    EXPECT_FALSE(platform::X11PanelWindow(QByteArrayLiteral(":4093")).hasInputFocus(static_cast<std::uint32_t>(focused.winId())));
}
