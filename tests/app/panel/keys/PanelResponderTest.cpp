/*
 * Tests how the panel's responder turns keys, clicks and model effects into calls on the window,
 * the workspace and the focus keeper. The fakes log what they were asked to do, and the tests
 * compare those logs in order, so an extra call fails as surely as a missing one. Keys and clicks
 * reach the responder only after installMonitors, while effects are handed straight to perform.
 * Time moves by hand through the scheduler, except in the save tests, which wait for a real write
 * in the background.
 */
#include "app/panel/keys/PanelResponder.h"

#include "app/common/preview/image/ImageCopyFile.h"
#include "platform/fake/FakeFrontmost.h"
#include "platform/fake/FakeModifierMonitor.h"
#include "platform/fake/FakePasteChords.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/app/panel/FakePanelHost.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace app;
using namespace Qt::StringLiterals;
using Effect = vavi::VaviPanelEffect;
using KeyWindow = PanelHost::KeyWindow;
using Place = PanelHost::Place;

namespace {

// The responder over a real panel model and focus keeper, with a fake window, workspace, paste
// chords and pointer, and delayed calls moved by hand.
struct ResponderRig {
    // The target is running and in front before the responder exists, as an application is when
    // the panel opens over it.
    ResponderRig()
    {
        frontmost->running.insert(target.pid);
        frontmost->front = target;
        responder = std::make_unique<PanelResponder>(PanelResponder::Services{
            .host = host,
            .focus = focus,
            .pointer = pointer,
            .pasteChords = chords,
            .workspace = workspace,
            .resetTap = [this] { ++tapResets; },
            .showSettings = [this] { host.calls.append(u"settings shown"_s); },
            .imageBytes =
                [this](const vavi::VaviItem &, std::function<void(std::optional<QByteArray>)> answer) {
                    // Answers at once with what the field holds at that moment, so a test can
                    // change the bytes between two saves.
                    answer(imageBytes);
                },
            .scheduler = schedule,
        });
    }

    // Order matters from here down: the model comes from the panel rig, the focus keeper takes the
    // two fakes and the scheduler, and the host takes the model. The responder is declared last,
    // so it is destroyed before the services it was given.
    paneltest::PanelRig panel;
    vavi::VaviPanelModel &model = panel.make();
    vavi::VaviTargetApp target{.pid = 42, .bundleID = u"org.example.Editor"_s, .name = u"Editor"_s};
    std::shared_ptr<platform::FakeFrontmost> frontmost = std::make_shared<platform::FakeFrontmost>();
    std::shared_ptr<platform::FakeAppActivator> activator = std::make_shared<platform::FakeAppActivator>();
    platform::ManualScheduler schedule;
    vavi::VaviPanelFocus focus{frontmost, activator, schedule};
    FakePanelHost host{model};
    platform::FakeModifierMonitor pointer;
    platform::FakePasteChords chords;
    platform::FakeWorkspace workspace;
    std::optional<QByteArray> imageBytes;
    int tapResets = 0;
    std::unique_ptr<PanelResponder> responder;
};

// Builds a key event with defaults for what a row does not care about.
KeyTranslator::Event key(int qtKey, QString text = {}, Qt::KeyboardModifiers held = {}, quint32 keycode = 0)
{
    return {.key = qtKey, .text = std::move(text), .modifiers = held, .keycode = keycode};
}

// One key press, the state it meets and what must follow: whether the responder takes it, and the
// exact calls on the host.
struct KeyCase {
    const char *what;
    KeyTranslator::Event event;
    KeyWindow window;
    bool previewOpen;
    bool composing;
    bool taken;
    QStringList calls;
    // Last and defaulted, so rows without an open menu can leave it out.
    bool menuOpen = false;
};

// Found by the test library through the type's namespace, so a failing row prints its description,
// not its raw bytes.
void PrintTo(const KeyCase &row, std::ostream *out)
{
    *out << row.what;
}

class PanelResponderKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PanelResponderKeys, RoutesAndActs)
{
    ResponderRig rig;
    const KeyCase &row = GetParam();
    // The state is set before the key, since the same key means different things in it: Escape
    // closes the menu, else the preview, else an empty panel.
    rig.host.previewOpen = row.previewOpen;
    rig.host.composing = row.composing;
    rig.host.menuOpen = row.menuOpen;
    rig.responder->installMonitors();
    // The host passes the key to the watch installed above and gives back whether it was taken. An
    // untaken key is left to the window it was meant for.
    EXPECT_EQ(rig.host.key(row.event, row.window), row.taken);
    EXPECT_EQ(rig.host.calls, row.calls);
    // Every key-down ends a half-made double tap.
    EXPECT_EQ(rig.tapResets, 1);
}

