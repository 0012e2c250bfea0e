/*
 * Checks the key filter with two windows that count the key presses reaching them. The filter asks
 * one callback which window a key belongs to and a second whether the key is taken. A key that is
 * taken stops there, and another goes on to its window. The filter works for as long as it lives,
 * so the inner scope ends it before the last key.
 */
#include "app/panel/keys/PanelKeyFilter.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

using namespace app;
using KeyWindow = PanelHost::KeyWindow;

namespace {

// A window that counts the keys it was given.
class CountingWindow final : public QWindow {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

TEST(PanelKeyFilter, RoutesEachKeyOnceBeforeItsWindowAndSwallowsWhatItTakes)
{
    CountingWindow panel;
    CountingWindow other;
    std::vector<std::pair<int, KeyWindow>> seen;
    {
        PanelKeyFilter filter([&](const QWindow *window) { return window == &panel ? KeyWindow::panel : KeyWindow::other; },
                              [&](const KeyTranslator::Event &event, KeyWindow window) {
                                  // Noted before the answer, so a key routed twice would show up
                                  // as an extra entry.
                                  seen.emplace_back(event.key, window);
                                  return event.key == Qt::Key_Escape;
                              });
        QTest::keyClick(&panel, Qt::Key_Escape);
        QTest::keyClick(&panel, Qt::Key_A);
        QTest::keyClick(&other, Qt::Key_B);
    }
    const std::vector<std::pair<int, KeyWindow>> expected{
        {Qt::Key_Escape, KeyWindow::panel}, {Qt::Key_A, KeyWindow::panel}, {Qt::Key_B, KeyWindow::other}};
    EXPECT_EQ(seen, expected);
    // Escape was taken; the other keys reached their windows.
    EXPECT_EQ(panel.keys, 1);
    EXPECT_EQ(other.keys, 1);

    // Gone, it sees nothing more.
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(seen.size(), expected.size());
    // A's press and this second Escape, which nothing swallowed, make two.
    EXPECT_EQ(panel.keys, 2);
}

} // namespace
