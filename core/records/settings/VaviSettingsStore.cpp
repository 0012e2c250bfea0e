#include "core/records/settings/VaviSettingsStore.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString VaviSettingsStore::domain()
{
    return u"app.orlanthe.vavi"_s;
}

QString VaviSettingsStore::key()
{
    return u"vaviSettings"_s;
}

VaviSettingsStore::VaviSettingsStore(kit::UserDefaults defaults) : m_defaults(std::move(defaults)) {}

VaviSettingsStore VaviSettingsStore::standard()
{
    return VaviSettingsStore(kit::UserDefaults(domain()));
}

VaviSettings VaviSettingsStore::load() const
{
    const std::optional<QByteArray> bytes = m_defaults.data(key());
    if (!bytes)
        return VaviSettings();
    // A value that is not a JSON object gives the defaults; it stays stored until the next
    // change replaces it, so nothing the user had is destroyed by merely reading.
    kit::json::Result<VaviSettings> settings = VaviSettings::decode(*bytes);
    if (!settings)
        return VaviSettings();
    return std::move(*settings);
}

void VaviSettingsStore::save(const VaviSettings &settings)
{
    const QByteArray bytes = settings.encode();
    if (m_defaults.data(key()) == bytes)
        return;
    m_defaults.setData(key(), bytes);
    m_defaults.sync();
}

} // namespace vavi
