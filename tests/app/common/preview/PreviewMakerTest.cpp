/*
 * Drives the app's previews over a real engine: a text is put on the rig's pasteboard, the engine
 * keeps it as a copy, PreviewMaker turns that copy into link, colour or column state, and the
 * tests click the loaded QML or read the state back. EnginePreviews builds this chain, and it
 * attaches the paster before the rig is opened. Saves run inline and the maker's timers are moved
 * by hand, so a test decides when time passes. The column tests put a panel model on top and watch
 * which signals a search or a change of selection sends out.
 */
#include "app/common/preview/PreviewMaker.h"

#include "app/common/preview/PreviewColumnState.h"
#include "app/common/preview/PreviewCopy.h"
#include "core/models/panel/VaviPanelModel.h"

#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/core/capture/PinsRig.h"
#include "tests/support/CaseName.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;
using namespace enginetest;
using app::ColourCopyMark;
using app::PreviewLinkFacts;

namespace {

// Without a paster a pasteboard write has to fail, which is how AWriteThatFailsMarksNothing brings
// a failure about.
enum class Paster { present, absent };

// The previews over a real engine, opened on a sealed store, whose paster writes to the fake
// pasteboard; without a paster the engine cannot write at all.
struct EnginePreviews {
    explicit EnginePreviews(Paster paster = Paster::present)
    {
        if (paster == Paster::present) {
            pinstest::attach(rig, nullptr,
                             std::make_shared<vavi::VaviPaster>(rig.pasteboard, std::make_shared<platform::FakePasteTyper>(),
                                                                std::make_shared<platform::FakeAppActivator>(),
                                                                [] { return true; }, 0.1, u"app.orlanthe.vavi"_s,
                                                                schedule));
        }
        rig.open();
        // The save is run inside the call that asks for it, so no delayed save is left waiting
        // when a test ends.
        rig.engine->setScheduleSave([](std::function<void()> save) { save(); });
        // The maker gets the hand-driven timers, which lets a test end the copy mark with
        // timers.advance() instead of waiting.
        previews = std::make_unique<app::PreviewMaker>(*rig.engine, app::PreviewMaker::Sources{.scheduler = &timers});
    }

    // A panel over the engine, on the rig's clock and timers.
    std::unique_ptr<vavi::VaviPanelModel> panelModel()
    {
        // The model is given the engine by reference and the timers by address, so it has to go
        // before this struct does; the tests declare it after `made`, which sees to that. The
        // fixed UTC calendar with Monday first keeps the machine's own settings out of the
        // results.
        return std::make_unique<vavi::VaviPanelModel>(
            *rig.engine, [clock = rig.clock] { return clock->now(); }, &timers,
            vavi::Calendar{.timeZone = QTimeZone::utc(), .firstDayOfWeek = Qt::Monday});
    }

    // Another program's copy of `text`, as the engine kept it.
    vavi::VaviItem copied(const QString &text)
    {
        rig.copyAndTick(textCopy(text));
        // The newest copy stands first in the history. It is returned by value, so what a test
        // holds stays as it was before later edits, and a test that wants the edited copy has to
        // ask the engine again. The text must be one the engine keeps, because constFirst() needs
        // a history that is not empty.
        return rig.engine->history().constFirst();
    }

