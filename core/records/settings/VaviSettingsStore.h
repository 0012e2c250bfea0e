#pragma once

#include "core/records/settings/VaviSettings.h"
#include "kit/files/UserDefaults.h"

namespace vavi {

// Keeps the settings between launches as one JSON value in the application's user defaults.
// It never fails: whatever is stored, loading gives usable settings.
class VaviSettingsStore {
public:
    // The application's own user-defaults domain and the key the settings live under.
    static QString domain();
    static QString key();

    explicit VaviSettingsStore(kit::UserDefaults defaults);
    // The store over the application's standard user defaults.
    static VaviSettingsStore standard();

    // The stored settings; the defaults when nothing usable is stored (no value, a value
    // that is not data, data that is not a JSON object). Bad fields fall back one by one.
    VaviSettings load() const;
    // Stores the settings, replacing what was there. When the stored bytes are already the
    // ones it would write, nothing is written, so an unchanged value never touches the file.
    void save(const VaviSettings &settings);

private:
    kit::UserDefaults m_defaults;
};

} // namespace vavi