constexpr auto ctrl = Qt::ControlModifier;

// Rows with Ctrl carry a keycode because shortcuts must work in other layouts: Ctrl+й has the key
// value 0x419, not Q's, but shares keycode 24 with Ctrl+Q and closes the panel just the same.
// Taken with no calls means that the key was swallowed or went to the model. Composing text keeps
// Return for the field, yet Ctrl+W still closes.
INSTANTIATE_TEST_SUITE_P(
    Routes, PanelResponderKeys,
    testing::Values(
        KeyCase{"typing goes to the field", key(Qt::Key_A, u"a"_s), KeyWindow::panel, false, false, false, {}},
        KeyCase{"Ctrl+Q closes", key(Qt::Key_Q, u"\x11"_s, ctrl, 24), KeyWindow::panel, false, false, true,
                {u"hide dismissed"_s}},
        KeyCase{"Ctrl+й closes too", key(0x419, u"й"_s, ctrl, 24), KeyWindow::panel, false, false, true,
                {u"hide dismissed"_s}},
        KeyCase{"Ctrl+comma opens the settings", key(Qt::Key_Comma, u","_s, ctrl, 59), KeyWindow::panel, false,
                false, true, {u"hide toVavi"_s, u"settings shown"_s}},
        KeyCase{"Ctrl+X cuts in the field", key(Qt::Key_X, u"\x18"_s, ctrl, 53), KeyWindow::panel, false, false,
                true, {u"edit cut"_s}},
        KeyCase{"Ctrl+Shift+Z redoes", key(Qt::Key_Z, {}, ctrl | Qt::ShiftModifier, 52), KeyWindow::panel, false,
                false, true, {u"edit redo"_s}},
        KeyCase{"Ctrl+Alt+V is swallowed", key(Qt::Key_V, {}, ctrl | Qt::AltModifier, 55), KeyWindow::panel, false,
                false, true, {}},
        KeyCase{"Down goes to the model", key(Qt::Key_Down), KeyWindow::panel, false, false, true, {}},
        KeyCase{"Escape on an empty panel closes it", key(Qt::Key_Escape), KeyWindow::panel, false, false, true,
                {u"hide dismissed"_s}},
        KeyCase{"Escape with the preview open closes the preview", key(Qt::Key_Escape), KeyWindow::panel, true,
                false, true, {u"preview closed"_s, u"panel focused"_s}},
        KeyCase{"Escape in the preview closes it", key(Qt::Key_Escape), KeyWindow::preview, true, false, true,
                {u"preview closed"_s, u"panel focused"_s}},
        KeyCase{"Down in the preview is the preview's", key(Qt::Key_Down), KeyWindow::preview, true, false, false,
                {}},
        KeyCase{"a key in a closed preview is not the panel's", key(Qt::Key_Escape), KeyWindow::preview, false,
                false, false, {}},
        KeyCase{"a key in another window is not the panel's", key(Qt::Key_Escape), KeyWindow::other, false, false,
                false, {}},
        KeyCase{"Return while composing goes to the field", key(Qt::Key_Return, u"\r"_s), KeyWindow::panel, false,
                true, false, {}},
        KeyCase{"Ctrl+W while composing still closes", key(Qt::Key_W, {}, ctrl, 25), KeyWindow::panel, false, true,
                true, {u"hide dismissed"_s}},
        KeyCase{"Escape with a menu open closes only the menu", key(Qt::Key_Escape), KeyWindow::panel, true, false,
                true, {u"menu closed"_s}, true},
        KeyCase{"Down with a menu open is the menu's", key(Qt::Key_Down), KeyWindow::panel, false, false, false, {},
                true},
        KeyCase{"Return with a menu open is the menu's", key(Qt::Key_Return, u"\r"_s), KeyWindow::panel, false,
                false, false, {}, true}), testenv::caseName);

