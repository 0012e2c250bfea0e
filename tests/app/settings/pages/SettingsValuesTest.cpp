/*
 * Checks that one settings field can be read and written by a dotted path such as panel.trigger,
 * using its stored form. setEngine binds the values to an engine and has to come first, since
 * without one a write fails and the map is empty. An accepted write changes the engine's settings
 * and is announced once by the engine and once by the values; a refused one returns false.
 */
#include "app/settings/pages/SettingsValues.h"

#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>

using app::SettingsValues;
using namespace Qt::StringLiterals;

namespace {

TEST(SettingsValuesTest, ReadsTheStoredFormAndWritesOneFieldPerChange)
{
    enginetest::Rig rig;
    SettingsValues values;
    values.setEngine(rig.engine.get());
    EXPECT_EQ(values.values().value(u"panel"_s).toMap().value(u"trigger"_s), u"doubleCommand"_s);
    EXPECT_EQ(values.value(u"window.appearance"_s), u"system"_s);
    EXPECT_FALSE(values.value(u"panel.nothing"_s).isValid());

    // Both spies start after setEngine, so signals from the binding are not counted.
    QSignalSpy changes(rig.engine.get(), &vavi::VaviEngine::settingsChanged);
    QSignalSpy published(&values, &SettingsValues::valuesChanged);
    EXPECT_TRUE(values.write(u"panel.trigger"_s, u"off"_s));
    EXPECT_TRUE(values.write(u"maxItems"_s, 250.0));
    EXPECT_TRUE(values.write(u"window.soundOnCopy"_s, true));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(published.count(), 3);
    // The expected settings start from the defaults, so comparing them whole also shows that no
    // other field moved, and that the double 250.0 landed as 250.
    vavi::VaviSettings expected;
    expected.panel.trigger = vavi::VaviPanelTrigger::off;
    expected.maxItems = 250;
    expected.window.soundOnCopy = true;
    EXPECT_EQ(rig.engine->settings(), expected);
    EXPECT_EQ(values.value(u"panel.trigger"_s), u"off"_s);
}

// Reading the settings is tolerant: a value they cannot hold would put the field back to its
// default. Such a write is refused whole and nothing changes.
TEST(SettingsValuesTest, AValueTheSettingsCannotHoldChangesNothing)
{
    enginetest::Rig rig;
    rig.engine->updateSettings([](vavi::VaviSettings &s) {
        // The trigger starts as doubleCommand, so a refused write that reset it would show against
        // doubleShift.
        s.panel.trigger = vavi::VaviPanelTrigger::doubleShift;
        s.maxItems = 5000;
        s.sensitiveLifetime = std::numeric_limits<double>::quiet_NaN();
    });
    const QJsonObject before = rig.engine->settings().toJson();
    SettingsValues values;
    values.setEngine(rig.engine.get());
    const std::pair<QString, QVariant> refused[] = {
        {u"panel.trigger"_s, u"doubleHyper"_s},
        {u"maxItems"_s, 3},
        {u"maxItems"_s, u"many"_s},
        {u"window.nothing"_s, true},
        {u"nothing.at.all"_s, true},
        {u""_s, true},
    };
    for (const auto &[path, value] : refused) {
        EXPECT_FALSE(values.write(path, value)) << path.toStdString();
        EXPECT_EQ(rig.engine->settings().toJson().value(u"panel"_s), before.value(u"panel"_s));
        EXPECT_EQ(rig.engine->settings().maxItems, 5000);
    }
    // A stored NaN does not block writing another field, and stays as it was.
    EXPECT_TRUE(values.write(u"remembersFilter"_s, true));
    EXPECT_TRUE(std::isnan(rig.engine->settings().sensitiveLifetime));

    // With no engine bound there is nothing to write to, even for a good path and value.
    SettingsValues unbound;
    EXPECT_FALSE(unbound.write(u"remembersFilter"_s, true));
    EXPECT_TRUE(unbound.values().isEmpty());
}

} // namespace
