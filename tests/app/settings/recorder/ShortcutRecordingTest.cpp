/*
 * Tests shortcut recorders without a real keyboard: keys are made as events and sent straight to
 * the window, and the outcome is read from the engine's settings, the recorder's message and a log
 * of hook calls. Starting a recording logs "start"; an accepted chord, Escape, a stop or the loss
 * of the item logs "end", while a refused chord leaves it running. One hub is shared by the
 * recorders of a test and keeps one of them active at a time. Loaded items are cleared before the
 * log is emptied, since a recorder removed while recording adds an "end".
 */
#include "app/common/keys/ShortcutKeyCaps.h"
#include "app/settings/recorder/ShortcutRecorders.h"
#include "app/settings/recorder/ShortcutRecording.h"
#include "app/settings/SettingsQmlModule.h"

#include "tests/core/capture/EngineRig.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using app::ShortcutRecording;
using vavi::VaviShortcut;
using namespace Qt::StringLiterals;

namespace {

using Modifiers = VaviShortcut::Modifiers;

// Stored shortcuts use their own bits instead of Qt's: 1 for Ctrl, 2 for Shift, 4 for Alt and 8
// for Super. So super | ctrl is stored as 9 and ctrl | alt as 5.
constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers super = Qt::MetaModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;

// Recorders as the settings pages place them, over a real engine with default settings and a
// hub whose hooks write down what they were asked to do.
class ShortcutRecordingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::SettingsQmlModule::install(qml);
        // The hooks write to the log and touch no global keys, so the order and number of calls
        // can be compared as a plain list.
        recorders.setHooks({.onRecordingStart = [this] { hooks.append(u"start"_s); },
                            .onRecordingEnd = [this] { hooks.append(u"end"_s); }});
        window.resize(640, 200);
    }

    QQuickItem *recorder(const QString &slot, bool canClear = true)
    {
        QQuickItem *item = snippets.load(u"ShortcutRecorder { slot: \""_s + slot + u"\"; canClear: "_s +
                                         (canClear ? u"true"_s : u"false"_s) + u" }"_s);
        if (!item)
            return nullptr;
        // The engine and the hub are handed over after loading, as the snippet's text can carry
        // just the slot and the flag.
        item->setProperty("engine", QVariant::fromValue<QObject *>(rig.engine.get()));
        item->setProperty("recorders", QVariant::fromValue<QObject *>(&recorders));
        testenv::ViewSnippets::polish(item);
        return item;
    }
    static ShortcutRecording *recordingOf(QQuickItem *recorder)
    {
        return recorder->findChild<ShortcutRecording *>(u"recording"_s);
    }
    static QQuickItem *child(QQuickItem *root, const QString &name)
    {
        // Polishing comes before the lookup, so a test can change a setting or the recording state
        // and look at the items straight away.
        testenv::ViewSnippets::polish(root);
        return testenv::ViewSnippets::item(root, name);
    }
    // Gives the text as the user sees it: a hidden message counts as empty, even if it still holds
    // words.
    QString message(QQuickItem *recorder)
    {
        QQuickItem *text = child(recorder, u"message"_s);
        return text->isVisible() ? text->property("text").toString() : QString();
    }

    // A key as the X platform delivers it: Qt's key, the held modifiers and the X keysym.
    void press(int key, Qt::KeyboardModifiers modifiers, quint32 keySym = 0)
    {
        // The keysym goes in as the native virtual key, next to a scan code and native modifiers
        // of 0. Tests leave it at 0 to stand for a key that came without a keysym.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, keySym, 0);
        // sendEvent delivers before it returns, so the result can be checked on the next line
        // without waiting.
        QCoreApplication::sendEvent(&window, &event);
    }

    vavi::VaviSettings &settingsOf() { return const_cast<vavi::VaviSettings &>(rig.engine->settings()); }
    // Edits go through the engine, so recorders bound to it are told of the change as they would
    // be in use.
    void change(const std::function<void(vavi::VaviSettings &)> &edit) { rig.engine->updateSettings(edit); }

    enginetest::Rig rig;
    app::ShortcutRecorders recorders;
    QStringList hooks;
    QQmlEngine qml;
    QQuickWindow window;
    // Declared last and so destroyed first: a recorder still running at that point calls hooks
    // that use the log above.
    testenv::ViewSnippets snippets{qml, window,
                                   u"import QtQuick\nimport Pellmar.Settings\n"_s};
};

