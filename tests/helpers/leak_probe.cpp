// A window shown and closed the way the view suites do it, to prove what the leak check at a
// test process's exit sees.
//   leak_probe          shows a Qt Quick window, closes it, ends: must leave no leak behind
//   leak_probe --leak   the same, and also loses a block of its own: the check must name it
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <cstring>

namespace {

// Not inlined, so that the lost block's stack names this function whatever the optimiser does.
[[gnu::noinline]] void plantedLeak()
{
    // The one raw allocation meant never to be freed: the check must report it.
    char *volatile lost = new char[64];
    lost[0] = 1;
    lost = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    const bool leak = argc == 2 && std::strcmp(argv[1], "--leak") == 0;
    QGuiApplication app(argc, argv);
    {
        QQuickWindow window;
        window.resize(200, 120);
        window.setColor(Qt::darkCyan);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 3;
        if (window.grabWindow().isNull())
            return 4;
    }
    if (leak)
        plantedLeak();
    return 0;
}
