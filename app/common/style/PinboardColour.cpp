#include "app/common/style/PinboardColour.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace app {

namespace {

struct NamedColour {
    QLatin1StringView name;
    QRgb colour;
};

// Stored names are matched letter for letter: "Red" and "red " are not "red", so a board keeps
// the colour it was drawn in whatever an edit of the file did to its case.
constexpr NamedColour namedColours[] = {
    {"red"_L1, qRgb(255, 59, 48)},    {"orange"_L1, qRgb(255, 149, 0)}, {"yellow"_L1, qRgb(255, 204, 0)},
    {"green"_L1, qRgb(52, 199, 89)},  {"teal"_L1, qRgb(48, 166, 198)},  {"purple"_L1, qRgb(175, 82, 222)},
    {"pink"_L1, qRgb(255, 45, 85)},   {"graphite"_L1, qRgb(142, 142, 147)},
};
constexpr QRgb defaultColour = qRgb(10, 108, 240);

} // namespace

QColor pinboardColour(QStringView name)
{
    const auto found = std::ranges::find_if(namedColours, [name](const NamedColour &c) { return c.name == name; });
    return QColor::fromRgb(found == std::end(namedColours) ? defaultColour : found->colour);
}

} // namespace app