TEST(ShortcutKeyCapsTest, ModifiersInOrderThenTheKeysName)
{
    // The caps follow a fixed order, not the order of the bits: 13 is 8 + 4 + 1 and gives ⌃, ⌥, ⌘.
    // A key without a name falls back to its number, and an empty modifier set leaves the key's
    // cap alone.
    const std::pair<VaviShortcut, QStringList> cases[] = {
        {{9, Modifiers(13)}, {u"⌃"_s, u"⌥"_s, u"⌘"_s, u"V"_s}},
        {{49, Modifiers(15)}, {u"⌃"_s, u"⌥"_s, u"⇧"_s, u"⌘"_s, u"Space"_s}},
        {{105, Modifiers(1)}, {u"⌘"_s, u"Key 105"_s}},
        // Bits that are no modifier draw no cap.
        {{0, Modifiers(1 | 64)}, {u"⌘"_s, u"A"_s}},
        {{36, Modifiers()}, {u"↩"_s}},
    };
    for (const auto &[shortcut, caps] : cases)
        EXPECT_EQ(app::shortcutKeyCaps(shortcut), caps) << shortcut.displayString().toStdString();
}

TEST(ShortcutKeyCapsTest, SentencesNameTheKeysPressedHere)
{
    // ⌘ becomes Ctrl, ⌃ becomes Super and ⌥ becomes Alt. The comma after ⌘ is punctuation here, so
    // it stays as it is.
    EXPECT_EQ(app::shortcutSentence(u"A shortcut needs ⌘, ⌃ or ⌥."_s, {0, Modifiers()}),
              u"A shortcut needs Ctrl, Super or Alt."_s);
    EXPECT_EQ(app::shortcutSentence(u"⌃⌥⌘V already opens the main window."_s, {9, Modifiers(13)}),
              u"Super+Alt+Ctrl+V already opens the main window."_s);
    // Here the comma is the key itself, number 43 in the shortcut passed in, so the same two signs
    // are joined with a plus.
    EXPECT_EQ(app::shortcutSentence(u"⌘, is every app’s own."_s, {43, Modifiers(1)}), u"Ctrl+, is every app’s own."_s);
}

