/*
 * Checks the building blocks of the settings pages: footnotes, headings, form rows, pickers,
 * switches, buttons and key legends. One plain test compares the markup that SettingsMarkup builds
 * with exact strings. The others load a line of QML into a software-rendered window, look up inner
 * items by name, and read their properties and geometry. Input arrives either as a mouse click on
 * the window or as a signal emitted directly on an item. The snippets collect what a control
 * reports in a property of their own, such as written or runs, which the test then reads back.
 */
#include "app/settings/SettingsQmlModule.h"
#include "app/settings/controls/SettingsMarkup.h"

#include "kit/house/HouseAppearance.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using app::SettingsMarkup;
using namespace Qt::StringLiterals;

namespace {

// The settings controls as pages use them, in a real window rendered in software.
class SettingsControlsTest : public ::testing::Test {
protected:
    // Runs before the first fixture object, and so before its window member is built; Qt needs the
    // graphics API chosen by then.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::SettingsQmlModule::install(engine, &appearance);
        // Fixes the appearance before anything loads, because the colours expected below are the
        // light ones unless a test switches to dark.
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(640, 400);
    }

    QQuickItem *load(const QString &body) { return m_snippets.load(body); }
    static QQuickItem *child(QQuickItem *root, const QString &name) { return testenv::ViewSnippets::item(root, name); }
    // The click goes to the window at the item's scene position, not to the item itself, so Qt's
    // own hit testing decides who receives it. An item that is covered or outside the window would
    // not get it.
    void click(QQuickItem *item, QPointF at)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }
    void click(QQuickItem *item) { click(item, {item->width() / 2, item->height() / 2}); }

    // The engine and the snippets are handed these objects, so they are declared first and
    // destroyed last.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    testenv::ViewSnippets m_snippets{engine, window,
                                     u"import QtQuick\nimport QtQuick.Layouts\nimport Pellmar.Settings\nimport Pellmar.Common\n"_s};
};

TEST(SettingsMarkupTest, FootnoteTextIsEscapedAndEndsInTheLink)
{
    const QColor accent(10, 95, 208);
    // With an empty link the result is the escaped text alone: no anchor and no added full stop.
    EXPECT_EQ(SettingsMarkup::footnote(u"Plain <b>text</b> & more"_s, QString(), accent),
              u"Plain &lt;b&gt;text&lt;/b&gt; &amp; more"_s);
    // The link title follows after a space, and the full stop stands outside the anchor. The
    // accent is written as hex: 10, 95, 208 become 0a, 5f, d0.
    EXPECT_EQ(SettingsMarkup::footnote(u"Keys are set in"_s, u"Shortcuts"_s, accent),
              u"Keys are set in <a href=\"pellmar-clip-settings:page\" style=\"color:#0a5fd0; text-decoration:none; "
              "font-weight:600\">Shortcuts</a>."_s);
    // Markup in the link title is escaped too, quotes included, so the fixed href stays the only
    // one and the title shows as literal text.
    EXPECT_EQ(SettingsMarkup::footnote(u"x"_s, u"<a href=\"https://x\">y</a>"_s, accent),
              u"x <a href=\"pellmar-clip-settings:page\" style=\"color:#0a5fd0; text-decoration:none; font-weight:600\">"
              "&lt;a href=&quot;https://x&quot;&gt;y&lt;/a&gt;</a>."_s);
}

TEST_F(SettingsControlsTest, AFootnoteLinkRunsItsActionOnceAndOpensNothing)
{
    QQuickItem *note = load(u"SettingsFootnote { width: 400; property int runs: 0; text: \"Every shortcut is in\"; "
                            "link: \"Shortcuts\"; action: function() { runs += 1 } }"_s);
    ASSERT_TRUE(note);
    QQuickItem *label = child(note, u"label"_s);
    EXPECT_EQ(label->property("color").value<QColor>(), QColor(99, 99, 104));
    EXPECT_EQ(label->property("linkColor").value<QColor>(), QColor(10, 95, 208));
    // Emits the label's signal directly, so the test does not depend on where the wrapped text
    // puts the link.
    QMetaObject::invokeMethod(label, "linkActivated", Q_ARG(QString, QString(SettingsMarkup::linkMarker)));
    EXPECT_EQ(note->property("runs").toInt(), 1);

    // Without an action a click does nothing; without a link there is no link at all.
    QQuickItem *bare = load(u"SettingsFootnote { width: 400; text: \"Shown as it is.\"; link: \"Here\" }"_s);
    QMetaObject::invokeMethod(child(bare, u"label"_s), "linkActivated", Q_ARG(QString, u"x"_s));
    QQuickItem *plain = load(u"SettingsFootnote { width: 400; text: \"Shown as it is.\" }"_s);
    EXPECT_EQ(child(plain, u"label"_s)->property("text"), u"Shown as it is."_s);

    // A long note wraps and grows; it is never cut.
    QQuickItem *longNote = load(u"SettingsFootnote { width: 200; text: \""_s + QString(40, u'w').replace(u"w"_s, u"word "_s) +
                                u"\" }"_s);
    // The text is 40 times "word ", 200 characters in a width of 200, measured against a note that
    // is a single short sentence.
    EXPECT_GT(longNote->implicitHeight(), 3 * plain->implicitHeight());
}

