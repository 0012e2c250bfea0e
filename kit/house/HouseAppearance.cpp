#include "kit/house/HouseAppearance.h"

#include <utility>

namespace kit {

HouseAppearance::HouseAppearance(std::unique_ptr<HouseSystemScheme> system, QObject *parent)
    : QObject(parent), m_system(std::move(system))
{
    if (m_system)
        m_system->follow([this](HouseScheme scheme) { update(m_preference, scheme); });
}

HouseAppearance::~HouseAppearance() = default;

void HouseAppearance::setPreference(HouseAppearancePreference preference)
{
    update(preference, m_systemScheme);
}

HouseScheme HouseAppearance::scheme() const
{
    switch (m_preference) {
    case HouseAppearancePreference::light:
        return HouseScheme::light;
    case HouseAppearancePreference::dark:
        return HouseScheme::dark;
    case HouseAppearancePreference::system:
        break;
    }
    return m_systemScheme;
}

void HouseAppearance::update(HouseAppearancePreference preference, HouseScheme systemScheme)
{
    const bool wasDark = isDark();
    m_preference = preference;
    m_systemScheme = systemScheme;
    if (isDark() != wasDark)
        Q_EMIT isDarkChanged();
}

} // namespace kit
