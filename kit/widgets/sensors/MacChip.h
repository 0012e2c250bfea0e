#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kit {

// The processor family of the machine, which decides where its temperatures may be read.
// Worked out once per process from the processor's brand text and whether it is arm64; on
// Linux the brand is /proc/cpuinfo's "model name", else the device tree's model (Apple
// machines running Linux call themselves "Apple M1 …").
struct MacChip {
    enum class Kind { m, a18Pro, otherAppleSilicon, intel, unknown };
    enum class Tier { base, pro, max, ultra };

    Kind kind = Kind::unknown;
    // Only for `m`: the number after the letter (at least 1) and the tier.
    int generation = 0;
    Tier tier = Tier::base;

    static constexpr MacChip m(int generation, Tier tier) { return {Kind::m, generation, tier}; }
    static constexpr MacChip of(Kind kind) { return {kind, 0, Tier::base}; }

    bool isAppleSilicon() const { return kind == Kind::m || kind == Kind::a18Pro || kind == Kind::otherAppleSilicon; }

    // The pure classification of a brand text; any text may be passed.
    static MacChip detect(QStringView brand, bool isArm64);
    // This machine's chip, computed on first use, once per process and safely from any thread.
    static const MacChip &current();
    // The processor's brand text of the system whose /proc and /sys lie under `root` ("/" for
    // this one), or the empty text when it names none.
    static QString brandText(const QString &root);
    // The machine's model (DMI product name, else the device tree's model), when it tells.
    static std::optional<QString> modelIdentifier(const QString &root = QStringLiteral("/"));

    // The case name, with the generation and the tier for `m`: "m(3, pro)", "intel".
    QString text() const;

    friend bool operator==(const MacChip &a, const MacChip &b)
    {
        if (a.kind != b.kind)
            return false;
        return a.kind != Kind::m || (a.generation == b.generation && a.tier == b.tier);
    }
};

template <>
struct EnumNames<MacChip::Kind> {
    static constexpr std::array<std::string_view, 5> names{"m", "a18Pro", "otherAppleSilicon", "intel", "unknown"};
};

template <>
struct EnumNames<MacChip::Tier> {
    static constexpr std::array<std::string_view, 4> names{"base", "pro", "max", "ultra"};
};

} // namespace kit
