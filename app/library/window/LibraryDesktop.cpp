#include "app/library/window/LibraryDesktop.h"

namespace app {

namespace {

class NoDesktop final : public LibraryDesktop {
public:
    std::optional<vavi::VaviTargetApp> frontmost() override { return std::nullopt; }
    std::unique_ptr<QObject> watchActivations(std::function<void()>) override { return nullptr; }
    void activate(const vavi::VaviTargetApp &) override {}
    QString browserName() override { return {}; }
};

} // namespace

std::unique_ptr<LibraryDesktop> LibraryDesktop::none()
{
    return std::make_unique<NoDesktop>();
}

} // namespace app
