/*
 * Pins down which sensor sources the catalog offers for each part of each kind of chip, and in
 * which order. A source is either a list of controller keys (smc) or a list of sensor names (hid),
 * and a part's list holds the candidates a reader tries from front to back. The expected lists are
 * written out in full in most tests, so adding, dropping or moving a candidate makes them fail.
 * Nothing is read from hardware here.
 */
#include "kit/widgets/sensors/MacSensorCatalog.h"

#include <gtest/gtest.h>

using kit::MacChip;
using kit::MacSensorPart;
using kit::MacSensorSource;
using Kind = MacChip::Kind;
using Tier = MacChip::Tier;
namespace MacSensorCatalog = kit::MacSensorCatalog;
using namespace Qt::StringLiterals;

namespace {

// These four sources close many of the lists below. The Linux names come last, after the Apple
// sensor names where a chip has both.
const MacSensorSource linuxCpu = MacSensorSource::hid({u"Package id"_s, u"Tctl"_s, u"Tdie"_s, u"CPU"_s});
const MacSensorSource linuxGpu = MacSensorSource::hid({u"edge"_s, u"junction"_s, u"GPU"_s});
const MacSensorSource cpuNames = MacSensorSource::hid({u"pACC MTR Temp Sensor"_s, u"eACC MTR Temp Sensor"_s});
const MacSensorSource gpuNames = MacSensorSource::hid({u"GPU MTR Temp Sensor"_s});

} // namespace

TEST(MacSensorCatalogTest, TheM4GraphicsListDependsOnTheTier)
{
    const QStringList shared{u"Tg0K"_s, u"Tg0L"_s, u"Tg0d"_s, u"Tg0e"_s, u"Tg0j"_s, u"Tg0k"_s};
    // The base tier differs from the higher ones in its first two keys alone; the six shared keys
    // follow in the same order.
    EXPECT_EQ(MacSensorCatalog::gpuSources(MacChip::m(4, Tier::base)),
              (QList{MacSensorSource::smc(QStringList{u"Tg0G"_s, u"Tg0H"_s} + shared), gpuNames, linuxGpu}));
    for (const Tier tier : {Tier::pro, Tier::max, Tier::ultra}) {
        EXPECT_EQ(MacSensorCatalog::gpuSources(MacChip::m(4, tier)),
                  (QList{MacSensorSource::smc(QStringList{u"Tg1U"_s, u"Tg1k"_s} + shared), gpuNames, linuxGpu}));
        // No other list changes with the tier.
        for (const MacSensorPart part : kit::allCases<MacSensorPart>()) {
            // Graphics is left out because its list does differ from the base tier's, as checked
            // just above.
            if (part != MacSensorPart::gpu) {
                EXPECT_EQ(MacSensorCatalog::sources(part, MacChip::m(4, tier)),
                          MacSensorCatalog::sources(part, MacChip::m(4, Tier::base)));
            }
        }
    }
}

TEST(MacSensorCatalogTest, ChipsWithoutTheirOwnRows)
{
    // Generation 6 has no controller keys of its own for the processor or graphics, so both lists
    // start at the sensor names. Battery keys do not depend on such a row and are still offered.
    const MacChip sixth = MacChip::m(6, Tier::pro);
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::cpu, sixth), (QList{cpuNames, linuxCpu}));
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::gpu, sixth), (QList{gpuNames, linuxGpu}));
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::soc, sixth),
              (QList{MacSensorSource::hid({u"SOC MTR Temp Sensor"_s}),
                     MacSensorSource::hid({u"PMU tdie"_s, u"PMU2 tdie"_s})}));
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::battery, sixth),
              (QList{MacSensorSource::smc({u"TB0T"_s}), MacSensorSource::smc({u"TB1T"_s, u"TB2T"_s}),
                     MacSensorSource::hid({u"gas gauge battery"_s})}));

    // A processor that is neither Apple's nor Intel's gets Linux's names alone.
    const MacChip unknown = MacChip::of(Kind::unknown);
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::cpu, unknown), QList{linuxCpu});
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::gpu, unknown), QList{linuxGpu});
    EXPECT_TRUE(MacSensorCatalog::sources(MacSensorPart::soc, unknown).isEmpty());
    EXPECT_TRUE(MacSensorCatalog::sources(MacSensorPart::battery, unknown).isEmpty());
    EXPECT_TRUE(MacSensorCatalog::sources(MacSensorPart::soc, MacChip::of(Kind::intel)).isEmpty());
}

