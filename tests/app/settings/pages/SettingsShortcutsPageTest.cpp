/*
 * Tests the Shortcuts settings page in two parts: the fixed key legends, compared as text, and the
 * rows where the user sets the ways in. The legend helper turns the drawn caps and words back into
 * one line per row, so a lost or altered character shows up in the comparison. The second test
 * changes the trigger and clears the recorders through the view, then reads the stored settings.
 */
#include "tests/app/settings/pages/SettingsPageRig.h"

#include <QSGRendererInterface>

using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

class SettingsShortcutsPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // A legend's rows as "title: part part …", a key's part as its cap, a word in quotes.
    static QStringList legend(SettingsPageRig &rig, const QString &group)
    {
        QStringList rows;
        QQuickItem *root = rig.item(group);
        // Rows are named keys0, keys1 and so on, and the first number that finds no item ends the
        // loop; the parts inside a row are walked the same way.
        for (int i = 0; QQuickItem *row = testenv::ViewSnippets::item(root, u"keys"_s + QString::number(i)); ++i) {
            QString line = testenv::ViewSnippets::item(row, u"title"_s)->property("text").toString() + u":"_s;
            QQuickItem *keys = testenv::ViewSnippets::item(row, u"legend"_s);
            for (int p = 0; QQuickItem *part = testenv::ViewSnippets::item(keys, u"part"_s + QString::number(p)); ++p) {
                // A part is a loader around the item actually drawn. A key cap has a `label`
                // inside it, while a word carries its text itself, and this difference decides
                // which gets quotes.
                QQuickItem *drawn = part->property("item").value<QQuickItem *>();
                QQuickItem *label = testenv::ViewSnippets::item(drawn, u"label"_s);
                if (label)
                    line += u" "_s + label->property("text").toString();
                else
                    line += u" \""_s + drawn->property("text").toString() + u"\""_s;
            }
            rows.append(line);
        }
        return rows;
    }
};

TEST_F(SettingsShortcutsPageTest, TheLegendsKeepEveryCharacter)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"shortcuts"_s));
    // Caps stand bare and words in quotes, so the third line is the caps Ctrl, 1 and 9 with a plus
    // and a dash between them. The run of spaces in "click   or" belongs to a single word part and
    // must survive too.
    EXPECT_EQ(legend(rig, u"panelKeys"_s), (QStringList{
                                               u"Paste the selected copy: ↩"_s,
                                               u"Paste as plain text: Shift ↩"_s,
                                               u"Quick paste the first nine: Ctrl \"+\" 1 \"\u2013\" 9"_s,
                                               u"Add to the paste stack: Ctrl \"click   or\" Shift \u2193"_s,
                                               u"Paste the next one from the stack: \"in any app\" Ctrl V"_s,
                                               u"Actions and transforms: Ctrl K"_s,
                                               u"Preview: Space"_s,
                                               u"Pin or unpin: Ctrl P"_s,
                                               u"Forget the selected copy: Ctrl Backspace"_s,
                                           }));
    EXPECT_EQ(legend(rig, u"windowKeys"_s),
              (QStringList{u"Search: Ctrl F"_s, u"List or grid: Ctrl 1 \"or\" Ctrl 2"_s}));
    EXPECT_EQ(testenv::ViewSnippets::item(rig.item(u"footnote"_s), u"label"_s)->property("text"),
              u"Shortcuts in a box can be changed: click one, then type the new keys. The keys inside the panel and "
              "the window are fixed."_s);
}

TEST_F(SettingsShortcutsPageTest, TheWaysInFromEverywhereShowAndClearTheirFields)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"shortcuts"_s));
    EXPECT_EQ(rig.item(u"triggerPopUp"_s)->property("displayText"), u"Double-tap Ctrl"_s);
    // Each row gives the recorder's slot, its title and the text of its first cap; an empty last
    // value means the recorder shows no cap because no shortcut is set.
    const std::tuple<QString, QString, QString> rows[] = {
        {u"panel"_s, u"Or with a shortcut, also without X Input"_s, u"Super"_s},
        {u"mainWindow"_s, u"Open the main window"_s, u"Super"_s},
        {u"pause"_s, u"Pause or resume saving copies"_s, QString()},
    };
    for (const auto &[slot, title, firstCap] : rows) {
        EXPECT_EQ(rig.inRow(u"recorderRow-"_s + slot, u"title"_s)->property("text").toString(), title);
        QQuickItem *recorder = rig.item(u"recorder-"_s + slot);
        QQuickItem *cap = testenv::ViewSnippets::item(recorder, u"cap0"_s);
        EXPECT_EQ(cap ? cap->property("text").toString() : QString(), firstCap);
    }
    // Entry 4 of the pop-up turns the trigger off, and the stored value must follow.
    QMetaObject::invokeMethod(rig.item(u"triggerPopUp"_s), "activated", Q_ARG(int, 4));
    EXPECT_EQ(rig.settings().panel.trigger, vavi::VaviPanelTrigger::off);

    // The pause recorder starts out empty, so it is given a shortcut first; otherwise clearing it
    // would prove nothing.
    rig.change([](vavi::VaviSettings &s) { s.window.pauseShortcut = vavi::VaviShortcut{35, vavi::VaviShortcut::Modifiers(5)}; });
    for (const auto &[slot, title, firstCap] : rows)
        rig.click(testenv::ViewSnippets::item(rig.item(u"recorder-"_s + slot), u"clear"_s));
    // The slots do not share one place in the settings: `panel` clears `panel.fallback`,
    // `mainWindow` clears `libraryShortcut`, and `pause` clears `window.pauseShortcut`.
    EXPECT_EQ(rig.settings().panel.fallback, std::nullopt);
    EXPECT_EQ(rig.settings().libraryShortcut, std::nullopt);
    EXPECT_EQ(rig.settings().window.pauseShortcut, std::nullopt);
    EXPECT_TRUE(rig.hooks.isEmpty());
}

} // namespace