// What each chord does to a panel recorder over the default settings, where the main window
// takes Super+Alt+Ctrl+V.
TEST_F(ShortcutRecordingTest, EachChordStopsRefusesOrIsStored)
{
    // A stop ends recording and keeps the old shortcut, a refusal shows its reason and goes on
    // recording, a stored chord ends recording, and nothing means recording goes on without a
    // message.
    enum class Outcome { stops, refused, stored, nothing };
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 keySym;
        Outcome outcome;
        QString text = {};
        // Left empty when the chord must not change the setting; the check then expects the
        // panel's default.
        std::optional<VaviShortcut> stored = {};
    };
    const QString needs = u"A shortcut needs Ctrl, Super or Alt."_s;
    // Shift alone does not make a chord, yet it turns the reserved Ctrl+C into a free one: key 8
    // with 1 + 2 = 3. The recorder's own chord is no conflict and is stored again. Upper-case and
    // lower-case keysyms lead to the same key number, and F13 is found from Qt's key when the
    // keysym is 0.
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, none, 0xff1b, Outcome::stops},
        {"Ctrl+Escape", Qt::Key_Escape, ctrl, 0xff1b, Outcome::stops},
        {"Shift+Escape", Qt::Key_Escape, shift, 0xff1b, Outcome::stops},
        {"A", Qt::Key_A, none, 'a', Outcome::refused, needs},
        {"Shift+A", Qt::Key_A, shift, 'A', Outcome::refused, needs},
        {"Tab", Qt::Key_Tab, none, 0xff09, Outcome::refused, needs},
        {"the main window's chord", Qt::Key_V, super | alt | ctrl, 'v', Outcome::refused,
         u"Super+Alt+Ctrl+V already opens the main window."_s},
        {"its own chord", Qt::Key_V, super | ctrl, 'v', Outcome::stored, {}, VaviShortcut{9, Modifiers(9)}},
        {"Ctrl+C", Qt::Key_C, ctrl, 'c', Outcome::refused, u"Ctrl+C is every app’s own."_s},
        {"Shift+Ctrl+C", Qt::Key_C, shift | ctrl, 'C', Outcome::stored, {}, VaviShortcut{8, Modifiers(3)}},
        {"Ctrl+Q", Qt::Key_Q, ctrl, 'q', Outcome::refused, u"Ctrl+Q is every app’s own."_s},
        {"Shift alone", Qt::Key_Shift, shift, 0xffe1, Outcome::nothing},
        {"Ctrl alone", Qt::Key_Control, ctrl, 0xffe3, Outcome::nothing},
        {"Caps Lock", Qt::Key_CapsLock, none, 0xffe5, Outcome::nothing},
        {"Super alone without a keysym", Qt::Key_Meta, super, 0, Outcome::nothing},
        // With Caps Lock on the letter reads upper-case; the lock is no modifier.
        {"Ctrl+Alt+L under Caps Lock", Qt::Key_L, ctrl | alt, 'L', Outcome::stored, {}, VaviShortcut{37, Modifiers(5)}},
        {"Ctrl+F13", Qt::Key_F13, ctrl, 0xffca, Outcome::stored, {}, VaviShortcut{105, Modifiers(1)}},
        {"Ctrl+F13 without a keysym", Qt::Key_F13, ctrl, 0, Outcome::stored, {}, VaviShortcut{105, Modifiers(1)}},
        {"a key outside the table", Qt::Key_VolumeUp, ctrl, 0x1008ff13, Outcome::nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults, so a chord stored by one case cannot clash with the next.
        change([](vavi::VaviSettings &s) { s = vavi::VaviSettings(); });
        snippets.clear();
        // Must follow the clearing of the items: after a refusal the last recorder is still
        // running, and its removal logs an "end" that belongs to the previous case.
        hooks.clear();
        QQuickItem *item = recorder(u"panel"_s);
        ASSERT_TRUE(item);
        ShortcutRecording *recording = recordingOf(item);
        recording->start();
        press(c.key, c.modifiers, c.keySym);
        // Refused chords and ignored keys leave the recorder waiting for another try.
        const bool recordingAfter = c.outcome == Outcome::refused || c.outcome == Outcome::nothing;
        EXPECT_EQ(recording->recording(), recordingAfter);
        EXPECT_EQ(recording->problem(), c.text);
        EXPECT_EQ(message(item), c.text);
        const VaviShortcut stored = c.stored.value_or(VaviShortcut::panelDefault);
        EXPECT_EQ(rig.engine->settings().panel.fallback, stored);
        // The end hook must not have run while recording goes on, or the global shortcuts would
        // come back too early.
        EXPECT_EQ(hooks, recordingAfter ? QStringList{u"start"_s} : (QStringList{u"start"_s, u"end"_s}));
    }
    // The key outside the name table is stored by its code and drawn as such.
    change([](vavi::VaviSettings &s) { s.panel.fallback = VaviShortcut{105, Modifiers(1)}; });
    QQuickItem *item = recorder(u"panel"_s);
    EXPECT_EQ(recordingOf(item)->caps(), (QStringList{u"Ctrl"_s, u"Key 105"_s}));
    snippets.clear();
}