TEST(MacSensorCatalogTest, IntelLists)
{
    const QList<MacSensorSource> cpu = MacSensorCatalog::cpuSources(MacChip::of(Kind::intel));
    // Fatal on purpose: the lines below index into the list, which must not happen if it is
    // shorter.
    ASSERT_EQ(cpu.size(), 6);
    EXPECT_EQ(cpu[0], MacSensorSource::smc({u"TC0C"_s, u"TC1C"_s, u"TC2C"_s, u"TC3C"_s, u"TC4C"_s, u"TC5C"_s, u"TC6C"_s,
                                            u"TC7C"_s, u"TC8C"_s, u"TC9C"_s}));
    // Same keys as the group before except for the small last letter. Key case matters, so they
    // form a separate candidate.
    EXPECT_EQ(cpu[1], MacSensorSource::smc({u"TC0c"_s, u"TC1c"_s, u"TC2c"_s, u"TC3c"_s, u"TC4c"_s, u"TC5c"_s, u"TC6c"_s,
                                            u"TC7c"_s, u"TC8c"_s, u"TC9c"_s}));
    // Taking everything from position 2 on compares the remaining four candidates and their order
    // at once.
    EXPECT_EQ(cpu.mid(2), (QList{MacSensorSource::smc({u"TC0D"_s, u"TC0E"_s, u"TC0F"_s}),
                                 MacSensorSource::smc({u"TCAD"_s}), MacSensorSource::smc({u"TC0P"_s}), linuxCpu}));
    EXPECT_EQ(MacSensorCatalog::gpuSources(MacChip::of(Kind::intel)),
              (QList{MacSensorSource::smc({u"TGDD"_s}), MacSensorSource::smc({u"TG0D"_s}),
                     MacSensorSource::smc({u"TCGC"_s}), MacSensorSource::smc({u"TG0P"_s}), linuxGpu}));
    // Unlike the Apple list, this one ends without the "gas gauge battery" sensor name.
    EXPECT_EQ(MacSensorCatalog::sources(MacSensorPart::battery, MacChip::of(Kind::intel)),
              (QList{MacSensorSource::smc({u"TB0T"_s}), MacSensorSource::smc({u"TB1T"_s, u"TB2T"_s})}));
}

TEST(MacSensorCatalogTest, AppleRowsBeginWithTheirKeys)
{
    EXPECT_EQ(MacSensorCatalog::cpuSources(MacChip::m(1, Tier::base)).first().texts.first(), u"Tp09"_s);
    // Only the number of keys in the first source is pinned for this chip, not the keys
    // themselves.
    EXPECT_EQ(MacSensorCatalog::cpuSources(MacChip::m(5, Tier::max)).first().texts.size(), 18);
    EXPECT_EQ(MacSensorCatalog::cpuSources(MacChip::of(Kind::a18Pro)),
              (QList{MacSensorSource::smc({u"Te05"_s, u"Te0S"_s, u"Tp05"_s, u"Tp0D"_s}), cpuNames, linuxCpu}));
    // An Apple chip that could not be identified gets the same processor list as a generation
    // without its own row.
    EXPECT_EQ(MacSensorCatalog::cpuSources(MacChip::of(Kind::otherAppleSilicon)), (QList{cpuNames, linuxCpu}));
}

TEST(MacSensorCatalogTest, FanKeys)
{
    using Keys = std::array<QString, 3>;
    // The fan index is written as one capital hexadecimal digit, which keeps a key at four
    // characters: 10 becomes A and 15, the highest that fits, becomes F. The order is speed,
    // minimum, maximum, and callers pick by position.
    EXPECT_EQ(MacSensorCatalog::fanKeys(0), (Keys{u"F0Ac"_s, u"F0Mn"_s, u"F0Mx"_s}));
    EXPECT_EQ(MacSensorCatalog::fanKeys(10), (Keys{u"FAAc"_s, u"FAMn"_s, u"FAMx"_s}));
    EXPECT_EQ(MacSensorCatalog::fanKeys(15), (Keys{u"FFAc"_s, u"FFMn"_s, u"FFMx"_s}));
    EXPECT_EQ(QStringView(MacSensorCatalog::fanCountKey), u"FNum");
}
