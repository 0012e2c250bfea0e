/*
 * Checks the plain value type behind a connected device. Raw percentages are clamped into levels,
 * levels get a tone, and a map of levels by part is reduced to a single summary or listed in a
 * fixed order. The remaining tests tie kinds and parts to their symbols, labels and exact names.
 * Most checks are tables of input and expected result, so a new rule usually means a new row, and
 * the loops print the row's values when one fails.
 */
#include "kit/widgets/devices/ConnectedDevice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::ConnectedDevice;
using kit::ConnectedDeviceKind;
using Part = ConnectedDevice::Part;
using Level = ConnectedDevice::Level;
using Tone = ConnectedDevice::Tone;

namespace {

// Id and name are the same for each device built here, so a differing result can come from the
// levels or the kind alone.
ConnectedDevice deviceWith(std::map<Part, Level> levels, ConnectedDeviceKind kind = ConnectedDeviceKind::earbuds)
{
    return {.id = u"name:buds"_s, .name = u"Buds"_s, .kind = kind, .levels = std::move(levels)};
}

} // namespace

TEST(ConnectedDevice, LevelsClampAndTakeTheirTone)
{
    EXPECT_EQ(Level::clamped(130, false).percent, 100);
    EXPECT_EQ(Level::clamped(-5, true), (Level{.percent = 0, .isCharging = true}));
    // The limit has to be applied at full 64-bit width. Cut to 32 bits first, this value would
    // become -1 and clamp to 0 instead of 100.
    EXPECT_EQ(Level::clamped(std::numeric_limits<qint64>::max(), false).percent, 100);
    const struct {
        Level level;
        // The rows sit on both sides of each boundary: up to 20 is low, 21 to 39 is a warning, 40
        // and above is good. Charging overrides the number, so 5 percent on the charger is good.
        Tone tone;
    } cases[] = {{{20, false}, Tone::low},     {{21, false}, Tone::warning}, {{39, false}, Tone::warning},
                 {{40, false}, Tone::good},    {{5, true}, Tone::good},      {{0, false}, Tone::low}};
    for (const auto &[level, tone] : cases)
        EXPECT_EQ(ConnectedDevice::toneOf(level), tone) << level.percent << " charging " << level.isCharging;
}

TEST(ConnectedDevice, TheSummaryIsTheWeakerBudElseTheDeviceElseTheCase)
{
    // A bud outranks the case even when the case is lower: with buds at 50 and 10 and the case at
    // 5, the summary is 10. A single bud is enough for that. Without buds the main level wins, 70
    // over a case at 20, and the case counts when it is the sole level. Two buds at 30 give the
    // one that is not charging.
    const struct {
        std::map<Part, Level> levels;
        std::optional<Level> summary;
    } cases[] = {
        {{{Part::left, {30, false}}, {Part::right, {30, true}}}, Level{30, false}},
        {{{Part::left, {50, false}}, {Part::right, {10, false}}, {Part::chargingCase, {5, false}}}, Level{10, false}},
        {{{Part::right, {10, false}}, {Part::chargingCase, {90, false}}}, Level{10, false}},
        {{{Part::chargingCase, {50, false}}}, Level{50, false}},
        {{{Part::main, {70, false}}, {Part::chargingCase, {20, false}}}, Level{70, false}},
        {{}, std::nullopt},
    };
    for (const auto &[levels, summary] : cases)
        EXPECT_EQ(deviceWith(levels).summaryLevel(), summary) << levels.size();

    // The parts are listed here in a different order from the one expected, because the map sorts
    // them by enumerator value. Views that index into the part levels rely on that order.
    const ConnectedDevice three = deviceWith({{Part::main, {1, false}}, {Part::chargingCase, {2, false}}, {Part::right, {3, false}}});
    std::vector<Part> order;
    for (const auto &[part, level] : three.partLevels())
        order.push_back(part);
    EXPECT_EQ(order, (std::vector{Part::right, Part::chargingCase, Part::main}));
    EXPECT_TRUE(three.hasLevels());
    EXPECT_FALSE(deviceWith({}).hasLevels());
}