    Rig rig{WithStore::yes};
    // Goes to the paster alone, so advancing `timers` for the copy mark runs nothing the paster
    // has scheduled.
    platform::ManualScheduler schedule;
    platform::ManualScheduler timers;
    // Declared last and so destroyed first, while the engine and the timers it was given still
    // exist.
    std::unique_ptr<app::PreviewMaker> previews;
};

// Each case runs once in the light and once in the dark appearance, so what it expects, colours
// included, has to hold in both.
class PreviewMakerTest : public previewtest::ViewTest {};

TEST_P(PreviewMakerTest, StripTrackingEditsTheCopyAndItsRowGoes)
{
    EnginePreviews made;
    // One tracking parameter and one that belongs to the page: stripping turns
    // `?utm_source=x&id=5` into `?id=5`, so the test sees both that the first goes and that the
    // second stays.
    const vavi::VaviItem link = made.copied(u"https://x.org/a?utm_source=x&id=5"_s);
    ASSERT_EQ(link.kind, vavi::VaviKind::link);
    PreviewLinkFacts *preview = made.previews->link(link, &owner);
    QQuickItem *view = load(u"qrc:/Pellmar/Panel/PreviewLink.qml"_s, {{u"link"_s, QVariant::fromValue(preview)}});
    ASSERT_TRUE(view);
    QQuickItem *button = child(view, u"stripButton"_s);
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_TRUE(child(view, u"trackingRow"_s)->isVisible());

    // The click is sent to the window at the button's centre, so the button must be laid out and
    // visible by now, as asserted above. settle() then lets the edit reach the view before it is
    // read.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    settle();
    EXPECT_EQ(made.rig.historyTexts(), QStringList{u"https://x.org/a?id=5"_s});
    // Looked up again by id, which the edit leaves alone; `link` still holds the text from before
    // the click.
    const vavi::VaviItem edited = *made.rig.engine->item(link.id);
    EXPECT_TRUE(edited.original.has_value()) << "the edit can be reverted";
    // This is the same object as before the click: it takes over the edited copy, so the view need
    // not be given a new one.
    EXPECT_EQ(preview->item(), edited);
    EXPECT_FALSE(child(view, u"trackingRow"_s)->isVisible());
    EXPECT_EQ(preview->address(), u"https://x.org/a?id=5"_s);

    // Later changes to the copy show too.
    made.rig.engine->edits().rename(link.id, u"The page"_s);
    EXPECT_EQ(child(view, u"title"_s)->property("text").toString(), u"The page"_s);
    // A copy that goes leaves the preview as it was.
    made.rig.engine->edits().forget(link.id);
    EXPECT_EQ(preview->address(), u"https://x.org/a?id=5"_s);
}

TEST_P(PreviewMakerTest, ColourButtonsWriteOnlyThePasteboard)
{
    EnginePreviews made;
    // The last two digits are the opacity: hex 80 is 128 of 255, about a half.
    const vavi::VaviItem colour = made.copied(u"#FF000080"_s);
    ASSERT_EQ(colour.kind, vavi::VaviKind::color);
    auto *preview = made.previews->colour(colour, &owner);
    ColourCopyMark *mark = made.previews->copyMark(&owner);
    QQuickItem *view = load(u"qrc:/Pellmar/Panel/PreviewColour.qml"_s,
                            {{u"colour"_s, QVariant::fromValue(preview)}, {u"mark"_s, QVariant::fromValue(mark)}});
    ASSERT_TRUE(view);
    // Red at half opacity reads as dark: the caption is white.
    EXPECT_EQ(child(view, u"caption"_s)->property("color").value<QColor>(), QColor(Qt::white));

    // Counted from here, so whatever the pasteboard recorded while the copy was made does not
    // matter.
    const qsizetype writesBefore = made.rig.pasteboard->writes().size();
    // The button and the value below are both looked up inside the hsl row, so the write is
    // compared with the text shown in the row that was clicked.
    QQuickItem *button = item(item(view, u"notation_hsl"_s), u"copyButton"_s);
    ASSERT_TRUE(button);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    ASSERT_EQ(made.rig.pasteboard->writes().size(), writesBefore + 1);
    EXPECT_EQ(made.rig.pasteboard->writes().constLast().payload.text,
              item(item(view, u"notation_hsl"_s), u"value"_s)->property("text").toString());
    // The write carries the application id that EnginePreviews gave the paster.
    EXPECT_EQ(made.rig.pasteboard->writes().constLast().sourceID, u"app.orlanthe.vavi"_s);
    EXPECT_EQ(mark->copied(), u"hsl"_s);
    // The engine knows its own write: the next look at the pasteboard keeps nothing new.
    made.rig.engine->capture().checkPasteboard();
    made.rig.settle();
    EXPECT_EQ(made.rig.historyTexts(), QStringList{u"#FF000080"_s});
    // Advancing by exactly showsFor is enough to clear the mark, and no real time passes.
    made.timers.advance(ColourCopyMark::showsFor);
    EXPECT_EQ(mark->copied(), QString());
}

TEST_P(PreviewMakerTest, AWriteThatFailsMarksNothing)
{
    EnginePreviews made(Paster::absent);
    const vavi::VaviItem colour = made.copied(u"rgb(10, 20, 30)"_s);
    ColourCopyMark *mark = made.previews->copyMark(&owner);
    const qsizetype writesBefore = made.rig.pasteboard->writes().size();
    // The same colour in hex: 10, 20 and 30 are 0A, 14 and 1E. press() is called without a view;
    // as the write fails, the mark must stay empty instead of telling the user that something was
    // copied.
    mark->press(u"hex"_s, u"#0A141E"_s);
    EXPECT_EQ(mark->copied(), QString());
    EXPECT_EQ(made.rig.pasteboard->writes().size(), writesBefore);
    EXPECT_EQ(made.previews->colour(colour, &owner)->captionColour(), QColor(Qt::white));
}

TEST_P(PreviewMakerTest, ViewsAskByIdAndOwnWhatTheyGet)
{
    EnginePreviews made;
    const vavi::VaviItem link = made.copied(u"https://site.org/?fbclid=1"_s);
    std::unique_ptr<PreviewLinkFacts> byID(made.previews->linkPreview(link.id.toString()));
    ASSERT_TRUE(byID);
    // With no parent the object belongs to whoever asked for it, here the unique_ptr. The QML
    // engine likewise takes over a parentless object that an invokable method returns.
    EXPECT_EQ(byID->parent(), nullptr);
    EXPECT_EQ(byID->monogram(), u"S"_s);
    // An id the engine does not know and a text that is no id at all both give null, so a caller
    // has to check before using the answer.
    EXPECT_EQ(made.previews->linkPreview(QUuid::createUuid().toString()), nullptr);
    EXPECT_EQ(made.previews->colourPreview(u"not an id"_s), nullptr);
    std::unique_ptr<ColourCopyMark> mark(made.previews->colourCopyMark());
    EXPECT_TRUE(mark);
}

// One search over the two copies: the query, the number of changed() signals it may cause and the
// text of the copy shown at the end.
struct ColumnSearch {
    const char *name;
    QString query;
    // How often the column announces a change while the panel searches.
    int changes;
    QString shown;
};

class PreviewMakerColumn : public testing::TestWithParam<ColumnSearch> {};

// Over "alpha report" and the newer "beta", the newer selected: a search shows the copy it
// settles on with at most one change, and never no copy on the way there.
TEST_P(PreviewMakerColumn, FollowsASearchWithoutShowingNoCopyBetween)
{
    const ColumnSearch &search = GetParam();
    EnginePreviews made;
    made.copied(u"alpha report"_s);
    made.copied(u"beta"_s);
    const std::unique_ptr<vavi::VaviPanelModel> panel = made.panelModel();
    vavi::VaviPanelModel &model = *panel;
    QObject owner;
    app::PreviewColumnState *column = made.previews->column(&model, &owner);
    ASSERT_TRUE(column && column->item());
    QStringList seen;
    // The column is read at the moment of each signal, so a passing state without a copy is
    // recorded as "(none)" even when the final state is right.
    QObject::connect(column, &app::PreviewColumnState::changed, column, [&] {
        seen.append(column->item() ? column->item()->item().plainText() : u"(none)"_s);
    });
    model.search().setQuery(search.query);
    EXPECT_EQ(seen.size(), search.changes) << seen.join(u", "_s).toStdString();
    ASSERT_TRUE(column->item());
    EXPECT_EQ(column->item()->item().text, search.shown);
}

// "alpha" leaves out the selected "beta", so the selection moves to "alpha report" in one change.
// "b" still finds "beta", so nothing may be announced.
INSTANTIATE_TEST_SUITE_P(PreviewMakerColumn, PreviewMakerColumn,
                         testing::Values(ColumnSearch{"theSelectedCopyLeaves", u"alpha"_s, 1, u"alpha report"_s},
                                         ColumnSearch{"theSelectedCopyStays", u"b"_s, 0, u"beta"_s}),
                         testenv::caseName);

// The action row makes its buttons again whenever the actions are announced, so they are
// announced only when they differ: moving between two texts changes the copy, not the buttons.
TEST(PreviewMakerColumnActions, AreAnnouncedOnlyWhenTheyDiffer)
{
    EnginePreviews made;
    const vavi::VaviItem link = made.copied(u"https://example.com/a"_s);
    const vavi::VaviItem first = made.copied(u"first note"_s);
    const vavi::VaviItem second = made.copied(u"second note"_s);
    const std::unique_ptr<vavi::VaviPanelModel> panel = made.panelModel();
    vavi::VaviPanelModel &model = *panel;
    QObject owner;
    app::PreviewColumnState *column = made.previews->column(&model, &owner);
    ASSERT_TRUE(column);
    // Selected before the spies are attached, so reaching the starting point is not counted.
    model.search().setSelectedID(second.id);
    QSignalSpy changes(column, &app::PreviewColumnState::changed);
    QSignalSpy actionChanges(column, &app::PreviewColumnState::actionsChanged);

    model.search().setSelectedID(first.id);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(actionChanges.count(), 0);

    // Kept as a value from before the move, to be compared with the link's list.
    const QVariantList textActions = column->actionList();
    model.search().setSelectedID(link.id);
    ASSERT_NE(column->actionList(), textActions) << "a link's buttons differ from a text's";
    // The counts run on from the first move: this is the second change of copy but the first
    // change of buttons.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(actionChanges.count(), 1);
}

TEST(PreviewMakerBrowser, AsksForTheBrowserOnceAndFallsBackToBrowser)
{
    enginetest::Rig rig;
    int asked = 0;
    app::PreviewMaker named(*rig.engine, app::PreviewMaker::Sources{.browserName = [&asked] {
        ++asked;
        return u"Firefox"_s;
    }});
    EXPECT_EQ(named.browserName(), u"Firefox"_s);
    EXPECT_EQ(named.browserName(), u"Firefox"_s);
    // The second call was answered from the name kept by the first.
    EXPECT_EQ(asked, 1);

    // A source that answers with no name and a maker without such a source both end at the same
    // fallback.
    app::PreviewMaker unnamed(*rig.engine, app::PreviewMaker::Sources{.browserName = [] { return QString(); }});
    EXPECT_EQ(unnamed.browserName(), u"Browser"_s);
    app::PreviewMaker unasked(*rig.engine);
    EXPECT_EQ(unasked.browserName(), u"Browser"_s);
    // Without pictures there is nothing to show an image with.
    EXPECT_EQ(unasked.imageLoad(QUuid::createUuid().toString()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Appearances, PreviewMakerTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
