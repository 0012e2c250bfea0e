/*
 * Checks that the Capture page shows the engine's settings and writes them back. SettingsPageRig
 * holds both the view and the engine: a test clicks a control and reads settings(), or alters the
 * settings through change() and reads the control. Controls do not always match one stored field:
 * a kind box can stand for two kinds, and the shortest-length choice also takes in an older
 * switch. Stored values that a control cannot show must survive being displayed.
 */
#include "tests/app/settings/pages/SettingsPageRig.h"

#include <QSGRendererInterface>
#include <QSignalSpy>

using settingstest::SettingsPageRig;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

class SettingsCapturePageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The box is found by its visible title, which is part of its object name, so a changed title
    // breaks the lookup.
    static bool boxOn(SettingsPageRig &rig, const QString &title)
    {
        return rig.item(u"kind-"_s + title)->property("isOn").toBool();
    }
    static QString shown(SettingsPageRig &rig, const QString &popUp)
    {
        return rig.item(popUp)->property("displayText").toString();
    }
};

TEST_F(SettingsCapturePageTest, DefaultsShowAsStored)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"capture"_s));
    for (const QString &title : {u"Text and rich text"_s, u"Links"_s, u"Images and screenshots"_s,
                                 u"Files and folders"_s, u"Colours"_s, u"Code"_s})
        EXPECT_TRUE(boxOn(rig, title)) << title.toStdString();
    EXPECT_TRUE(rig.item(u"detailsSwitch"_s)->property("isOn").toBool());
    EXPECT_EQ(rig.detail(u"detailsRow"_s), u"Found on this computer, so filters and previews treat them well."_s);
    EXPECT_EQ(shown(rig, u"imageLimitPopUp"_s), u"24 MB"_s);
    EXPECT_EQ(rig.item(u"imageLimitPopUp"_s)->property("model").toStringList(),
              (QStringList{u"5 MB"_s, u"10 MB"_s, u"24 MB"_s, u"50 MB"_s}));
    EXPECT_TRUE(testenv::ViewSnippets::item(rig.item(u"keepSegments"_s), u"segment0"_s)->property("chosen").toBool());
    // An empty detail belongs to the first segment; choosing the second one brings up a sentence,
    // as a later test shows.
    EXPECT_EQ(rig.detail(u"keepRow"_s), QString());
    EXPECT_FALSE(rig.item(u"textInImagesSwitch"_s)->isEnabled());
    EXPECT_FALSE(rig.item(u"trackingSwitch"_s)->property("isOn").toBool());
    EXPECT_EQ(rig.item(u"spacesState"_s)->property("text"), u"Always left out"_s);
    EXPECT_EQ(shown(rig, u"shortestPopUp"_s), u"Keep every length"_s);
    EXPECT_EQ(rig.item(u"shortestPopUp"_s)->property("model").toStringList(),
              (QStringList{u"Keep every length"_s, u"2 characters"_s, u"3 characters"_s, u"5 characters"_s,
                           u"10 characters"_s}));
}

TEST_F(SettingsCapturePageTest, AKindBoxWritesEachOfItsKindsAndIsOnOnlyWhenAllAreKept)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"capture"_s));
    QSignalSpy changes(rig.rig.engine.get(), &vavi::VaviEngine::settingsChanged);
    rig.click(rig.item(u"kind-Text and rich text"_s));
    // One click, two signals: the box covers plain and rich text and writes them as separate
    // changes.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(rig.settings().keptKinds.contains(VaviKind::text));
    EXPECT_FALSE(rig.settings().keptKinds.contains(VaviKind::richText));
    EXPECT_FALSE(boxOn(rig, u"Text and rich text"_s));

    // Rich text alone kept: the box is off; turning it on keeps both.
    rig.change([](vavi::VaviSettings &s) { s.keptKinds.insert(VaviKind::richText); });
    EXPECT_FALSE(boxOn(rig, u"Text and rich text"_s));
    rig.click(rig.item(u"kind-Text and rich text"_s));
    EXPECT_TRUE(rig.settings().keptKinds.contains(VaviKind::text));
    EXPECT_TRUE(rig.settings().keptKinds.contains(VaviKind::richText));

    // Every box off is allowed.
    for (const QString &title : {u"Text and rich text"_s, u"Links"_s, u"Images and screenshots"_s,
                                 u"Files and folders"_s, u"Colours"_s, u"Code"_s})
        rig.click(rig.item(u"kind-"_s + title));
    // The boxes were all on before the loop, so one click on each turns them off. A kept kind that
    // no box covers would still be in the set and fail here.
    EXPECT_TRUE(rig.settings().keptKinds.empty());
}

