/*
 * Covers the paste stack's view side in three layers. The static functions of PanelStackModel are
 * checked as tables: drag distances, drop positions, captions and sentences. The model is then run
 * over a real panel through StackRig, and last the QML view is driven with the mouse. All edits
 * meet in the panel model's paste stack, so a test changes one side and reads the other. A rig has
 * to open the panel before the stack model can follow it, and a running sequence ends as soon as
 * the view edits the stack.
 */
#include "app/panel/list/PanelStackModel.h"

#include "core/capture/engine/HistoryEdits.h"
#include "core/models/panel/PanelPasteStack.h"
#include "kit/foundation/UuidText.h"
#include "tests/core/models/PanelRig.h"

#include "tests/app/panel/PanelViewRig.h"


#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelStackModel;

namespace {

// The app the panel opens over in StackRig; its name is what the sentences put after "in".
const VaviTargetApp editor{.pid = 42, .bundleID = std::nullopt, .name = u"Editor"_s};

TEST(PanelStackModel, DragStepsRoundHalvesAwayFromZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The figures fit a row step of 46: 22.9 is just under half a row and gives 0, 23 is exactly
    // half and gives 1, 60 is about 1.3 rows and gives 1, 69 is 1.5 and gives 2. Results are held
    // within a million steps either way, which covers infinity too, and a NaN counts as no
    // movement. Without those limits the conversion to an integer would be undefined.
    const struct {
        double dy;
        qsizetype steps;
    } cases[] = {{0, 0},     {22.9, 0},  {23, 1},    {-23, -1},          {-22.9, 0},         {60, 1},
                 {69, 2},    {-69, -2},  {200, 4},   {nan, 0},           {1e9, 1'000'000},   {-1e9, -1'000'000},
                 {infinity, 1'000'000}, {-infinity, -1'000'000}};
    for (const auto &test : cases)
        EXPECT_EQ(PanelStackModel::dragSteps(test.dy), test.steps) << test.dy;
}

VaviItem stacked(const char *text)
{
    VaviItem item;
    // A version 5 UUID is a hash of the text, so the same text gives the same id on every run.
    item.id = QUuid::createUuidV5(QUuid(), QByteArray(text));
    item.text = QString::fromLatin1(text);
    return item;
}

// Where a dragged row lands: on the row the steps name, forgotten ids in the stack or not.
TEST(PanelStackModel, ADragLandsOnTheRowItsStepsName)
{
    const VaviItem a = stacked("a"), b = stacked("b"), c = stacked("c");
    // Has an id but is left out of the copies passed to items() below, like a copy the history has
    // forgotten.
    const QUuid gone = stacked("gone").id;
    const struct {
        const char *name;
        QList<QUuid> ids;
        // Counts the shown rows, not the ids. In "over a forgotten copy, up" row 2 is "c",
        // although its id stands at index 3.
        qsizetype row;
        double dy;
        QStringList after;
    } cases[] = {
        {"first down 60", {a.id, b.id, c.id}, 0, 60, {u"b"_s, u"a"_s, u"c"_s}},
        {"first down 69", {a.id, b.id, c.id}, 0, 69, {u"b"_s, u"c"_s, u"a"_s}},
        {"first down 200", {a.id, b.id, c.id}, 0, 200, {u"b"_s, u"c"_s, u"a"_s}},
        {"last up past the top", {a.id, b.id, c.id}, 2, -500, {u"c"_s, u"a"_s, u"b"_s}},
        {"short drag", {a.id, b.id, c.id}, 1, 22.9, {u"a"_s, u"b"_s, u"c"_s}},
        {"not a number", {a.id, b.id, c.id}, 1, std::nan(""), {u"a"_s, u"b"_s, u"c"_s}},
        {"over a forgotten copy, down", {a.id, gone, b.id, c.id}, 0, 46, {u"b"_s, u"a"_s, u"c"_s}},
        {"over a forgotten copy, up", {a.id, gone, b.id, c.id}, 2, -46, {u"a"_s, u"c"_s, u"b"_s}},
        {"forgotten copy last", {a.id, b.id, gone}, 0, 1e9, {u"b"_s, u"a"_s}},
    };
    for (const auto &test : cases) {
        PasteStack stack{test.ids};
        // Ids without a copy drop out here, so shown can be shorter than the stack.
        const QList<VaviItem> shown = stack.items({a, b, c});
        const QUuid moved = shown.at(test.row).id;
        // The drop position has to be translated from shown rows back to the full id list. Going
        // down 46 from row 0 over a, gone, b, c is one step, so "a" must pass both the forgotten
        // id and "b" to end as b, a, c. Counting the step in ids would move it past the forgotten
        // one only, and nothing would change on screen.
        stack.move(moved, PanelStackModel::dropIndex(stack, shown, test.row, test.dy));
        QStringList after;
        // Compares what a user would see, so it does not matter where the forgotten id itself
        // ended up.
        for (const VaviItem &item : stack.items({a, b, c}))
            after.append(item.text->toString());
        EXPECT_EQ(after, test.after) << test.name;
    }
    // With no rows there is nothing to land on, and the answer is 0 even though 46 is a whole
    // step.
    EXPECT_EQ(PanelStackModel::dropIndex(PasteStack{}, {}, 0, 46), 0);
}

TEST(PanelStackModel, CaptionsNameTheKindAndTheApp)
{
    const auto item = [](VaviKind kind, QList<VaviDetail> details, std::optional<QString> app) {
        VaviItem made;
        made.kind = kind;
        made.details = std::move(details);
        made.appName = std::move(app);
        return made;
    };
    // An email detail renames plain text only: rich text and code keep the name of their kind, and
    // a phone detail changes nothing. Without an app the separator goes too, and markup in an
    // app's name stays as typed.
    const struct {
        VaviItem item;
        QString caption;
    } cases[] = {
        {item(VaviKind::text, {VaviDetail::email}, u"Mail"_s), u"Email address · Mail"_s},
        {item(VaviKind::richText, {VaviDetail::email}, u"Mail"_s), u"Rich text · Mail"_s},
        {item(VaviKind::text, {VaviDetail::phone}, std::nullopt), u"Text"_s},
        {item(VaviKind::link, {}, u"<b>Web</b>"_s), u"Link · <b>Web</b>"_s},
        {item(VaviKind::image, {}, std::nullopt), u"Image"_s},
        {item(VaviKind::file, {}, std::nullopt), u"File"_s},
        {item(VaviKind::color, {}, std::nullopt), u"Colour"_s},
        {item(VaviKind::code, {VaviDetail::email}, std::nullopt), u"Code"_s},
    };
    for (const auto &test : cases)
        EXPECT_EQ(PanelStackModel::caption(test.item), test.caption) << test.caption.toStdString();
}

TEST(PanelStackModel, SentencesAndTitlesFollowTheModeAndTheSequence)
{
    using Mode = VaviStackMode;
    using Verb = PanelStackModel::Verb;
    // Three copies with next at 1 means that one has been handed out, hence "1 of 3 pasted" in the
    // sentence and "Paste 2 of 3" on the button.
    VaviStackSequence running({QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()});
    running.next = 1;
    // A target without a name must read like no target at all: "in the app".
    const VaviTargetApp unnamed{.pid = 7, .bundleID = std::nullopt, .name = std::nullopt};
    const struct {
        std::optional<VaviStackSequence> sequence;
        Mode mode;
        std::optional<VaviTargetApp> target;
        qsizetype count;
        // Affects the button's title only; the sentence speaks of pasting with either verb.
        Verb verb;
        QString sentence;
        QString title;
    } cases[] = {
        {std::nullopt, Mode::onePerPaste, editor, 1, Verb::paste,
         u"Each Ctrl+V in Editor pastes the next one, in this order. Drag to reorder."_s, u"Paste 1 of 1"_s},
        {std::nullopt, Mode::onePerPaste, std::nullopt, 3, Verb::copy,
         u"Each Ctrl+V in the app pastes the next one, in this order. Drag to reorder."_s, u"Copy 1 of 3"_s},
        {std::nullopt, Mode::newLines, unnamed, 1, Verb::paste,
         u"They paste at once, one to a line, in this order. Drag to reorder."_s, u"Paste All 1"_s},
        {std::nullopt, Mode::commas, editor, 2, Verb::copy,
         u"They paste at once, joined by commas, in this order. Drag to reorder."_s, u"Copy All 2"_s},
        {std::nullopt, Mode::spaces, editor, 4, Verb::paste,
         u"They paste at once, joined by spaces, in this order. Drag to reorder."_s, u"Paste All 4"_s},
        {running, Mode::onePerPaste, unnamed, 3, Verb::paste,
         u"1 of 3 pasted. Each Ctrl+V in the app pastes the next one."_s, u"Paste 2 of 3"_s},
        {running, Mode::onePerPaste, editor, 3, Verb::copy,
         u"1 of 3 pasted. Each Ctrl+V in Editor pastes the next one."_s, u"Copy 2 of 3"_s},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(PanelStackModel::explanation(test.sequence, test.mode, test.target), test.sentence);
        EXPECT_EQ(PanelStackModel::pasteTitle(test.sequence, test.mode, test.count, test.verb), test.title);
    }
    // The heights grow by 46 a row from 54 for one, so two rows take 100 and three take 146. From
    // there the height stays, and 40 rows still give 146.
    EXPECT_EQ(PanelStackModel::listHeight(1), 54);
    EXPECT_EQ(PanelStackModel::listHeight(3), 146);
    EXPECT_EQ(PanelStackModel::listHeight(40), 146);
    EXPECT_EQ(PanelStackModel::modeTitles(),
              (QStringList{u"One per Ctrl+V"_s, u"New lines"_s, u"Commas"_s, u"Spaces"_s}));
}

// The stack model over a real panel model and engine with copies "gamma", "beta", "alpha",
// all three stacked in that order.
struct StackRig {
    // Passing false opens the panel without the right to type into other apps.
    explicit StackRig(bool trusted = true)
    {
        // This creates the panel model, so it has to come before the stack model is given its
        // pointer.
        ids = panel.openOverThreeCopies(trusted, editor);
        stack.setPanelModel(panel.model.get());
        // Adds in the order of ids, so ids[0] is "gamma" and ids[1] is "beta".
        for (const QUuid &id : ids)
            model().pasteStack().add(id);
    }
    VaviPanelModel &model() { return *panel.model; }
    QStringList titles() const
    {
        QStringList texts;
        for (const QVariant &row : stack.rows())
            texts.append(row.toMap().value(u"title"_s).toString());
        return texts;
    }
    // Starts a one-per-paste sequence over the whole stack, its first copy handed out.
    void runSequence()
    {
        // The mode is set first because the others paste the whole stack at once and would leave
        // no sequence running.
        model().pasteStack().setMode(VaviStackMode::onePerPaste);
        model().pasteStack().paste();
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(model().pasteStack().sequence());
    }

