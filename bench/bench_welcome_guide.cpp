// The settings guide's follow step, which runs 30 times a second while the guide is up: the
// desktop lists 50 windows, the settings application is in front and its window does not move,
// so each step reads the list, chooses the window and leaves the panel where it is.
#include "kit/welcome/qml/SystemSettingsGuide.h"
#include "platform/fake/FakeGuideDesktop.h"
#include "platform/fake/ManualScheduler.h"

#include <benchmark/benchmark.h>

namespace {

const QString settingsID = QStringLiteral("org.gnome.Settings");

// Other applications' windows above and below, a few small settings dialogs, and the settings
// application's main window, with the settings application in front.
platform::FakeGuideDesktop listedDesktop()
{
    using Window = kit::GuideDesktop::Window;
    platform::FakeGuideDesktop desktop;
    desktop.front = kit::GuideDesktop::FrontApp{settingsID, 400};
    for (int i = 0; i < 50; ++i) {
        const bool settings = i % 10 == 3;
        desktop.list.append(Window{.pid = settings ? 400 : 1000 + i,
                                   .type = i % 7 == 0 ? Window::Type::other : Window::Type::normal,
                                   .frame = QRectF(10 * i, 8 * i, settings ? 280 : 700 + i, 500)});
    }
    desktop.list[13].frame = QRectF(120, 90, 900, 640);
    return desktop;
}

class StillPanel final : public kit::SystemSettingsGuidePanel {
public:
    bool isVisible() const override { return m_visible; }
    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) override { m_frame = frame; }
    void show() override { m_visible = true; }
    void hide() override { m_visible = false; }

private:
    bool m_visible = false;
    QRectF m_frame;
};

void BM_GuideFollowStep(benchmark::State &state)
{
    platform::ManualScheduler scheduler;
    platform::FakeGuideDesktop desktop = listedDesktop();
    kit::SystemSettingsGuide guide(scheduler, desktop, {.settingsDesktopID = settingsID},
                                   [](kit::SystemSettingsGuide &) { return std::make_unique<StillPanel>(); });
    guide.show(QStringLiteral("Pellmar Clipboard"), QStringLiteral("Find it"), QStringLiteral("Switch it on"),
               QStringLiteral("Allowed"));
    for (auto _ : state)
        guide.followStep();
    benchmark::DoNotOptimize(guide.panel()->frame());
}
BENCHMARK(BM_GuideFollowStep);

} // namespace