// A modifier's own press is a tap of the double tap that closes the panel, not a key between taps.
TEST(PanelResponder, AModifierPressLeavesTheDoubleTapAlone)
{
    ResponderRig rig;
    rig.responder->installMonitors();
    for (const int modifier : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta,
                               Qt::Key_Super_L, Qt::Key_Super_R})
        rig.host.key(key(modifier, {}, Qt::ControlModifier), KeyWindow::panel);
    // Seven modifier presses, and no reset: one would break off the double tap that they may be
    // part of.
    EXPECT_EQ(rig.tapResets, 0);
    rig.host.key(key(Qt::Key_A, u"a"_s), KeyWindow::panel);
    EXPECT_EQ(rig.tapResets, 1);
}

TEST(PanelResponder, KeysBeforeThePanelWasBuiltAreNotItsOwn)
{
    ResponderRig rig;
    rig.host.panelBuilt = false;
    // Called directly, without monitors. The key is refused while the panel is not built, but it
    // still ends a half-made double tap.
    EXPECT_FALSE(rig.responder->handleKeyDown(key(Qt::Key_Escape), KeyWindow::panel));
    EXPECT_TRUE(rig.host.calls.isEmpty());
    EXPECT_EQ(rig.tapResets, 1);
}

TEST(PanelResponder, ClicksElsewhereOrInOtherWindowsClose)
{
    ResponderRig rig;
    rig.responder->installMonitors();
    // Installing again must not add a second watch, or one click would close the panel twice.
    rig.responder->installMonitors();
    EXPECT_EQ(rig.pointer.watchCount(), 1);
    EXPECT_EQ(rig.host.keyWatchCount(), 1);
    // Of the four places two close the panel, each with its own reason: elsewhere gives
    // clickedOutside and another window gives toVavi. Clicks in the panel and the preview add no
    // call.
    for (const Place place : {Place::elsewhere, Place::panel, Place::preview, Place::otherWindow}) {
        rig.host.pointer = place;
        rig.pointer.mouseDown(1);
    }
    // Keys and modifier changes of the same watch close nothing.
    rig.pointer.keyDown(2);
    rig.pointer.flags(vavi::VaviModifierTap::Held::command, 3);
    EXPECT_EQ(rig.host.calls, (QStringList{u"hide clickedOutside"_s, u"hide toVavi"_s}));

    rig.responder->removeMonitors();
    EXPECT_EQ(rig.pointer.watchCount(), 0);
    EXPECT_EQ(rig.host.keyWatchCount(), 0);
    // With the watch removed, even Escape is no longer taken.
    EXPECT_FALSE(rig.host.key(key(Qt::Key_Escape), KeyWindow::panel));
}

// One effect and the traces it must leave on the host and the workspace.
struct EffectCase {
    const char *what;
    Effect effect;
    QStringList calls;
    QList<QUrl> opened;
    // A list of lists, one inner list for each reveal request, so {{file}} is a single request for
    // a single file.
    QList<QList<QUrl>> revealed;
};

// Names the row in a failure, as for the key cases.
void PrintTo(const EffectCase &row, std::ostream *out)
{
    *out << row.what;
}

class PanelResponderEffects : public testing::TestWithParam<EffectCase> {};

TEST_P(PanelResponderEffects, CarriesOut)
{
    ResponderRig rig;
    const EffectCase &row = GetParam();
    // No monitors are installed: carrying out an effect does not depend on them.
    rig.responder->perform(row.effect);
    EXPECT_EQ(rig.host.calls, row.calls);
    EXPECT_EQ(rig.workspace.opened, row.opened);
    EXPECT_EQ(rig.workspace.revealed, row.revealed);
    // Only a typed paste leaves work for later.
    EXPECT_EQ(rig.schedule.waiting(), 0);
}

const QUrl web(u"https://example.com/a?b=c"_s);
const QUrl mail(u"mailto:someone@example.com"_s);
const QUrl file = QUrl::fromLocalFile(u"/home/u/notes.txt"_s);