    PanelRig panel;
    QList<QUuid> ids;
    // Declared last, so it is destroyed before the panel model it follows.
    PanelStackModel stack;
};

TEST(PanelStackModel, FollowsTheStackTheSettingAndTheSequence)
{
    StackRig rig;
    EXPECT_EQ(rig.titles(), (QStringList{u"gamma"_s, u"beta"_s, u"alpha"_s}));
    // Row numbers count from one, so the row at index 1 is number 2.
    EXPECT_EQ(rig.stack.rows().at(1).toMap().value(u"number"_s), 2);
    EXPECT_EQ(rig.stack.listHeight(), 146);
    EXPECT_FALSE(rig.stack.scrolls());
    EXPECT_EQ(rig.stack.pasteTitle(), u"Paste 1 of 3"_s);

    rig.stack.setStackMode(u"commas"_s);
    // The mode is not kept in the view's model alone: it lands in the engine's settings.
    EXPECT_EQ(rig.panel.engine().settings().panel.stackMode, VaviStackMode::commas);
    EXPECT_EQ(rig.stack.pasteTitle(), u"Paste All 3"_s);
    rig.panel.engine().updateSettings([](VaviSettings &s) { s.panel.returnCopiesOnly = true; });
    // The title follows a settings change that did not come through the stack model.
    EXPECT_EQ(rig.stack.pasteTitle(), u"Copy All 3"_s);
    rig.stack.setStackMode(u"no such mode"_s);
    // An unknown mode name is ignored, leaving the last valid one.
    EXPECT_EQ(rig.stack.stackMode(), u"commas"_s);

    // Where Return only copies, the first copy counts as handed out at once.
    rig.runSequence();
    EXPECT_EQ(rig.stack.pasteTitle(), u"Copy 2 of 3"_s);
    // The sentence still says "pasted" although the button says "Copy", as the verb does not reach
    // it.
    EXPECT_EQ(rig.stack.explanation(), u"1 of 3 pasted. Each Ctrl+V in Editor pastes the next one."_s);
}

TEST(PanelStackModel, WithoutTheRightToTypeTheButtonCopies)
{
    StackRig rig(false);
    // The rig leaves returnCopiesOnly alone, so the missing right by itself changes the verb.
    EXPECT_EQ(rig.stack.pasteTitle(), u"Copy 1 of 3"_s);
}

TEST(PanelStackModel, EveryEditOfTheViewEndsTheSequence)
{
    const struct {
        const char *name;
        // Gets the ids as well, since removal names its row by id and not by index.
        std::function<void(PanelStackModel &, const QList<QUuid> &)> edit;
        QStringList after;
    } cases[] = {
        {"a drag too short to move", [](PanelStackModel &s, auto &) { s.drop(0, 22.9); },
         {u"gamma"_s, u"beta"_s, u"alpha"_s}},
        {"a drag one row down", [](PanelStackModel &s, auto &) { s.drop(0, 23); },
         {u"beta"_s, u"gamma"_s, u"alpha"_s}},
        {"taking one out", [](PanelStackModel &s, auto &ids) { s.remove(kit::uuidText(ids[1])); },
         {u"gamma"_s, u"alpha"_s}},
        {"clearing", [](PanelStackModel &s, auto &) { s.clear(); }, {}},
        {"another mode", [](PanelStackModel &s, auto &) { s.setStackMode(u"spaces"_s); },
         {u"gamma"_s, u"beta"_s, u"alpha"_s}},
    };
    for (const auto &test : cases) {
        // A new rig for each case, so one edit cannot hide or build on another.
        StackRig rig;
        rig.runSequence();
        test.edit(rig.stack, rig.ids);
        // Holds for the first case too: 22.9 is zero steps and the order stays, yet letting go of
        // the handle ends the sequence.
        EXPECT_FALSE(rig.model().pasteStack().sequence()) << test.name;
        EXPECT_EQ(rig.titles(), test.after) << test.name;
        // Only the sentence of a running sequence contains "pasted.", so its absence shows that
        // the text went back to the idle form.
        EXPECT_FALSE(rig.stack.explanation().contains(u"pasted."_s)) << test.name;
    }
}

TEST(PanelStackModel, AForgottenCopyLeavesTheListAndNoGap)
{
    StackRig rig;
    rig.panel.engine().edits().forget(rig.ids[1]);
    PanelRig::settle();
    EXPECT_EQ(rig.titles(), (QStringList{u"gamma"_s, u"alpha"_s}));
    // Forgetting a copy does not touch the stack: three ids remain while two rows show.
    EXPECT_EQ(rig.model().pasteStack().stack().ids.size(), 3);
    // Two rows at 46 each on top of the 8 left over, so the height follows the rows and not the
    // ids.
    EXPECT_EQ(rig.stack.listHeight(), 100);
    // The first row dragged one row down lands below "alpha", the forgotten id notwithstanding.
    rig.stack.drop(0, 46);
    EXPECT_EQ(rig.titles(), (QStringList{u"alpha"_s, u"gamma"_s}));
    // Rows and ids that are not there change nothing.
    rig.stack.drop(5, 46);
    // A negative row must be refused before it is used as an index.
    rig.stack.drop(-1, 46);
    rig.stack.remove(u"not an id"_s);
    EXPECT_EQ(rig.titles(), (QStringList{u"alpha"_s, u"gamma"_s}));
    // Hundreds of ids whose copies are gone.
    for (int i = 0; i < 300; ++i)
        rig.model().pasteStack().add(QUuid::createUuid());
    // The distance is cut to a million steps and then to the first row, so "gamma" moves from row
    // 1 to the top in spite of 301 ids without a copy.
    rig.stack.drop(1, -1e9);
    EXPECT_EQ(rig.titles(), (QStringList{u"gamma"_s, u"alpha"_s}));
    // Counts the two shown rows; counting ids would make the list scroll over empty space.
    EXPECT_FALSE(rig.stack.scrolls());
}

TEST(PanelStackModel, PasteRunsTheStackAsReturnDoes)
{
    StackRig rig;
    rig.model().pasteStack().setMode(VaviStackMode::newLines);
    // Runs the paste and yields the effect it ends in, here closing the panel.
    EXPECT_EQ(rig.panel.effectOf([&] { return rig.stack.paste(); }).kind(), VaviPanelEffect::Case::close);
    // Stops the test before constLast, which needs a list that is not empty.
    ASSERT_FALSE(rig.panel.rig.rig.pasteboard->writes().isEmpty());
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"gamma\nbeta\nalpha"_s);
    // A stack pasted at once is used up and leaves no rows behind.
    EXPECT_TRUE(rig.stack.rows().isEmpty());
}

