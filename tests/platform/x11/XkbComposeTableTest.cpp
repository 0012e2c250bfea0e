#include "platform/x11/XkbComposeTable.h"

#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

namespace {

// A window that takes text as a text field does: it answers that it takes input methods and
// keeps what the keys and the input context give it.
class TextWindow final : public QWindow {
public:
    QString typed;
    int keyPresses = 0;
    // Releases are never held back by the input context: once one came, the press before it
    // has been through the context.
    int keyReleases = 0;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethodQuery: {
            auto *query = static_cast<QInputMethodQueryEvent *>(event);
            query->setValue(Qt::ImEnabled, true);
            query->accept();
            return true;
        }
        case QEvent::InputMethod:
            typed += static_cast<QInputMethodEvent *>(event)->commitString();
            return true;
        case QEvent::KeyPress:
            ++keyPresses;
            typed += static_cast<QKeyEvent *>(event)->text();
            return true;
        case QEvent::KeyRelease:
            ++keyReleases;
            return true;
        default:
            return QWindow::event(event);
        }
    }
};

// Sets the test server's keyboard options as the desktop's keyboard settings do.
int setKeyboardOptions(const QString &options)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-option"), options});
}

} // namespace

// Reading the table ahead reaches no view, and leaves a compose sequence under way to go on.
TEST(XkbComposeTableX11, LoadsAheadWithoutTypingOrBreakingASequence)
{
    TextWindow window;
    window.resize(200, 60);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &window; }, 10000));

    platform::XkbComposeTable::load();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.keyPresses, 0);
    EXPECT_TRUE(window.typed.isEmpty());

    // The test server's keyboard has no compose key of its own: the right Alt key becomes one
    // until the test ends.
    ASSERT_EQ(setKeyboardOptions(QStringLiteral("compose:ralt")), 0);
    const auto restore = qScopeGuard([] { setKeyboardOptions(QString()); });
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Multi_key"), QStringLiteral("apostrophe")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.keyReleases >= 2; }, 10000));
    platform::XkbComposeTable::load();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("e")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.typed.isEmpty(); }, 10000));
    EXPECT_EQ(window.typed, QStringLiteral("é"));
}