TEST(ConnectedDevice, SymbolsFollowTheKindAndPart)
{
    // Symbol names are irregular and must match to the letter: one bud is "airpodpro.left", while
    // its case is "airpodspro.chargingcase.wireless". A part with no picture of its own gives
    // nullopt, not the symbol of the whole device.
    const struct {
        ConnectedDeviceKind kind;
        Part part;
        std::optional<QString> symbol;
    } cases[] = {
        {ConnectedDeviceKind::speaker, Part::left, std::nullopt},
        {ConnectedDeviceKind::speaker, Part::main, u"hifispeaker"_s},
        {ConnectedDeviceKind::studioBuds, Part::chargingCase, u"earbuds.case"_s},
        {ConnectedDeviceKind::studioBuds, Part::right, std::nullopt},
        {ConnectedDeviceKind::airpodsPro, Part::left, u"airpodpro.left"_s},
        {ConnectedDeviceKind::airpodsPro, Part::chargingCase, u"airpodspro.chargingcase.wireless"_s},
        {ConnectedDeviceKind::airpods3, Part::right, u"airpod.gen3.right"_s},
        {ConnectedDeviceKind::airpods3, Part::chargingCase, u"airpods.gen3.chargingcase.wireless"_s},
        {ConnectedDeviceKind::airpods, Part::left, u"airpod.left"_s},
        {ConnectedDeviceKind::airpods, Part::chargingCase, u"airpods.chargingcase"_s},
        {ConnectedDeviceKind::airpods4, Part::main, u"airpods.gen3"_s},
    };
    for (const auto &[kind, part, symbol] : cases)
        EXPECT_EQ(deviceWith({}, kind).symbol(part), symbol) << kit::enumName(kind).toStdString() << " " << kit::enumName(part).toStdString();
    // The main part has to agree with the kind's own symbol for every kind, so the two lookups
    // cannot drift apart.
    for (const ConnectedDeviceKind kind : kit::allCases<ConnectedDeviceKind>())
        EXPECT_EQ(deviceWith({}, kind).symbol(Part::main), kit::kindSymbol(kind));
}

TEST(ConnectedDevice, KindsAndPartsAreMadeOnlyFromTheirExactNames)
{
    EXPECT_EQ(ConnectedDevice::partFromRaw(2), Part::chargingCase);
    // Raw numbers outside the enumeration, on either side, give nullopt and not an invalid Part.
    EXPECT_EQ(ConnectedDevice::partFromRaw(4), std::nullopt);
    EXPECT_EQ(ConnectedDevice::partFromRaw(-1), std::nullopt);
    EXPECT_EQ(ConnectedDevice::shortLabel(Part::chargingCase), u"Case"_s);
    EXPECT_EQ(ConnectedDevice::shortLabel(Part::main), std::nullopt);
    EXPECT_EQ(kit::enumFromName<ConnectedDeviceKind>(u"magicMouse"), ConnectedDeviceKind::magicMouse);
    // Matching is case sensitive, so a name that differs in its first letter alone is refused.
    EXPECT_EQ(kit::enumFromName<ConnectedDeviceKind>(u"MagicMouse"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<ConnectedDeviceKind>(u"Airpods"), std::nullopt);

    // Earbuds are exactly the kinds labelled so; peripherals exactly the input kinds.
    int earbuds = 0;
    int peripherals = 0;
    for (const ConnectedDeviceKind kind : kit::allCases<ConnectedDeviceKind>()) {
        EXPECT_EQ(kit::kindIsEarbuds(kind), kit::kindLabel(kind) == u"Earbuds"_s);
        EXPECT_FALSE(kit::kindIsEarbuds(kind) && kit::kindIsPeripheral(kind));
        earbuds += kit::kindIsEarbuds(kind);
        peripherals += kit::kindIsPeripheral(kind);
    }
    // Fixed totals make a new earbud or peripheral kind fail here until its grouping has been
    // decided.
    EXPECT_EQ(earbuds, 8);
    EXPECT_EQ(peripherals, 6);
    // Two kinds can share one label, so a label cannot be turned back into a kind.
    EXPECT_EQ(kit::kindLabel(ConnectedDeviceKind::airpodsMax), kit::kindLabel(ConnectedDeviceKind::headphones));
}