// The panel hides as handedOff only when there is something to hand over. A javascript or file
// address is not opened and a reveal without local files is dropped, so in those rows the panel
// stays as it was. From {web, file} only the file is revealed.
INSTANTIATE_TEST_SUITE_P(
    Effects, PanelResponderEffects,
    testing::Values(EffectCase{"close", Effect::close(), {u"hide dismissed"_s}, {}, {}},
                    EffectCase{"copied leaves the panel open", Effect::copied(), {}, {}, {}},
                    EffectCase{"none", Effect::none(), {}, {}, {}},
                    EffectCase{"a paste only copied", Effect::pasted(vavi::PasteOutcome::copied), {}, {}, {}},
                    EffectCase{"a failed paste", Effect::pasted(vavi::PasteOutcome::failed), {}, {}, {}},
                    EffectCase{"open a web address", Effect::open(web), {u"hide handedOff"_s}, {web}, {}},
                    EffectCase{"open a mail address", Effect::open(mail), {u"hide handedOff"_s}, {mail}, {}},
                    EffectCase{"javascript opens nothing", Effect::open(QUrl(u"javascript:alert(1)"_s)), {}, {}, {}},
                    EffectCase{"a file address opens nothing", Effect::open(file), {}, {}, {}},
                    EffectCase{"reveal local files only", Effect::reveal({web, file}), {u"hide handedOff"_s}, {},
                               {{file}}},
                    EffectCase{"reveal nothing local", Effect::reveal({web}), {}, {}, {}}), testenv::caseName);

TEST(PanelResponder, APasteLandsAMarginAfterTheChordWasTyped)
{
    ResponderRig rig;
    rig.focus.panelOpening();
    // Puts the target in front, as it is when a paste has gone to it. The next line marks our own
    // application as inactive, so there is a front to take back.
    ASSERT_TRUE(rig.focus.activate(rig.target));
    rig.frontmost->vaviActive = false;
    // Opening the panel may already have counted, so later checks compare with this number.
    const int activations = rig.frontmost->vaviActivations;

    // The paster answers only once it typed the chord, so only the margin is waited.
    rig.responder->perform(Effect::pasted(vavi::PasteOutcome::pasted));
    // The two steps bracket the margin: nothing has happened at 0.29, and at 0.31 the front is
    // taken back.
    rig.schedule.advance(0.29);
    EXPECT_EQ(rig.frontmost->vaviActivations, activations);
    rig.schedule.advance(0.02);
    // The focus keeper took the front back for the open panel.
    EXPECT_EQ(rig.frontmost->vaviActivations, activations + 1);

    // Gone before the paste settles, the responder does nothing then.
    rig.focus.activate(rig.target);
    rig.frontmost->vaviActive = false;
    rig.responder->perform(Effect::pasted(vavi::PasteOutcome::pasted));
    // Destroyed while the delayed call is pending. One second is well past the margin, so a call
    // that still ran would raise the count to activations + 2.
    rig.responder.reset();
    rig.schedule.advance(1);
    EXPECT_EQ(rig.frontmost->vaviActivations, activations + 1);
}

TEST(PanelResponder, ASecondPreviewRequestClosesThePreview)
{
    ResponderRig rig;
    const vavi::VaviItem item = rig.panel.copied(u"alpha"_s);
    rig.responder->perform(Effect::quickLook(item));
    // The same request again acts as a toggle: the preview opens, then closes.
    rig.responder->perform(Effect::quickLook(item));
    EXPECT_EQ(rig.host.calls, (QStringList{u"preview alpha"_s, u"preview closed"_s}));

    rig.host.calls.clear();
    // Without a built panel the request is dropped and no preview opens.
    rig.host.panelBuilt = false;
    rig.responder->perform(Effect::quickLook(item));
    EXPECT_TRUE(rig.host.calls.isEmpty());
}

TEST(PanelResponder, WatchesThePasteChordForTheWholeSequence)
{
    ResponderRig rig;
    rig.responder->updatePasteWatch(true);
    // Asking twice keeps the first watch. watchesMade counts those created, so replacing the watch
    // would show here even though just one was left.
    rig.responder->updatePasteWatch(true);
    EXPECT_EQ(rig.chords.watchesMade(), 1);
    EXPECT_TRUE(rig.responder->isWatchingPastes());
    // The panel hiding does not end it.
    rig.responder->perform(Effect::close());
    // Removing the key and pointer monitors leaves the paste watch alone, since a sequence goes on
    // while the panel is hidden.
    rig.responder->removeMonitors();
    EXPECT_EQ(rig.chords.watchCount(), 1);
    rig.chords.press();
    // With no sequence left, not waiting ends the watch.
    rig.responder->updatePasteWatch(false);
    EXPECT_EQ(rig.chords.watchCount(), 0);
    EXPECT_FALSE(rig.responder->isWatchingPastes());
}

} // namespace

