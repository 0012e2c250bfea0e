#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/house/HouseScheme.h"
#include "kit/house/HouseSystemScheme.h"

#include <QObject>

#include <memory>

namespace kit {

// What the user chose in the settings.
enum class HouseAppearancePreference { system, light, dark };

template <>
struct EnumNames<HouseAppearancePreference> {
    static constexpr std::array<std::string_view, 3> names{"system", "light", "dark"};
};

// Whether the House palette draws its dark values: the user's choice, or with `system` the
// desktop's preference as it changes. Until the desktop has answered, it is light.
class HouseAppearance final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
public:
    // `system` may be null: then `system` means light.
    explicit HouseAppearance(std::unique_ptr<HouseSystemScheme> system, QObject *parent = nullptr);
    ~HouseAppearance() override;

    HouseAppearancePreference preference() const { return m_preference; }
    void setPreference(HouseAppearancePreference preference);

    HouseScheme scheme() const;
    bool isDark() const { return scheme() == HouseScheme::dark; }

Q_SIGNALS:
    void isDarkChanged();

private:
    void update(HouseAppearancePreference preference, HouseScheme systemScheme);

    std::unique_ptr<HouseSystemScheme> m_system;
    HouseAppearancePreference m_preference = HouseAppearancePreference::system;
    HouseScheme m_systemScheme = HouseScheme::light;
};

} // namespace kit