// The stack view in a software-rendered window over the real model.
class PanelStackPreviewTest : public ::testing::Test {
protected:
    // Runs once before any fixture exists, because view brings a window with it.
    static void SetUpTestSuite() { panelview::PanelViewRig::useSoftware(); }

    void SetUp() override
    {
        // Passed as a plain QObject pointer, and borrowed: the model belongs to rig.
        view.load(u"PanelStackPreview"_s, {{u"model"_s, QVariant::fromValue<QObject *>(&rig.model())}},
                  QSize(420, 520));
        root = view.root.get();
    }

    // The named item of the row showing `title`.
    QQuickItem *inRow(const QString &title, const QString &name) const
    {
        for (QQuickItem *row : panelview::PanelViewRig::all(root, u"row"_s)) {
            const QList<QQuickItem *> labels = panelview::PanelViewRig::all(row, u"title"_s);
            // Rows are told apart by their title text, so the titles in a test have to be
            // distinct. Hidden rows are passed over.
            if (row->isVisible() && !labels.isEmpty() && labels.constFirst()->property("text").toString() == title) {
                const QList<QQuickItem *> found = panelview::PanelViewRig::all(row, name);
                // Null covers both a missing row and a row without the named item.
                return found.isEmpty() ? nullptr : found.constFirst();
            }
        }
        return nullptr;
    }
    static QPoint centre(QQuickItem *item) { return panelview::PanelViewRig::centre(item); }
    static void settle() { panelview::PanelViewRig::settle(); }
    // The well is sized by its layout, which is laid out at the window's next frame: a busy
    // machine may not have drawn one yet after a settle.
    static bool wellBecomes(QQuickItem *well, double height)
    {
        // Keeps handling events until the height matches or the wait times out. The heights are
        // whole numbers, so an exact comparison is enough.
        return QTest::qWaitFor([&] { return well->height() == height; });
    }