namespace {

// Adds an image copy to the responder's rig, with a target set in the model to receive the front
// once the save is over.
struct SaveRig : ResponderRig {
    SaveRig()
    {
        model.setTarget(target);
        item.kind = vavi::VaviKind::image;
        item.image = vavi::VaviImageInfo{.type = u"public.png"_s};
        // 23:30 on 7 March, five hours behind UTC, is 04:30 on 8 March in UTC. The suggested name
        // is dated 2025-03-08, so the day is not taken in the copy's own offset.
        item.date = kit::Date::fromDateTime(QDateTime(QDate(2025, 3, 7), QTime(23, 30), QTimeZone(-5 * 3600)));
        // Twelve bytes that are no real image: a save has to write them as they are, without
        // decoding them.
        imageBytes = QByteArray("\x89PNG pretend", 12);
    }
    // Waits for the background write to answer.
    bool waitForWrite(QSignalSpy &saved, QSignalSpy &failed)
    {
        // Either signal ends the wait, so a failed write is seen at once and not after five
        // seconds. The event loop runs meanwhile, so an answer from the background can arrive.
        return QTest::qWaitFor([&] { return saved.count() + failed.count() > 0; }, 5000);
    }

    vavi::VaviItem item;
};

TEST(PanelResponderSave, ACopyWithoutBytesDoesNothing)
{
    SaveRig rig;
    // Missing bytes and empty bytes are treated alike: the panel does not hide and no file name is
    // asked for.
    rig.imageBytes.reset();
    rig.responder->perform(Effect::saveImage(rig.item));
    rig.imageBytes = QByteArray();
    rig.responder->perform(Effect::saveImage(rig.item));
    EXPECT_TRUE(rig.host.calls.isEmpty());
}

TEST(PanelResponderSave, CancellingHandsTheFrontBack)
{
    SaveRig rig;
    rig.responder->perform(Effect::saveImage(rig.item));
    EXPECT_EQ(rig.host.calls, (QStringList{u"hide toVavi"_s, u"save as Image 2025-03-08.png"_s}));
    // While the save dialog is open the front must stay here, so the target is not activated until
    // the dialog is answered.
    EXPECT_TRUE(rig.activator->activated.isEmpty());
    // No path means that the user cancelled. The front still goes back, and just once.
    rig.host.choose(std::nullopt);
    EXPECT_EQ(rig.activator->activated, QList{rig.target});
}

TEST(PanelResponderSave, WritesTheBytesThenHandsTheFrontBack)
{
    SaveRig rig;
    QTemporaryDir folder;
    // Both spies exist before the path is chosen, because a spy counts only what is emitted after
    // it was made.
    QSignalSpy saved(rig.responder.get(), &PanelResponder::imageSaved);
    QSignalSpy failed(rig.responder.get(), &PanelResponder::imageSaveFailed);
    rig.responder->perform(Effect::saveImage(rig.item));
    rig.host.choose(folder.filePath(u"Image 2025-03-08.png"_s));
    ASSERT_TRUE(rig.waitForWrite(saved, failed));
    ASSERT_EQ(saved.count(), 1);
    QFile written(folder.filePath(u"Image 2025-03-08.png"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), *rig.imageBytes);
    EXPECT_EQ(rig.activator->activated, QList{rig.target});
}

TEST(PanelResponderSave, AFailedWriteIsShownBeforeTheFrontGoesBack)
{
    SaveRig rig;
    QTemporaryDir folder;
    // A plain file used as a folder fails for every user, while a folder without write permission
    // would not stop root.
    QFile plain(folder.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QSignalSpy saved(rig.responder.get(), &PanelResponder::imageSaved);
    QSignalSpy failed(rig.responder.get(), &PanelResponder::imageSaveFailed);
    rig.responder->perform(Effect::saveImage(rig.item));
    // A folder that cannot be written: here a file stands where the folder should be.
    rig.host.choose(folder.filePath(u"plain/Image.png"_s));
    ASSERT_TRUE(rig.waitForWrite(saved, failed));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(rig.host.calls.constLast(), u"save failed"_s);
    EXPECT_FALSE(rig.host.failure.isEmpty());
    // The target stays behind until the message is dismissed, or its window could cover the
    // failure before it was read.
    EXPECT_TRUE(rig.activator->activated.isEmpty());
    rig.host.dismissFailure();
    EXPECT_EQ(rig.activator->activated, QList{rig.target});
}

} // namespace