TEST_F(SettingsControlsTest, HeadingsAndRowsKeepTheirRoom)
{
    QQuickItem *first = load(u"SettingsHeading { text: \"Launch\"; first: true }"_s);
    QQuickItem *later = load(u"SettingsHeading { text: \"Launch\" }"_s);
    ASSERT_TRUE(first && later);
    EXPECT_EQ(first->property("topPadding").toReal(), 4);
    EXPECT_EQ(later->property("topPadding").toReal(), 18);
    EXPECT_EQ(later->property("bottomPadding").toReal(), 7);
    // The top padding accounts for the whole difference, 18 - 4 = 14; the first heading has
    // nothing above it to stand clear of.
    EXPECT_EQ(later->implicitHeight() - first->implicitHeight(), 14);

    QQuickItem *bare = load(u"FormRow { width: 400; title: \"Sound\" }"_s);
    // A row with only a title falls back to the minimum height of 44; the next one lowers that
    // through minHeight.
    EXPECT_EQ(bare->height(), 44);
    EXPECT_FALSE(child(bare, u"detail"_s)->isVisible());
    EXPECT_FALSE(child(bare, u"badge"_s)->isVisible());
    QQuickItem *short40 = load(u"FormRow { width: 400; title: \"Keys\"; minHeight: 40 }"_s);
    EXPECT_EQ(short40->height(), 40);
    QQuickItem *rich = load(u"FormRow { width: 300; title: \"OCR\"; badge: \"1.1\"; detail: \""_s +
                            QString(30, u'w').replace(u"w"_s, u"long detail "_s) + u"\"; Rectangle { width: 38; height: 22 } }"_s);
    EXPECT_TRUE(child(rich, u"badge"_s)->isVisible());
    EXPECT_EQ(child(child(rich, u"badge"_s), u"label"_s)->property("color").value<QColor>(), QColor(10, 95, 208));
    // The detail repeats "long detail " 30 times, so it has to wrap at this width and push the row
    // well past its 44 minimum.
    EXPECT_GT(rich->height(), 60);
    // Beside a tall control, a top-aligned row's text starts 6 below the control's top; a
    // centred one's text is centred on it.
    const QString tall = u"; Rectangle { objectName: \"control\"; width: 40; height: 60 } }"_s;
    for (const bool alignTop : {true, false}) {
        QQuickItem *row = load(u"FormRow { width: 300; title: \"Top\"; alignTop: "_s +
                               (alignTop ? u"true"_s : u"false"_s) + tall);
        QQuickItem *texts = child(row, u"texts"_s);
        QQuickItem *control = child(row, u"control"_s);
        // Both tops are mapped into the row's coordinates, since the texts and the control may
        // have different parents. The centred case compares middles: the control is 60 high, so
        // its middle is 30 below its top.
        const double textTop = texts->mapToItem(row, QPointF()).y();
        const double controlTop = control->mapToItem(row, QPointF()).y();
        if (alignTop)
            EXPECT_EQ(textTop - controlTop, 6);
        else
            EXPECT_NEAR(textTop + texts->height() / 2, controlTop + 30, 1);
        // The control decides the height in both alignments: 60 plus 16 of room around it gives
        // 76.
        EXPECT_EQ(row->height(), 76);
    }
}