TEST_F(SettingsCapturePageTest, TheOtherControlsWriteTheirOneField)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"capture"_s));
    // A snapshot to compare as a whole at the end, so a control that also touches some other field
    // is caught.
    vavi::VaviSettings expected = rig.settings();
    rig.click(rig.item(u"detailsSwitch"_s));
    rig.click(rig.item(u"trackingSwitch"_s));
    // Emits the pop-up's signal with an index, so the list need not be opened. Index 0 is 5 MB and
    // is stored as 5000000 bytes, counting a megabyte as 1000000 and not 1048576.
    QMetaObject::invokeMethod(rig.item(u"imageLimitPopUp"_s), "activated", Q_ARG(int, 0));
    rig.click(testenv::ViewSnippets::item(rig.item(u"keepSegments"_s), u"segment1"_s));
    // This switch is disabled, so the click must change nothing; `expected` below has no line for
    // it.
    rig.click(rig.item(u"textInImagesSwitch"_s));
    expected.window.recognisesDetails = false;
    expected.window.stripsTrackingOnCopy = true;
    expected.imageLimit = 5000000;
    expected.window.keepsImages = vavi::VaviImageKeeping::compressed;
    EXPECT_EQ(rig.settings(), expected);
    EXPECT_EQ(rig.detail(u"keepRow"_s), u"New images without transparency are kept as smaller JPEG copies."_s);
    rig.click(testenv::ViewSnippets::item(rig.item(u"keepSegments"_s), u"segment0"_s));
    EXPECT_EQ(rig.detail(u"keepRow"_s), QString());

    rig.change([](vavi::VaviSettings &s) { s.window.ignoresSpacesOnly = false; });
    EXPECT_EQ(rig.item(u"spacesState"_s)->property("text"), u"Kept"_s);
}

TEST_F(SettingsCapturePageTest, TheShortestLengthFoldsInTheOlderSwitch)
{
    SettingsPageRig rig;
    // The older switch alone, with no minimum length chosen, reads as 3 characters in the pop-up.
    rig.change([](vavi::VaviSettings &s) { s.ignoresShortCopies = true; });
    ASSERT_TRUE(rig.show(u"capture"_s));
    EXPECT_EQ(shown(rig, u"shortestPopUp"_s), u"3 characters"_s);
    // Choosing to keep every length has to clear the older switch as well as the minimum. If it
    // stayed on, the pop-up would go back to 3 characters.
    QMetaObject::invokeMethod(rig.item(u"shortestPopUp"_s), "activated", Q_ARG(int, 0));
    EXPECT_FALSE(rig.settings().ignoresShortCopies);
    EXPECT_EQ(rig.settings().window.minimumLength, 0);
    EXPECT_EQ(shown(rig, u"shortestPopUp"_s), u"Keep every length"_s);

    // A stored value that is no choice selects none and stays as stored.
    rig.change([](vavi::VaviSettings &s) {
        // 7 lies between the choices 5 and 10, and 30000000 between 24 MB and 50 MB. Neither is
        // rounded to a neighbour: the index becomes -1, which is no selection, and the stored
        // number stays.
        s.window.minimumLength = 7;
        s.imageLimit = 30000000;
    });
    EXPECT_EQ(rig.item(u"shortestPopUp"_s)->property("currentIndex").toInt(), -1);
    EXPECT_EQ(rig.item(u"imageLimitPopUp"_s)->property("currentIndex").toInt(), -1);
    EXPECT_EQ(rig.settings().window.minimumLength, 7);
    EXPECT_EQ(rig.settings().imageLimit, 30000000);
}

} // namespace
