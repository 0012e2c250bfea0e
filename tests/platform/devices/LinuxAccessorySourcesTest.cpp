/*
 * A table of UPower device types is run through both halves of the accessory path. Each row
 * becomes a UPower property map, powerSourceDescription turns it into a description, and the
 * category text in that description goes to accessoryBatteryKind, which must return the row's
 * kind. The two functions share only that text, so the test fails if either side changes its
 * wording alone.
 */
#include "platform/devices/LinuxAccessorySources.h"

#include "kit/widgets/devices/AccessoryBatteryKind.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct UPowerKind {
    const char *name;
    uint type;
    kit::AccessoryBatteryKind kind;
};

class LinuxAccessorySourcesKinds : public ::testing::TestWithParam<UPowerKind> {};

// UPower's kind reaches the readers as a category they know, so a plainly named accessory is
// still told apart by it.
TEST_P(LinuxAccessorySourcesKinds, NameTheCategoryTheReadersKnow)
{
    // Type is wrapped as a uint, the width UPower sends. The model names no kind of device, so
    // only the category can decide the result.
    const QVariantMap device{{u"Type"_s, QVariant::fromValue(GetParam().type)},
                             {u"Model"_s, u"Thing"_s},
                             {u"Percentage"_s, 50.0}};
    const std::optional<QVariantMap> description = platform::LinuxAccessorySources::powerSourceDescription(device, {});
    ASSERT_TRUE(description);
    const QString category = description->value(u"Accessory Category"_s).toString();
    EXPECT_EQ(kit::accessoryBatteryKind(u"Thing"_s, category, false), GetParam().kind) << category.toStdString();
}

// The row's name ends the test's name, as in .../mouse, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(UPower, LinuxAccessorySourcesKinds,
                         ::testing::Values(UPowerKind{"mouse", 5, kit::AccessoryBatteryKind::mouse},
                                           UPowerKind{"keyboard", 6, kit::AccessoryBatteryKind::keyboard},
                                           UPowerKind{"gamingInput", 12, kit::AccessoryBatteryKind::gameController},
                                           UPowerKind{"touchpad", 14, kit::AccessoryBatteryKind::magicTrackpad},
                                           UPowerKind{"speakers", 18, kit::AccessoryBatteryKind::speaker},
                                           UPowerKind{"headphones", 19, kit::AccessoryBatteryKind::headphones}),
                         [](const ::testing::TestParamInfo<UPowerKind> &row) { return std::string(row.param.name); });

} // namespace
