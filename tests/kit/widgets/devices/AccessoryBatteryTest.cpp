/*
 * Pins down the battery value type and the lookups around it. Building a battery orders and clamps
 * its parts, and the choice of the primary part is then tested on batteries built that way. The
 * rest are tables for working out a device's kind from its name and category, and for the symbols,
 * titles and names of kinds and roles.
 */
#include "kit/widgets/devices/AccessoryBattery.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::AccessoryBattery;
using Kind = kit::AccessoryBatteryKind;
using Role = kit::AccessoryBatteryRole;
using Part = AccessoryBattery::Part;

TEST(AccessoryBattery, KeepsPartsInRoleOrderAndClamped)
{
    // Sorting keeps equal roles in their given order and drops none: the left part at -5 becomes 0
    // and stays ahead of the left one at 60. The case's 130 becomes 100.
    const AccessoryBattery battery = AccessoryBattery::make(
        u"id"_s, u"Buds"_s, Kind::earbuds,
        {Part::make(Role::chargingCase, 130, false), Part::make(Role::right, 20, true), Part::make(Role::left, -5, false),
         Part::make(Role::left, 60, false)});
    EXPECT_EQ(battery.parts, (std::vector<Part>{{Role::left, 0, false}, {Role::left, 60, false}, {Role::right, 20, true}, {Role::chargingCase, 100, false}}));
    // Both left parts and the right one count; the case does not.
    EXPECT_EQ(battery.earbudParts().size(), 3u);
    EXPECT_EQ(battery.casePart(), (Part{Role::chargingCase, 100, false}));
}

TEST(AccessoryBattery, ThePrimaryPartIsTheWeakerBudNeverTheCase)
{
    // Buds at 40 and 25 give the right one, and a tie at 30 goes to the left, which comes first. A
    // main part at 70 beats a case at 10, so the case is chosen only when it is alone, and no
    // parts give no primary.
    const struct {
        std::vector<Part> parts;
        std::optional<Part> primary;
    } cases[] = {
        {{{Role::left, 40, false}, {Role::right, 25, false}, {Role::chargingCase, 90, false}}, Part{Role::right, 25, false}},
        {{{Role::left, 30, false}, {Role::right, 30, true}}, Part{Role::left, 30, false}},
        {{{Role::main, 70, false}, {Role::chargingCase, 10, false}}, Part{Role::main, 70, false}},
        {{{Role::chargingCase, 50, false}}, Part{Role::chargingCase, 50, false}},
        {{}, std::nullopt},
    };
    for (const auto &[parts, primary] : cases)
        EXPECT_EQ(AccessoryBattery::make(u"id"_s, u"name"_s, Kind::other, parts).primaryPart(), primary) << parts.size();
}

TEST(AccessoryBattery, TheKindComesFromTheNameThenTheCategory)
{
    // More specific names must win: "AirPods Max" and "AirPods Pro" both contain "AirPods". The
    // category decides when the name says nothing, in any case of letters, but "gaming-input"
    // matches no kind. With neither, the presence of buds gives earbuds, and without them the kind
    // is other.
    const struct {
        QString name;
        std::optional<QString> category;
        // Whether the device reported left or right parts; it turns "Thing" from other into
        // earbuds.
        bool hasEarbuds;
        Kind kind;
    } cases[] = {
        {u"Anna's AirPods Max"_s, {}, false, Kind::airpodsMax},
        {u"AirPods Pro"_s, {}, true, Kind::airpodsPro},
        {u"AirPods"_s, {}, true, Kind::airpods},
        {u"Magic Mouse 2"_s, {}, false, Kind::magicMouse},
        {u"Magic Keyboard"_s, {}, false, Kind::magicKeyboard},
        {u"My Trackpad"_s, {}, false, Kind::magicTrackpad},
        {u"Desk Keys"_s, u"Keyboard"_s, false, Kind::keyboard},
        {u"Beats Studio Buds"_s, {}, true, Kind::earbuds},
        {u"Powerbeats"_s, {}, true, Kind::earbuds},
        {u"Beats Solo"_s, {}, false, Kind::headphones},
        {u"Xbox Controller"_s, {}, false, Kind::gameController},
        {u"HomePod mini"_s, {}, false, Kind::speaker},
        {u"Thing"_s, u"HEADSET"_s, false, Kind::headphones},
        {u"Thing"_s, u"game controller"_s, false, Kind::gameController},
        {u"Thing"_s, u"gaming-input"_s, false, Kind::other},
        {u"Thing"_s, {}, false, Kind::other},
        {u"Thing"_s, {}, true, Kind::earbuds},
    };
    for (const auto &[name, category, hasEarbuds, kind] : cases)
        EXPECT_EQ(kit::accessoryBatteryKind(name, category, hasEarbuds), kind) << name.toStdString();
}

TEST(AccessoryBattery, SymbolsTitlesAndRawValues)
{
    // The symbol depends on both kind and role: the case of one kind differs from that of another,
    // and plain earbuds use one general symbol for the left bud.
    const struct {
        Kind kind;
        Role role;
        QString symbol;
    } cases[] = {
        {Kind::airpods, Role::chargingCase, u"airpods.chargingcase"_s},  {Kind::airpodsPro, Role::chargingCase, u"airpodspro.chargingcase.wireless"_s},
        {Kind::earbuds, Role::chargingCase, u"earbuds.case"_s},          {Kind::airpodsPro, Role::left, u"airpodpro.left"_s},
        {Kind::airpodsPro, Role::right, u"airpodpro.right"_s},           {Kind::airpods, Role::right, u"airpod.right"_s},
        {Kind::earbuds, Role::left, u"earbuds"_s},                       {Kind::mouse, Role::main, u"computermouse"_s},
    };
    for (const auto &[kind, role, symbol] : cases)
        EXPECT_EQ(kit::partSymbol(kind, role), symbol) << kit::enumName(kind).toStdString();
    // Compares the two titles with each other, so their wording may change as long as they stay
    // the same.
    EXPECT_EQ(kit::kindTitle(Kind::airpodsMax), kit::kindTitle(Kind::headphones));
    EXPECT_EQ(kit::kindTitle(Kind::magicTrackpad), u"Trackpad"_s);
    // The raw value 3 is the last role; 4 and negative values give none instead of an invalid
    // role.
    EXPECT_EQ(kit::roleFromRaw(4), std::nullopt);
    EXPECT_EQ(kit::roleFromRaw(-1), std::nullopt);
    EXPECT_EQ(kit::roleFromRaw(3), Role::main);
    EXPECT_EQ(kit::roleLabel(Role::left), u"Left"_s);
    // A device without separate parts needs no side beside its level, so there is no label.
    EXPECT_EQ(kit::roleLabel(Role::main), std::nullopt);
    EXPECT_EQ(kit::enumFromName<Kind>(u"magicTrackpad"), Kind::magicTrackpad);
    // Names must match exactly, including the case of the first letter.
    EXPECT_EQ(kit::enumFromName<Kind>(u"MagicTrackpad"), std::nullopt);
}