TEST_F(ShortcutRecordingTest, ConflictsComeBeforeTheKeysEveryAppOwns)
{
    // Gives Ctrl+C, key 8 with bit 1, to the pause shortcut, so the chord is both taken and
    // reserved and the message shows which check wins.
    change([](vavi::VaviSettings &s) { s.window.pauseShortcut = VaviShortcut{8, Modifiers(1)}; });
    QQuickItem *item = recorder(u"panel"_s);
    ShortcutRecording *recording = recordingOf(item);
    recording->start();
    press(Qt::Key_C, ctrl, 'c');
    EXPECT_EQ(recording->problem(), u"Ctrl+C already pauses saving copies."_s);

    // An off shortcut never clashes: with the main window's turned off its chord is free.
    change([](vavi::VaviSettings &s) { s.libraryShortcut.reset(); });
    // The refusal above left the recorder running, so this chord needs no second start.
    press(Qt::Key_V, super | alt | ctrl, 'v');
    EXPECT_FALSE(recording->recording());
    // 13 is 8 + 4 + 1, the chord that belonged to the main window until it was turned off.
    EXPECT_EQ(rig.engine->settings().panel.fallback, (VaviShortcut{9, Modifiers(13)}));
    snippets.clear();
}

TEST_F(ShortcutRecordingTest, ARefusalStaysBesideTheStoredShortcutUntilTheNextStart)
{
    QQuickItem *item = recorder(u"mainWindow"_s);
    ShortcutRecording *recording = recordingOf(item);
    recording->start();
    press(Qt::Key_A, none, 'a');
    // The same recording accepts a second try, and the message of the first stays visible after it
    // has ended.
    press(Qt::Key_L, ctrl | alt, 'l');
    EXPECT_FALSE(recording->recording());
    EXPECT_EQ(rig.engine->settings().libraryShortcut, (VaviShortcut{37, Modifiers(5)}));
    EXPECT_EQ(message(item), u"A shortcut needs Ctrl, Super or Alt."_s);
    recording->start();
    EXPECT_EQ(message(item), QString());

    // Clearing forgets a refusal too, runs no hook, and leaves the shortcut off.
    press(Qt::Key_B, none, 'b');
    recording->stop();
    // The start and stop just above were logged too; emptying the log leaves the calls of clear()
    // to be checked alone.
    hooks.clear();
    recording->clear();
    EXPECT_EQ(rig.engine->settings().libraryShortcut, std::nullopt);
    EXPECT_EQ(message(item), QString());
    EXPECT_TRUE(hooks.isEmpty());
    snippets.clear();
}

TEST_F(ShortcutRecordingTest, TheAdviceShowsBesideTheFieldAlsoWhileRecording)
{
    QQuickItem *item = recorder(u"panel"_s);
    EXPECT_EQ(message(item), QString());
    // The key is V throughout. 3 is Ctrl + Shift and 7 adds Alt, both of which get advice, while 9
    // is the default Ctrl + Super and gets none.
    const std::pair<qint64, QString> cases[] = {
        {3, u"Many apps use Shift+Ctrl+V for Paste and Match Style."_s},
        {7, u"Many apps use Alt+Shift+Ctrl+V for Paste and Match Style."_s},
        {9, QString()},
    };
    for (const auto &[modifiers, advice] : cases) {
        change([&](vavi::VaviSettings &s) { s.panel.fallback = VaviShortcut{9, Modifiers(modifiers)}; });
        EXPECT_EQ(message(item), advice);
        EXPECT_EQ(child(item, u"message"_s)->property("color").value<QColor>(), QColor(99, 99, 104));
        // Starting drops an old refusal, but advice comes from the stored shortcut and so must
        // survive the start.
        recordingOf(item)->start();
        EXPECT_EQ(message(item), advice);
        recordingOf(item)->stop();
    }
    // A refusal wins over the advice, in red.
    recordingOf(item)->start();
    press(Qt::Key_A, none, 'a');
    EXPECT_EQ(child(item, u"message"_s)->property("color").value<QColor>(), QColor(215, 0, 21));
    snippets.clear();
}

