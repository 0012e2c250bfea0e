#include "kit/house/House.h"

namespace kit::House {

QColor srgb(unsigned rgb, double opacity)
{
    QColor colour = QColor::fromRgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                                    static_cast<int>(rgb & 0xFF));
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QColor white(double opacity)
{
    return srgb(0xFFFFFF, opacity);
}

QColor black(double opacity)
{
    return srgb(0x000000, opacity);
}

QColor clear()
{
    return black(0.0);
}

HouseDynamicColor dynamic(const QColor &light, const QColor &dark)
{
    return HouseDynamicColor{.light = light, .dark = dark};
}

QColor color(std::optional<HouseScheme> appearance, const QColor &light, const QColor &dark)
{
    return dynamic(light, dark).resolve(appearance);
}

// Function-local statics: each colour is built once, on first use, even when two threads
// ask at the same moment.
const HouseDynamicColor &accent()
{
    static const HouseDynamicColor value = dynamic(srgb(0x0A6FE8), srgb(0x0A6FE8));
    return value;
}

const HouseDynamicColor &ink()
{
    static const HouseDynamicColor value = dynamic(srgb(0x1D1D1F), srgb(0xF5F5F7));
    return value;
}

const HouseDynamicColor &inkSecondary()
{
    static const HouseDynamicColor value = dynamic(srgb(0x45454C), srgb(0xC4C4CC));
    return value;
}

const HouseDynamicColor &glassTint()
{
    static const HouseDynamicColor value = dynamic(srgb(0xF6F7FB, 0.70), srgb(0x1E202A, 0.66));
    return value;
}

const HouseDynamicColor &glassDepth()
{
    static const HouseDynamicColor value = dynamic(clear(), srgb(0x161A2C, 0.55));
    return value;
}

const HouseDynamicColor &glassRim()
{
    static const HouseDynamicColor value = dynamic(white(0.92), white(0.16));
    return value;
}

const HouseDynamicColor &glassShadow()
{
    static const HouseDynamicColor value = dynamic(srgb(0x081848, 0.34), black(0.55));
    return value;
}

const HouseDynamicColor &glassEdge()
{
    static const HouseDynamicColor value = dynamic(srgb(0x0A1E50, 0.08), black(0.40));
    return value;
}

const HouseDynamicColor &highlight()
{
    static const HouseDynamicColor value = dynamic(white(0.95), white(0.14));
    return value;
}

const HouseDynamicColor &moduleFill()
{
    static const HouseDynamicColor value = dynamic(white(0.72), white(0.08));
    return value;
}

const HouseDynamicColor &moduleFillHover()
{
    static const HouseDynamicColor value = dynamic(white(0.86), white(0.13));
    return value;
}

const HouseDynamicColor &moduleFillPressed()
{
    static const HouseDynamicColor value = dynamic(white(0.94), white(0.17));
    return value;
}

const HouseDynamicColor &moduleRim()
{
    static const HouseDynamicColor value = dynamic(white(0.95), white(0.12));
    return value;
}

const HouseDynamicColor &moduleShadow()
{
    static const HouseDynamicColor value = dynamic(srgb(0x0E2460, 0.12), black(0.30));
    return value;
}

const HouseDynamicColor &shade()
{
    static const HouseDynamicColor value = dynamic(black(0.10), white(0.12));
    return value;
}

const HouseDynamicColor &track()
{
    static const HouseDynamicColor value = dynamic(black(0.12), white(0.16));
    return value;
}

const HouseDynamicColor &chipFill()
{
    static const HouseDynamicColor value = dynamic(black(0.07), white(0.12));
    return value;
}

// The accent's components written out again with their own opacity, not read from `accent`.
const HouseDynamicColor &accentShadow()
{
    static const HouseDynamicColor value = dynamic(srgb(0x0A6FE8, 0.30), black(0.40));
    return value;
}

const HouseDynamicColor &hoverFill()
{
    static const HouseDynamicColor value = dynamic(black(0.06), white(0.08));
    return value;
}

} // namespace kit::House