    // Declared before view, so the items are destroyed while the model they are bound to still
    // exists.
    StackRig rig;
    panelview::PanelViewRig view;
    // Refers into view and so has to follow it.
    QQuickWindow &window = view.window;
    QQuickItem *root = nullptr;
};

TEST_F(PanelStackPreviewTest, DraggingAHandleReordersAndTheCrossTakesOut)
{
    auto *well = view.shown(u"well"_s);
    ASSERT_TRUE(well);
    EXPECT_EQ(well->height(), 146);
    QQuickItem *handle = inRow(u"gamma"_s, u"handleArea"_s);
    ASSERT_TRUE(handle);
    const QPoint from = centre(handle);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    // Twelve moves of 5 pixels, as a real drag comes in small steps, the last one ending 60 below
    // the press.
    for (int dy = 5; dy <= 60; dy += 5)
        QTest::mouseMove(&window, from + QPoint(0, dy));
    settle();
    EXPECT_EQ(root->property("dragging").toString(), kit::uuidText(rig.ids[0]));
    // The offset is the whole distance from the press, including any part travelled before the
    // drag was recognised.
    EXPECT_EQ(root->property("dragOffset").toDouble(), 60);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 60));
    settle();
    // 60 pixels are about 1.3 rows and round to one, so "gamma" passes "beta" only.
    EXPECT_EQ(rig.titles(), (QStringList{u"beta"_s, u"gamma"_s, u"alpha"_s}));
    // Releasing clears the dragged id, so no row is left looking lifted.
    EXPECT_EQ(root->property("dragging").toString(), QString());

    // A click on a handle is no drag.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(inRow(u"alpha"_s, u"handleArea"_s)));
    settle();
    EXPECT_EQ(rig.titles(), (QStringList{u"beta"_s, u"gamma"_s, u"alpha"_s}));

    QQuickItem *cross = inRow(u"gamma"_s, u"remove"_s);
    ASSERT_TRUE(cross);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(cross));
    settle();
    EXPECT_EQ(rig.titles(), (QStringList{u"beta"_s, u"alpha"_s}));
    EXPECT_TRUE(wellBecomes(well, 100)) << well->height();
    // Two rows fit in full, so the list must not take drags as scrolling.
    EXPECT_FALSE(view.shown(u"list"_s)->property("interactive").toBool());

    // Four and more: three rows show and the list scrolls.
    for (const QString &text : {u"delta"_s, u"epsilon"_s})
        rig.model().pasteStack().add(rig.panel.copied(text).id);
    // The new copies have to reach the history before the stack can show rows for them.
    PanelRig::settle();
    // Four rows are stacked now, but the well stops at the height of three.
    EXPECT_TRUE(wellBecomes(well, 146)) << well->height();
    EXPECT_TRUE(view.shown(u"list"_s)->property("interactive").toBool());
}