TEST_F(ShortcutRecordingTest, TheHooksRunOncePerStartAndEndHoweverRecordingEnds)
{
    using Stop = std::function<void(QQuickItem *, ShortcutRecording *)>;
    // Each ending gets the item and its recording, though the destruction case deletes both, so
    // the loop must not use them afterwards without a check.
    const std::pair<const char *, Stop> ends[] = {
        {"an accepted chord", [this](QQuickItem *, ShortcutRecording *) { press(Qt::Key_K, ctrl | alt, 'k'); }},
        {"Escape", [this](QQuickItem *, ShortcutRecording *) { press(Qt::Key_Escape, none, 0xff1b); }},
        {"a second click",
         [this](QQuickItem *item, ShortcutRecording *) {
             // The click lands on the same point as the one that started the recording, so the
             // field works as a toggle.
             QQuickItem *field = child(item, u"field"_s);
             QTest::mouseClick(&window, Qt::LeftButton, {}, field->mapToScene({10, 13}).toPoint());
         }},
        {"destruction", [this](QQuickItem *, ShortcutRecording *) { snippets.clear(); }},
        {"the item hidden", [](QQuickItem *item, ShortcutRecording *) { item->setVisible(false); }},
        {"the window hidden", [this](QQuickItem *, ShortcutRecording *) { window.hide(); }},
    };
    for (const auto &[name, end] : ends) {
        SCOPED_TRACE(name);
        snippets.clear();
        hooks.clear();
        QQuickItem *item = recorder(u"mainWindow"_s);
        ShortcutRecording *recording = recordingOf(item);
        QQuickItem *field = child(item, u"field"_s);
        // Starts through the field as a user does; 13 is the middle of its height of 26.
        QTest::mouseClick(&window, Qt::LeftButton, {}, field->mapToScene({10, 13}).toPoint());
        ASSERT_TRUE(recording->recording());
        end(item, recording);
        // Exactly one pair is wanted: a second "end" would show that two ways of stopping had both
        // fired.
        EXPECT_EQ(hooks, (QStringList{u"start"_s, u"end"_s}));
        // The keyboard is free again: a key reaches the window's items, and nothing records.
        if (std::string_view(name) != "destruction") {
            EXPECT_FALSE(recording->recording());
        }
        hooks.clear();
        // This chord would be accepted by a running recorder and log an "end", so an empty log
        // shows that none took it.
        press(Qt::Key_J, ctrl | alt, 'j');
        EXPECT_TRUE(hooks.isEmpty());
    }
    // A recorder that never recorded runs no hook as it goes.
    snippets.clear();
    hooks.clear();
    recorder(u"panel"_s);
    snippets.clear();
    EXPECT_TRUE(hooks.isEmpty());
}

TEST_F(ShortcutRecordingTest, StartingASecondRecorderStopsTheFirst)
{
    QQuickItem *first = recorder(u"panel"_s);
    QQuickItem *second = recorder(u"pause"_s);
    recordingOf(first)->start();
    recordingOf(second)->start();
    EXPECT_FALSE(recordingOf(first)->recording());
    EXPECT_TRUE(recordingOf(second)->recording());
    EXPECT_EQ(recorders.active(), recordingOf(second));
    // The first recorder's "end" comes before the second one's "start". The other way round, the
    // end hook would bring the global shortcuts back during the new recording.
    EXPECT_EQ(hooks, (QStringList{u"start"_s, u"end"_s, u"start"_s}));
    press(Qt::Key_P, ctrl | alt, 'p');
    // The key went to the active recorder: P is key 35, and 5 is Ctrl (1) plus Alt (4). The
    // panel's shortcut is checked next, as the first recorder must not store the chord as well.
    EXPECT_EQ(rig.engine->settings().window.pauseShortcut, (VaviShortcut{35, Modifiers(5)}));
    EXPECT_EQ(rig.engine->settings().panel.fallback, VaviShortcut::panelDefault);
    EXPECT_EQ(hooks, (QStringList{u"start"_s, u"end"_s, u"start"_s, u"end"_s}));
    snippets.clear();
}

