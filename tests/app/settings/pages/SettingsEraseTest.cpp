/*
 * Checks the two ways of erasing from the settings: clearing a span of the history and deleting
 * all data. Both run on a real engine that SettingsErase is given through setEngine, and the
 * results are read back from the engine. The first test needs no store; the second needs one on
 * disk whose key cannot be loaded, so that the engine starts with its history closed.
 */
#include "app/settings/pages/SettingsErase.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <QVariantMap>

using app::SettingsErase;
using enginetest::Rig;
using enginetest::WithPins;
using enginetest::WithStore;
using namespace Qt::StringLiterals;

namespace {

// Every copy's text, pinned ones first.
QStringList allTexts(const Rig &rig)
{
    QStringList out;
    for (const vavi::VaviItem &item : rig.engine->allItems())
        out.append(item.plainText());
    return out;
}

QStringList titles(const QVariantList &choices)
{
    QStringList out;
    for (const QVariant &choice : choices)
        out.append(choice.toMap().value(u"title"_s).toString());
    return out;
}

TEST(SettingsEraseTest, ClearingTakesPinsExactlyWhenTheKeepPinsSwitchIsOffAtThePress)
{
    struct Case {
        bool keepsPins;
        QString message;
        QStringList left;
    };
    const Case cases[] = {
        {true, u"Pins and pinboards are kept."_s, {u"pinned"_s}},
        {false, u"Pins go too (History › Keep pinned copies is off)."_s, {}},
    };
    for (const Case &c : cases) {
        Rig rig(WithStore::no, WithPins::yes);
        rig.copyAndTick(enginetest::textCopy(u"pinned"_s));
        // Pinned before the second copy is made: the history holds one item now, so constFirst can
        // be no other.
        rig.engine->boards().togglePin(rig.engine->history().constFirst());
        rig.copyAndTick(enginetest::textCopy(u"loose"_s));
        rig.engine->updateSettings([&c](vavi::VaviSettings &settings) { settings.window.clearKeepsPins = c.keepsPins; });
        SettingsErase erase;
        // A fixed locale and UTC keep the calendar independent of the machine the test runs on.
        erase.setCalendar(vavi::Calendar::forLocale(QLocale(QLocale::English), QTimeZone::utc()));
        erase.setEngine(rig.engine.get());
        EXPECT_EQ(titles(erase.clearChoices()),
                  (QStringList{u"Clear the last hour"_s, u"Clear today"_s, u"Clear everything"_s}));
        EXPECT_EQ(erase.clearMessage(), c.message);
        // A name that is no known span clears nothing, so both copies are still there.
        erase.clear(u"no such span"_s);
        EXPECT_EQ(allTexts(rig).size(), 2);
        erase.clear(u"everything"_s);
        EXPECT_EQ(allTexts(rig), c.left) << c.keepsPins;
    }
}

TEST(SettingsEraseTest, DeletingAllDataOpensAClosedHistoryEmptyAndWithdrawsTheKeychainProblem)
{
    // A history an earlier run saved, whose key the keyring will not give now.
    Rig closed(WithStore::yes);
    // Saves an empty library first, so that there is a history on disk. The load failure is set
    // after this and meets the engine when it opens.
    ASSERT_TRUE(vavi::VaviStore(closed.store->folder(), closed.keys).saveNow(vavi::VaviLibrary{}).has_value());
    closed.keys->loadFailure = vavi::VaviStoreError::keychain(-25308);
    closed.open();
    ASSERT_FALSE(closed.engine->isHistoryOpen());
    ASSERT_EQ(closed.engine->problem(), vavi::VaviEngine::keychainProblem());

    SettingsErase erase;
    erase.setEngine(closed.engine.get());
    erase.deleteAllData();
    EXPECT_TRUE(closed.engine->isHistoryOpen());
    EXPECT_TRUE(closed.engine->history().isEmpty());
    EXPECT_EQ(closed.engine->problem(), std::nullopt);
    closed.settle();
    // Checked after settle, so the folder is not merely removed but also not written again by the
    // history that is now open and empty.
    EXPECT_FALSE(QFileInfo::exists(closed.store->folder()));
}

} // namespace