TEST_F(PanelStackPreviewTest, ButtonsAndSegmentsReachTheModel)
{
    auto *paste = view.shown(u"paste"_s);
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->property("title").toString(), u"Paste 1 of 3"_s);
    // Segments count from zero, so segment2 is the third mode, commas.
    auto *segment = view.shown(u"segment2"_s);
    ASSERT_TRUE(segment);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(segment));
    settle();
    EXPECT_EQ(rig.model().pasteStack().mode(), VaviStackMode::commas);
    EXPECT_EQ(paste->property("title").toString(), u"Paste All 3"_s);
    EXPECT_EQ(view.shown(u"explanation"_s)->property("text").toString(),
              u"They paste at once, joined by commas, in this order. Drag to reorder."_s);
    // A change made elsewhere still moves the picker.
    rig.model().pasteStack().setMode(VaviStackMode::spaces);
    settle();
    // Clicking the picker must not break its binding to the model, or this later change would not
    // show.
    EXPECT_EQ(view.shown(u"modes"_s)->property("selection").toString(), u"spaces"_s);

    // Pasting empties the stack, yet its effect still reaches the window: none at once, then the
    // close once the chord was typed, as a late effect the window performs the same way.
    QObject::connect(&rig.model(), &VaviPanelModel::lateEffect, &view.recorder, &panelview::EffectRecorder::perform);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(paste));
    settle();
    // The chord waits on the rig's schedule, which moves only when told. Advancing by the paster's
    // own delay brings it due, so the close can follow.
    rig.panel.schedule.advance(rig.panel.paster->delay());
    settle();
    EXPECT_EQ(view.recorder.names(), (QStringList{u"none"_s, u"close"_s}));
    // Joined by spaces, the mode set on the model above and not the commas clicked before it.
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"gamma beta alpha"_s);
}

TEST_F(PanelStackPreviewTest, ClearStackEmptiesIt)
{
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(view.shown(u"clear"_s)));
    settle();
    // Looks at the ids and not the rows, so leftovers without a copy would be noticed too.
    EXPECT_TRUE(rig.model().pasteStack().stack().ids.isEmpty());
}

} // namespace
