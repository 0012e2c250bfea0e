/*
 * Holds the tables that say which controller keys and sensor names may give a part's temperature
 * on a given chip. sources picks the part; cpuSources and gpuSources pick a row by the chip's
 * kind, and for the m family by its generation, then append the Linux names. The order of a row is
 * its order of preference, while the texts inside one source belong together as a single
 * candidate. The functions only build lists and read no sensor, so a listed key need not exist on
 * the machine.
 */
#include "kit/widgets/sensors/MacSensorCatalog.h"

using namespace Qt::StringLiterals;

namespace kit::MacSensorCatalog {

namespace {

using Kind = MacChip::Kind;

const QStringList &cpuNames()
{
    static const QStringList names{u"pACC MTR Temp Sensor"_s, u"eACC MTR Temp Sensor"_s};
    return names;
}

const QStringList &gpuNames()
{
    static const QStringList names{u"GPU MTR Temp Sensor"_s};
    return names;
}

// The names Linux's hwmon drivers give the same sensors: coretemp, k10temp and zenpower for
// processors, amdgpu and nouveau for graphics. They follow the machine's own lists so a Mac
// under Linux still prefers its SMC keys.
MacSensorSource linuxCpu()
{
    // These are prefixes, so "Package id" covers "Package id 0" and "Package id 1" alike.
    return MacSensorSource::hid({u"Package id"_s, u"Tctl"_s, u"Tdie"_s, u"CPU"_s});
}

MacSensorSource linuxGpu()
{
    return MacSensorSource::hid({u"edge"_s, u"junction"_s, u"GPU"_s});
}

// The Intel core keys: "TC", a digit, then the suffix, for digits 0 to 9.
QStringList intelCoreKeys(QChar suffix)
{
    QStringList keys;
    for (int n = 0; n <= 9; ++n)
        keys.append(u"TC"_s + QString::number(n) + suffix);
    return keys;
}

// The CPU keys depend on the generation alone, not on the tier. A key may stand in several
// generations, such as "Tp09" in 1, 2 and 4, so a key by itself does not identify the chip.
QStringList cpuKeys(int generation)
{
    switch (generation) {
    case 1:
        return {u"Tp09"_s, u"Tp0T"_s, u"Tp01"_s, u"Tp05"_s, u"Tp0D"_s, u"Tp0H"_s, u"Tp0L"_s, u"Tp0P"_s, u"Tp0X"_s,
                u"Tp0b"_s};
    case 2:
        return {u"Tp1h"_s, u"Tp1t"_s, u"Tp1p"_s, u"Tp1l"_s, u"Tp01"_s, u"Tp05"_s, u"Tp09"_s, u"Tp0D"_s, u"Tp0X"_s,
                u"Tp0b"_s, u"Tp0f"_s, u"Tp0j"_s};
    case 3:
        return {u"Te05"_s, u"Te0L"_s, u"Te0P"_s, u"Te0S"_s, u"Tf04"_s, u"Tf09"_s, u"Tf0A"_s, u"Tf0B"_s,
                u"Tf0D"_s, u"Tf0E"_s, u"Tf44"_s, u"Tf49"_s, u"Tf4A"_s, u"Tf4B"_s, u"Tf4D"_s, u"Tf4E"_s};
    case 4:
        return {u"Te05"_s, u"Te0S"_s, u"Te09"_s, u"Te0H"_s, u"Tp01"_s, u"Tp05"_s, u"Tp09"_s, u"Tp0D"_s, u"Tp0V"_s,
                u"Tp0Y"_s, u"Tp0b"_s, u"Tp0e"_s};
    case 5:
        return {u"Tp00"_s, u"Tp04"_s, u"Tp08"_s, u"Tp0C"_s, u"Tp0G"_s, u"Tp0K"_s, u"Tp0O"_s, u"Tp0R"_s, u"Tp0U"_s,
                u"Tp0X"_s, u"Tp0a"_s, u"Tp0d"_s, u"Tp0g"_s, u"Tp0j"_s, u"Tp0m"_s, u"Tp0p"_s, u"Tp0u"_s, u"Tp0y"_s};
    // A generation without a table, such as 6, has no keys; appleRow then leaves the key source
    // out and the chip relies on sensor names.
    default:
        return {};
    }
}

QStringList gpuKeys(int generation, MacChip::Tier tier)
{
    switch (generation) {
    case 1:
        return {u"Tg05"_s, u"Tg0D"_s, u"Tg0L"_s, u"Tg0T"_s};
    case 2:
        return {u"Tg0f"_s, u"Tg0j"_s};
    case 3:
        return {u"Tf14"_s, u"Tf18"_s, u"Tf19"_s, u"Tf1A"_s, u"Tf24"_s, u"Tf28"_s, u"Tf29"_s, u"Tf2A"_s};
    case 4: {
        // In generation 4 the first two keys depend on the tier: base has "Tg0G" and "Tg0H", and
        // pro, max and ultra share the other pair. The six keys appended below are common to all
        // tiers.
        QStringList keys = tier == MacChip::Tier::base ? QStringList{u"Tg0G"_s, u"Tg0H"_s}
                                                        : QStringList{u"Tg1U"_s, u"Tg1k"_s};
        keys << u"Tg0K"_s << u"Tg0L"_s << u"Tg0d"_s << u"Tg0e"_s << u"Tg0j"_s << u"Tg0k"_s;
        return keys;
    }
    case 5:
        return {u"Tg0U"_s, u"Tg0X"_s, u"Tg0d"_s, u"Tg0g"_s, u"Tg0j"_s, u"Tg1Y"_s, u"Tg1c"_s, u"Tg1g"_s};
    default:
        return {};
    }
}

// An Apple silicon row: its keys as one source when there are any, then the sensor names.
QList<MacSensorSource> appleRow(const QStringList &keys, const QStringList &names)
{
    QList<MacSensorSource> row;
    if (!keys.isEmpty())
        row.append(MacSensorSource::smc(keys));
    // The names must not be empty: HIDTemperatureSensors::read takes an empty prefix list as a
    // request for every sensor, which would mix unrelated parts into this one.
    row.append(MacSensorSource::hid(names));
    return row;
}

} // namespace

// For m(3, pro) the row has three sources: the generation 3 keys, the "pACC" and "eACC" names,
// then the Linux names. For otherAppleSilicon the keys are missing and two remain.
QList<MacSensorSource> cpuSources(const MacChip &chip)
{
    QList<MacSensorSource> row;
    switch (chip.kind) {
    case Kind::m:
        row = appleRow(cpuKeys(chip.generation), cpuNames());
        break;
    case Kind::a18Pro:
        row = appleRow({u"Te05"_s, u"Te0S"_s, u"Tp05"_s, u"Tp0D"_s}, cpuNames());
        break;
    case Kind::otherAppleSilicon:
        row = appleRow({}, cpuNames());
        break;
    case Kind::intel:
        // Five separate sources, so each is a candidate of its own: the keys "TC0C" to "TC9C" come
        // first, then "TC0c" to "TC9c", and the single keys "TCAD" and "TC0P" come last. Merging
        // them into one source would lose that preference.
        row = {MacSensorSource::smc(intelCoreKeys(u'C')), MacSensorSource::smc(intelCoreKeys(u'c')),
               MacSensorSource::smc({u"TC0D"_s, u"TC0E"_s, u"TC0F"_s}), MacSensorSource::smc({u"TCAD"_s}),
               MacSensorSource::smc({u"TC0P"_s})};
        break;
    case Kind::unknown:
        break;
    }
    // Appended after the switch so that every kind gets it; for an unknown chip it is the whole
    // row.
    row.append(linuxCpu());
    return row;
}

QList<MacSensorSource> gpuSources(const MacChip &chip)
{
    QList<MacSensorSource> row;
    switch (chip.kind) {
    case Kind::m:
        row = appleRow(gpuKeys(chip.generation, chip.tier), gpuNames());
        break;
    case Kind::a18Pro:
        row = appleRow({u"Tg05"_s, u"Tg0D"_s, u"Tg0L"_s, u"Tg0e"_s}, gpuNames());
        break;
    case Kind::otherAppleSilicon:
        row = appleRow({}, gpuNames());
        break;
    case Kind::intel:
        // Each key is a source of its own, unlike the Apple rows, whose keys form one source.
        row = {MacSensorSource::smc({u"TGDD"_s}), MacSensorSource::smc({u"TG0D"_s}), MacSensorSource::smc({u"TCGC"_s}),
               MacSensorSource::smc({u"TG0P"_s})};
        break;
    case Kind::unknown:
        break;
    }
    row.append(linuxGpu());
    return row;
}

QList<MacSensorSource> sources(MacSensorPart part, const MacChip &chip)
{
    switch (part) {
    case MacSensorPart::cpu:
        return cpuSources(chip);
    case MacSensorPart::gpu:
        return gpuSources(chip);
    case MacSensorPart::soc:
        // No Linux names are added for this part, so a chip that is not Apple silicon gets an
        // empty list.
        if (!chip.isAppleSilicon())
            return {};
        return {MacSensorSource::hid({u"SOC MTR Temp Sensor"_s}), MacSensorSource::hid({u"PMU tdie"_s, u"PMU2 tdie"_s})};
    case MacSensorPart::battery: {
        if (chip.kind == Kind::unknown)
            return {};
        // "TB0T" is preferred alone; "TB1T" and "TB2T" form the second candidate together. An
        // Intel machine has just these two, and Apple silicon gets the battery gauge's sensor name
        // as a third.
        QList<MacSensorSource> row{MacSensorSource::smc({u"TB0T"_s}), MacSensorSource::smc({u"TB1T"_s, u"TB2T"_s})};
        if (chip.isAppleSilicon())
            row.append(MacSensorSource::hid({u"gas gauge battery"_s}));
        return row;
    }
    }
    // Reached only with a value outside the enum, since each case above returns.
    return {};
}

std::array<QString, 3> fanKeys(int index)
{
    // Index 0 gives "F0Ac", "F0Mn" and "F0Mx", and index 10 gives "FAAc" and so on. Only indices 0
    // to 15 fit in one digit and so make keys of four characters.
    const QString number = QString::number(index, 16).toUpper();
    return {u"F"_s + number + u"Ac"_s, u"F"_s + number + u"Mn"_s, u"F"_s + number + u"Mx"_s};
}

} // namespace kit::MacSensorCatalog
