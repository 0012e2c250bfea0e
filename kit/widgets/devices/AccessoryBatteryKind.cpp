/*
 * Turns accessory battery kinds and roles into symbols, titles and labels, and guesses a device's
 * kind from what is known of it. The guess tries the device name first, then its category, and
 * last whether it has separate buds. Symbol lookups go by the enum's numeric value, while a part
 * symbol is chosen by role and falls back to the symbol of the whole device.
 */
#include "kit/widgets/devices/AccessoryBatteryKind.h"

#include <utility>

namespace kit {

namespace {

// Indexed by the enum's value, so the entries must stay in the order of AccessoryBatteryKind; a
// kind inserted in the middle needs its symbol at the same position. Both keyboard kinds, at 7 and
// 8, share one symbol.
constexpr std::array<std::string_view, 13> kAccessoryBatterySymbols{
    "airpods",       "airpods.pro", "airpods.max", "earbuds",        "headphones", "magicmouse", "computermouse",
    "keyboard",      "keyboard",    "rectangle.and.hand.point.up.left", "gamecontroller", "hifispeaker", "dot.radiowaves.left.and.right"};

} // namespace

QString kindSymbol(AccessoryBatteryKind kind)
{
    // There is no range check: the kind must be one of the 13 enumerators.
    const std::string_view symbol = kAccessoryBatterySymbols[static_cast<std::size_t>(kind)];
    return QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size()));
}

QString kindTitle(AccessoryBatteryKind kind)
{
    return enumTitle(kind);
}

QString partSymbol(AccessoryBatteryKind kind, AccessoryBatteryRole role)
{
    switch (role) {
    case AccessoryBatteryRole::chargingCase:
        if (kind == AccessoryBatteryKind::airpods)
            return QStringLiteral("airpods.chargingcase");
        if (kind == AccessoryBatteryKind::airpodsPro)
            return QStringLiteral("airpodspro.chargingcase.wireless");
        // Every kind without a case drawing of its own gets the generic one, even if it is not an
        // earbud kind.
        return QStringLiteral("earbuds.case");
    case AccessoryBatteryRole::left:
    case AccessoryBatteryRole::right: {
        const bool left = role == AccessoryBatteryRole::left;
        if (kind == AccessoryBatteryKind::airpodsPro)
            return left ? QStringLiteral("airpodpro.left") : QStringLiteral("airpodpro.right");
        if (kind == AccessoryBatteryKind::airpods)
            return left ? QStringLiteral("airpod.left") : QStringLiteral("airpod.right");
        // Other kinds have no separate bud drawings, so the left and the right part both show the
        // whole device.
        return kindSymbol(kind);
    }
    case AccessoryBatteryRole::main:
        break;
    }
    return kindSymbol(kind);
}

AccessoryBatteryKind accessoryBatteryKind(const QString &name, const std::optional<QString> &category, bool hasEarbuds)
{
    using Kind = AccessoryBatteryKind;
    // Words such as "headphones" or "beats" do not tell buds from a headband; the presence of a
    // left or right battery decides.
    const Kind pair = hasEarbuds ? Kind::earbuds : Kind::headphones;
    // First match wins: the models before the plain "airpods", the "magic" names before the
    // bare device words.
    const std::pair<const char *, Kind> nameRules[] = {
        {"airpods max", Kind::airpodsMax},     {"airpods pro", Kind::airpodsPro},   {"airpods", Kind::airpods},
        {"magic mouse", Kind::magicMouse},     {"magic keyboard", Kind::magicKeyboard}, {"magic trackpad", Kind::magicTrackpad},
        {"mouse", Kind::mouse},                {"keyboard", Kind::keyboard},        {"trackpad", Kind::magicTrackpad},
        {"controller", Kind::gameController}, {"gamepad", Kind::gameController},   {"buds", Kind::earbuds},
        {"headphones", pair},                  {"beats", pair},                     {"speaker", Kind::speaker},
        {"homepod", Kind::speaker}};
    const QString lowered = name.toLower();
    // The words match anywhere in the name, so order matters: "My AirPods Pro" also contains
    // "airpods" and would become plain airpods if that rule came first.
    for (const auto &[word, kind] : nameRules) {
        if (lowered.contains(QLatin1String(word)))
            return kind;
    }
    // Reached only when no word matched the name. Categories must match whole, apart from case,
    // and an absent one becomes an empty string that equals none of them.
    const QString group = category.value_or(QString()).toLower();
    if (group == QLatin1String("headset") || group == QLatin1String("headphones"))
        return pair;
    if (group == QLatin1String("mouse"))
        return Kind::mouse;
    if (group == QLatin1String("keyboard"))
        return Kind::keyboard;
    if (group == QLatin1String("trackpad"))
        return Kind::magicTrackpad;
    if (group == QLatin1String("gamecontroller") || group == QLatin1String("game controller"))
        return Kind::gameController;
    if (group == QLatin1String("speaker"))
        return Kind::speaker;
    return hasEarbuds ? Kind::earbuds : Kind::other;
}

std::optional<AccessoryBatteryRole> roleFromRaw(int raw)
{
    // `main` is the last enumerator, so 0 to 3 are accepted and 4 or -1 gives nothing; a role
    // added after it would have to replace it in this bound.
    if (raw < 0 || raw > static_cast<int>(AccessoryBatteryRole::main))
        return std::nullopt;
    return static_cast<AccessoryBatteryRole>(raw);
}

std::optional<QString> roleLabel(AccessoryBatteryRole role)
{
    switch (role) {
    case AccessoryBatteryRole::left:
        return QStringLiteral("Left");
    case AccessoryBatteryRole::right:
        return QStringLiteral("Right");
    case AccessoryBatteryRole::chargingCase:
        return QStringLiteral("Case");
    case AccessoryBatteryRole::main:
        break;
    }
    return std::nullopt;
}

} // namespace kit
