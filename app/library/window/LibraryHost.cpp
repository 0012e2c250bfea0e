#include "app/library/window/LibraryHost.h"

#include <QQmlEngine>

namespace app {

namespace {

class AloneHost final : public LibraryHost {
public:
    QQmlEngine &qmlEngine() override
    {
        // Kept after the first call, so what one caller installs in the engine is there for the
        // next.
        if (!m_engine)
            m_engine = std::make_unique<QQmlEngine>();
        return *m_engine;
    }
    QObject *mainMenu() override { return nullptr; }
    ViewPictures *pictures() override { return nullptr; }
    void openSettings(std::optional<ShellWindows::SettingsPage>) override {}
    void hideOurWindows() override {}
    void adopt(QWindow &) override {}

private:
    std::unique_ptr<QQmlEngine> m_engine;
};

} // namespace

std::unique_ptr<LibraryHost> LibraryHost::alone()
{
    return std::make_unique<AloneHost>();
}

} // namespace app
