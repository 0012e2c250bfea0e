/*
 * Checks the bundled symbol drawings against the names that are asked for: each listed name must
 * have a drawing that renders, and no drawing may be left over. Names outside the bundle,
 * including path-like ones, must give nothing.
 */
#include "kit/widgets/dev/qml/DevSymbols.h"

#include "kit/widgets/dev/EngineContainerAction.h"

#include <gtest/gtest.h>

#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {

TEST(DevSymbols, EveryNameTheMonitorsGiveHasADrawing)
{
    QStringList given{u"arrow.triangle.merge"_s,   u"exclamationmark.triangle"_s, u"pencil.circle"_s,
                      u"arrow.up.arrow.down.circle"_s, u"arrow.down.circle"_s,     u"arrow.up.circle"_s,
                      u"arrow.triangle.branch"_s,  u"checkmark.circle"_s};
    for (const kit::EngineContainerAction action : kit::allCases<kit::EngineContainerAction>())
        given.append(kit::engineContainerActionSymbol(action));
    for (const QString &name : given) {
        const std::optional<QString> drawing = kit::DevSymbols::drawing(name);
        ASSERT_TRUE(drawing) << name.toStdString();
        // The drawing is a "qrc:/" address while the image reader opens ":/" paths, so the first
        // three letters are cut off.
        QImageReader reader(drawing->sliced(3));
        reader.setScaledSize({32, 32});
        EXPECT_FALSE(reader.read().isNull()) << name.toStdString() << " draws";
    }
    // Equal counts rule out spare drawings only as long as no name is listed twice.
    EXPECT_EQ(kit::DevSymbols::names().size(), given.size()) << "no drawing nobody names";
}

TEST(DevSymbols, OnlyBundledNamesAreLookedUp)
{
    // Lookup is by exact name: another case, an added suffix or a path to an existing drawing all
    // fail.
    for (const QString &name : {u""_s, u"../symbols/play.fill"_s, u"play.fill.svg"_s, u"Play.Fill"_s, u"play..fill"_s,
                                u"/play.fill"_s, u"no.such.symbol"_s}) {
        EXPECT_EQ(kit::DevSymbols::drawing(name), std::nullopt) << name.toStdString();
    }
    EXPECT_EQ(kit::DevSymbols().source(u"stop.fill"_s), u"qrc:/Pellmar/Dev/symbols/stop.fill.svg"_s);
}

} // namespace
