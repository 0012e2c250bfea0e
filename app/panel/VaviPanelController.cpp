#include "app/panel/VaviPanelController.h"

#include "app/panel/VaviPanelQuickLook.h"

namespace app {

struct VaviPanelController::Views {};

VaviPanelController::VaviPanelController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_quickLook(std::make_unique<VaviPanelQuickLook>(m_services.scratchRoot))
{
}

VaviPanelController::~VaviPanelController() = default;

} // namespace app