TEST_F(ShortcutRecordingTest, MenuShortcutsDoNotActWhileRecording)
{
    QQuickItem *item = snippets.load(u"Item { property int quits: 0; Shortcut { sequence: \"Ctrl+Q\"; "
                                     "context: Qt.ApplicationShortcut; onActivated: quits += 1 } }"_s);
    ASSERT_TRUE(item);
    // keyClick enters through Qt's window system path, where shortcuts are tried before the key is
    // delivered. An event sent by press() would skip them and prove nothing here.
    QTest::keyClick(&window, Qt::Key_Q, ctrl);
    // Shows first that the menu shortcut works, as otherwise the unchanged count below would mean
    // little.
    ASSERT_EQ(item->property("quits").toInt(), 1);

    QQuickItem *field = recorder(u"panel"_s);
    recordingOf(field)->start();
    QTest::keyClick(&window, Qt::Key_Q, ctrl);
    EXPECT_EQ(item->property("quits").toInt(), 1);
    EXPECT_EQ(recordingOf(field)->problem(), u"Ctrl+Q is every app’s own."_s);
    EXPECT_TRUE(recordingOf(field)->recording());
    recordingOf(field)->stop();
    QTest::keyClick(&window, Qt::Key_Q, ctrl);
    // The menu shortcut acts again once recording has stopped, so the block lasts no longer than
    // the recording.
    EXPECT_EQ(item->property("quits").toInt(), 2);
    snippets.clear();
}

TEST_F(ShortcutRecordingTest, TheFieldShowsOffCapsOrThePrompt)
{
    QQuickItem *item = recorder(u"panel"_s);
    QQuickItem *field = child(item, u"field"_s);
    QQuickItem *clear = child(item, u"clear"_s);
    EXPECT_EQ(field->height(), 26);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(field->property("rightPadding").toReal(), 4);
    // The default 9 is 8 + 1, so Super and Ctrl come before the key and make three caps.
    EXPECT_EQ(child(item, u"cap0"_s)->property("text"), u"Super"_s);
    EXPECT_EQ(child(item, u"cap1"_s)->property("text"), u"Ctrl"_s);
    EXPECT_EQ(child(item, u"cap2"_s)->property("text"), u"V"_s);
    EXPECT_FALSE(child(item, u"prompt"_s)->isVisible());
    EXPECT_FALSE(child(item, u"ring"_s)->isVisible());

    recordingOf(item)->start();
    EXPECT_EQ(child(item, u"prompt"_s)->property("text"), u"Type a shortcut…"_s);
    EXPECT_TRUE(child(item, u"ring"_s)->isVisible());
    EXPECT_FALSE(clear->isVisible());
    // While recording the caps are removed and not merely hidden, so the lookup finds no item.
    EXPECT_EQ(child(item, u"cap0"_s), nullptr);
    recordingOf(item)->stop();
    // Drops the pair logged by the start and stop above, so the click on the clear button is
    // judged alone.
    hooks.clear();

    // The clear button turns the shortcut off without recording; "Off" takes the caps' place.
    QTest::mouseClick(&window, Qt::LeftButton, {}, clear->mapToScene({9, 9}).toPoint());
    EXPECT_EQ(rig.engine->settings().panel.fallback, std::nullopt);
    EXPECT_FALSE(recordingOf(item)->recording());
    EXPECT_TRUE(hooks.isEmpty());
    EXPECT_EQ(child(item, u"prompt"_s)->property("text"), u"Off"_s);
    EXPECT_FALSE(clear->isVisible());
    // The padding depends on the clear button: 4 with it, 5 without.
    EXPECT_EQ(field->property("rightPadding").toReal(), 5);

    // Without canClear there is never a clear button.
    QQuickItem *fixed = recorder(u"mainWindow"_s, false);
    // The main window still has its default shortcut here, so it is the flag that hides the button
    // and not an empty setting.
    EXPECT_FALSE(child(fixed, u"clear"_s)->isVisible());
    snippets.clear();
}

} // namespace