TEST_F(SettingsControlsTest, PickersAndSwitchesReportExactlyWhatWasChosen)
{
    // The options mix strings and a number on purpose: what is reported must be the option itself,
    // not its title "Option 3" or its index 2.
    QQuickItem *segments = load(u"SettingsSegments { property var written: []; options: [\"top\", \"pointer\", 3]; "
                                "title: function(o) { return \"Option \" + o }; selection: \"pointer\"; "
                                "onPicked: option => written.push(option) }"_s);
    ASSERT_TRUE(segments);
    QQuickItem *third = child(segments, u"segment2"_s);
    ASSERT_TRUE(third);
    EXPECT_TRUE(child(segments, u"segment1"_s)->property("chosen").toBool());
    EXPECT_FALSE(third->property("chosen").toBool());
    click(third);
    // This segment is already chosen, and clicking it is still reported.
    click(child(segments, u"segment1"_s));
    EXPECT_EQ(segments->property("written").toList(), (QVariantList{3, u"pointer"_s}));
    // The picker keeps no state: the page writes the binding.
    EXPECT_EQ(segments->property("selection"), u"pointer"_s);

    QQuickItem *popUp = load(u"SettingsPopUp { property var written: []; options: [1, 5, 30]; "
                             "title: function(o) { return o + \" days\" }; selection: 5; "
                             "onPicked: option => written.push(option) }"_s);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->property("currentIndex").toInt(), 1);
    EXPECT_EQ(popUp->property("displayText"), u"5 days"_s);
    // Stands in for choosing the third entry without opening the list; index 2 must come back as
    // the option 30.
    QMetaObject::invokeMethod(popUp, "activated", Q_ARG(int, 2));
    EXPECT_EQ(popUp->property("written").toList(), QVariantList{30});

    QQuickItem *toggle = load(u"SettingsSwitch { property var written: []; label: \"Sound\"; isOn: true; "
                              "onToggled: on => written.push(on) }"_s);
    click(toggle);
    EXPECT_EQ(toggle->property("written").toList(), QVariantList{false});
    // The switch reports the opposite of isOn but does not flip isOn itself; that is left to the
    // page, as with the pickers.
    EXPECT_TRUE(toggle->property("isOn").toBool());
}

TEST_F(SettingsControlsTest, ButtonsDrawTheirTitleAndRunOncePerClick)
{
    QQuickItem *button = load(u"FormButton { property int runs: 0; title: \"Clear History…\"; destructive: true; "
                              "symbol: \"trash\"; onClicked: runs += 1 }"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->height(), 26);
    // Destructive reddens the title only; the symbol keeps its grey.
    EXPECT_EQ(child(button, u"title"_s)->property("color").value<QColor>(), QColor(215, 0, 21));
    EXPECT_EQ(child(button, u"symbol"_s)->property("color").value<QColor>(), QColor(99, 99, 104));
    click(button);
    EXPECT_EQ(button->property("runs").toInt(), 1);

    appearance.setPreference(kit::HouseAppearancePreference::dark);
    // The button stays loaded across the switch, so this checks that its colours follow a live
    // change and are not just read once at creation.
    QCoreApplication::processEvents();
    EXPECT_EQ(child(button, u"title"_s)->property("color").value<QColor>(), QColor(255, 69, 58));
    EXPECT_EQ(child(button, u"symbol"_s)->property("color").value<QColor>(), QColor(161, 161, 166));
    QQuickItem *plain = load(u"FormButton { title: \"Restore Defaults\" }"_s);
    EXPECT_EQ(child(plain, u"title"_s)->property("color").value<QColor>(), QColor(245, 245, 247));
    EXPECT_FALSE(child(plain, u"symbol"_s)->isVisible());
}

TEST_F(SettingsControlsTest, FixedKeysDrawEveryPartInOrder)
{
    QQuickItem *none = load(u"FixedKeys { parts: [] }"_s);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->implicitWidth(), 0);

    // The same key appears twice, so parts have to be told apart by position: part0 and part2 are
    // both drawn, with the word between them.
    QQuickItem *legend = load(u"FixedKeys { parts: [{ key: \"⌘C\" }, { word: \"or\" }, { key: \"⌘C\" }] }"_s);
    ASSERT_TRUE(legend);
    QQuickItem *firstKey = child(child(legend, u"part0"_s), u"label"_s);
    QQuickItem *secondKey = child(child(legend, u"part2"_s), u"label"_s);
    ASSERT_TRUE(firstKey && secondKey);
    // The Command sign in the given key is shown as "Ctrl+".
    EXPECT_EQ(firstKey->property("text"), u"Ctrl+C"_s);
    EXPECT_EQ(secondKey->property("text"), u"Ctrl+C"_s);
    // A word has its text on the item held by the part, while a key has it on an inner label.
    EXPECT_EQ(child(legend, u"part1"_s)->property("item").value<QQuickItem *>()->property("text"), u"or"_s);
    EXPECT_GT(child(legend, u"part2"_s)->x(), child(legend, u"part1"_s)->x());
}

} // namespace
