/*
 * Checks the preview of a panel action at three levels: the static summary of a result, the
 * preview model over a live panel, and the view drawn from both. The tests steer the preview by
 * selecting an action id in the panel model's action list, and then read the strings the preview
 * works out from that selection. Engine, history and settings are shared through one rig, so a
 * change made through any of them has to show in the preview without attaching it again. In the
 * window tests the view must settle after a selection before its items are looked up.
 */
#include "app/panel/actions/PanelActionPreviewModel.h"
#include "app/common/preview/PreviewMaker.h"

#include "tests/core/models/PanelRig.h"
#include "tests/support/TestEnvironment.h"
#include "kit/foundation/UuidText.h"

#include "tests/app/panel/PanelViewRig.h"

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelActionPreviewModel;
using Summary = PanelActionPreviewModel::Summary;

namespace {

// Words are compared between the two texts, while characters and lines are counted in the result
// alone. Going from "a b" to "a c" changes 1 word, and emptying "words here" changes 2, so removed
// words count as well. Only the character and line counts have a singular form.
TEST(PanelActionPreviewModel, SummariesCountWordsCharactersAndLines)
{
    // Passed in explicitly, so the digit grouping does not depend on the machine: 1204 becomes
    // "1,204" here and "1.204" with the German locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char *name;
        QString before;
        // Characters are what a reader sees as one, not UTF-16 units: an e with a combining
        // accent, a line break, a family emoji, a line break and an x make 5. Counting stops at
        // 200,000 characters, so five million line breaks give 200,000 characters and 200,001
        // lines, one more than the breaks counted.
        QString result;
        QLocale locale;
        Summary summary;
    } cases[] = {
        {"no text before", {}, u"one two three"_s, english, {u"3 words changed"_s, u"13 characters"_s, u"1 line"_s}},
        {"identical", u"one two"_s, u"one two"_s, english, {u"0 words changed"_s, u"7 characters"_s, u"1 line"_s}},
        {"one word", u"a b"_s, u"a c"_s, english, {u"1 words changed"_s, u"3 characters"_s, u"1 line"_s}},
        {"empty result", u"words here"_s, {}, english, {u"2 words changed"_s, u"0 characters"_s, u"0 lines"_s}},
        {"one character", u"ab"_s, u"A"_s, english, {u"1 words changed"_s, u"1 character"_s, u"1 line"_s}},
        {"clusters and lines", {}, u"e\u0301\n👨‍👩‍👧\nx"_s, english,
         {u"3 words changed"_s, u"5 characters"_s, u"3 lines"_s}},
        {"grouping", {}, QString(1204, u'a'), english, {u"1 words changed"_s, u"1,204 characters"_s, u"1 line"_s}},
        {"German grouping", {}, QString(1204, u'a'), QLocale(QLocale::German, QLocale::Germany),
         {u"1 words changed"_s, u"1.204 characters"_s, u"1 line"_s}},
        {"counts stop at 200,000", {}, QString(200'001, u'a'), english,
         {u"1 words changed"_s, u"200,000 characters"_s, u"1 line"_s}},
        {"ten megabytes of lines", QString(5'000'000, u'b'), QString(5'000'000, u'\n'), english,
         {u"1 words changed"_s, u"200,000 characters"_s, u"200,001 lines"_s}},
    };
    for (const auto &test : cases)
        EXPECT_EQ(PanelActionPreviewModel::summary(test.before, test.result, test.locale), test.summary) << test.name;
}

// The preview over a real panel model open on one copy, with a paster whose trust the test sets.
struct PreviewRig {
    // The order counts. Trust and paster are set before the model is made, and the copy is there
    // before the action list opens on it. The preview is attached last, so it has to read a list
    // that is already open instead of waiting for a change.
    explicit PreviewRig(const QString &text, bool trusted = true)
    {
        panel.trusted = trusted;
        panel.usePaster();
        panel.copied(text);
        panel.make().openActions();
        preview.setPanelModel(panel.model.get());
    }
    VaviPanelModel &model() { return *panel.model; }
    void select(const QString &id) { model().actions().setSelectedActionID(id); }

    // Declared first, so the default locale holds while the panel and the preview are built and
    // until both are gone.
    testenv::DefaultLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    PanelRig panel;
    // Holds a plain pointer to the panel's model, so it stands after the panel and is destroyed
    // before it.
    PanelActionPreviewModel preview;
};

TEST(PanelActionPreviewModel, ATransformShowsItsResultAndTwoButtons)
{
    // Opening the list selects Paste, which makes no text, so the preview starts with the single
    // action button.
    PreviewRig rig(u"hello world"_s);
    EXPECT_EQ(rig.preview.buttons(), u"action"_s);
    EXPECT_EQ(rig.preview.primaryTitle(), u"Paste"_s);
    EXPECT_FALSE(rig.preview.makesText());

    rig.select(u"transform.uppercase"_s);
    EXPECT_TRUE(rig.preview.makesText());
    EXPECT_EQ(rig.preview.badgeTitle(), u"UPPERCASE · preview"_s);
    EXPECT_TRUE(rig.preview.hasResult());
    EXPECT_EQ(rig.preview.result(), u"HELLO WORLD"_s);
    EXPECT_EQ(rig.preview.buttons(), u"result"_s);
    EXPECT_EQ(rig.preview.primaryTitle(), u"Paste Result"_s);
    EXPECT_EQ(rig.preview.wordsText(), u"2 words changed"_s);
    EXPECT_EQ(rig.preview.charactersText(), u"11 characters"_s);
    EXPECT_EQ(rig.preview.linesText(), u"1 line"_s);
    // The preview names the source copy, not the result, which has no id until it is saved.
    EXPECT_EQ(rig.preview.itemID(), kit::uuidText(rig.model().actions().actionItem()->id));

    // The setting changes while the transform stays selected; the title has to follow without a
    // new selection.
    rig.panel.engine().updateSettings([](VaviSettings &s) { s.panel.returnCopiesOnly = true; });
    EXPECT_EQ(rig.preview.primaryTitle(), u"Copy Result"_s);

    // Ctrl+Return keeps the result as a new copy and the panel stays open.
    EXPECT_EQ(rig.preview.saveAsNewCopy().kind(), VaviPanelEffect::Case::none);
    // History has the newest copy first, so the saved result is at the front.
    EXPECT_TRUE(rig.panel.engine().history().constFirst().text == u"HELLO WORLD"_s);
}

// An untrusted paster turns the main button into a copy. Running it still gives an effect, and the
// transformed text, not the original, is the last thing written to the pasteboard.
TEST(PanelActionPreviewModel, WithoutTheRightToTypeTheResultIsCopied)
{
    PreviewRig rig(u"hello world"_s, false);
    rig.select(u"transform.uppercase"_s);
    EXPECT_EQ(rig.preview.primaryTitle(), u"Copy Result"_s);
    EXPECT_NE(rig.preview.run().kind(), VaviPanelEffect::Case::none);
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"HELLO WORLD"_s);
}

// Walks from an action without a result, through an id with no action behind it, to a closed list.
// The button set goes from "action" to "none", and the item id empties only once the list is
// closed.
TEST(PanelActionPreviewModel, OtherActionsAndMissingOnesShowTheCopy)
{
    PreviewRig rig(u"hello world"_s);
    rig.select(u"pin"_s);
    EXPECT_EQ(rig.preview.buttons(), u"action"_s);
    EXPECT_EQ(rig.preview.primaryTitle(), u"Pin"_s);
    EXPECT_FALSE(rig.preview.hasResult());
    EXPECT_EQ(rig.preview.wordsText(), QString());

    // An id that is not among the visible actions: nothing to run.
    rig.select(u"transform.no-such-thing"_s);
    // The unknown id does not fall back on the first action; otherwise running it would paste
    // something the user had not selected.
    EXPECT_FALSE(rig.preview.hasAction());
    EXPECT_FALSE(rig.preview.makesText());
    EXPECT_EQ(rig.preview.buttons(), u"none"_s);
    EXPECT_EQ(rig.preview.run().kind(), VaviPanelEffect::Case::none);

    rig.model().actions().close();
    EXPECT_EQ(rig.preview.buttons(), u"none"_s);
    EXPECT_EQ(rig.preview.itemID(), QString());
}

TEST(PanelActionPreviewModel, ATransformThatMakesNothingKeepsItsBadgeAndRunsAsItself)
{
    // Beyond the catalogue's try limit every applicable transform is listed untried, so some
    // make nothing of this copy.
    PreviewRig rig(QString(200'001, u'a'));
    // Holds a copy of the action, since its title is needed after the loop over the list has
    // ended.
    std::optional<VaviPanelAction> empty;
    for (const VaviPanelAction &action : rig.model().actions().actions()) {
        if (action.kind.kind() != VaviPanelAction::Kind::Case::transform)
            continue;
        // Selecting is what makes the model work out this action's preview, so it has to come
        // before the check below.
        rig.select(action.id());
        if (!rig.model().actions().actionPreview()) {
            empty = action;
            // Stopping here leaves the failing transform selected, and the expectations after the
            // loop read the preview of that selection.
            break;
        }
    }
    // The rest reads the action's title, so the test must stop if every transform made something.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(rig.preview.makesText());
    EXPECT_EQ(rig.preview.badgeTitle(), empty->title + u" · preview"_s);
    EXPECT_FALSE(rig.preview.hasResult());
    EXPECT_EQ(rig.preview.buttons(), u"action"_s);
    // Without a result the button bears the transform's own title, although the preview still
    // counts the action as one that makes text.
    EXPECT_EQ(rig.preview.primaryTitle(), empty->title);

    rig.select(u"transform.uppercase"_s);
    ASSERT_TRUE(rig.preview.hasResult());
    // Only the displayed count is capped; the result itself keeps all 200,001 characters.
    EXPECT_EQ(rig.preview.result().size(), 200'001);
    EXPECT_EQ(rig.preview.charactersText(), u"200,000 characters"_s);
}

// The transform preview in a window, with the preview column's header and body.
class PanelActionPreviewTest : public ::testing::Test {
protected:
    // Runs before the first fixture object, and therefore before its view, is constructed.
    static void SetUpTestSuite() { panelview::PanelViewRig::useSoftware(); }

    void SetUp() override
    {
        previews = std::make_unique<app::PreviewMaker>(rig.panel.engine());
        // Model and preview maker go in as plain pointers and stay owned by the fixture.
        view.load(u"PanelActionPreview"_s,
                  {{u"model"_s, QVariant::fromValue<QObject *>(&rig.model())},
                   {u"previews"_s, QVariant::fromValue(previews.get())}},
                  QSize(420, 480));
    }
    bool shown(const QString &name) const { return view.shown(name) != nullptr; }
    QString text(const QString &name, const char *property = "text") const
    {
        QQuickItem *item = view.shown(name);
        return item ? item->property(property).toString() : u"<none>"_s;
    }

    PreviewRig rig{u"hello world"_s};
    std::unique_ptr<app::PreviewMaker> previews;
    // Last member, so the view goes before the objects its items refer to.
    panelview::PanelViewRig view;
};

TEST_F(PanelActionPreviewTest, TheSelectedActionDecidesHeaderBodyAndButtons)
{
    // Paste, the first action: the copy's own header and one button.
    EXPECT_TRUE(shown(u"header"_s));
    EXPECT_FALSE(shown(u"resultHeader"_s));
    EXPECT_FALSE(shown(u"saveAsNewCopy"_s));
    EXPECT_EQ(text(u"run"_s, "title"), u"Paste"_s);
    EXPECT_TRUE(shown(u"copyStats"_s));

    rig.select(u"transform.uppercase"_s);
    view.settle();
    EXPECT_FALSE(shown(u"header"_s));
    EXPECT_EQ(text(u"badge"_s, "title"), u"UPPERCASE · preview"_s);
    EXPECT_EQ(text(u"note"_s), u"Nothing changes until you paste"_s);
    // The body receives the transformed text as a replacement and draws its ring only in this
    // state.
    EXPECT_EQ(view.shown(u"body"_s)->property("replacement").toString(), u"HELLO WORLD"_s);
    EXPECT_TRUE(view.shown(u"body"_s)->property("ring").toBool());
    EXPECT_FALSE(shown(u"copyStats"_s));
    EXPECT_EQ(text(u"run"_s, "title"), u"Paste Result"_s);
    EXPECT_TRUE(shown(u"saveAsNewCopy"_s));

    // A hidden id: the copy's header again and an empty button row that keeps its height.
    rig.select(u"no.such.action"_s);
    view.settle();
    EXPECT_TRUE(shown(u"header"_s));
    EXPECT_FALSE(shown(u"run"_s));
    EXPECT_FALSE(shown(u"saveAsNewCopy"_s));
    EXPECT_EQ(view.shown(u"buttons"_s)->height(), 32);
}

TEST_F(PanelActionPreviewTest, ButtonsHandTheirEffectsOn)
{
    rig.select(u"transform.uppercase"_s);
    view.settle();
    ASSERT_TRUE(view.shown(u"saveAsNewCopy"_s));
    view.click(view.shown(u"saveAsNewCopy"_s));
    view.settle();
    // Saving hands on an effect too, even though that effect is "none".
    EXPECT_EQ(view.recorder.names(), QStringList{u"none"_s});
    EXPECT_EQ(rig.panel.engine().history().constFirst().text, u"HELLO WORLD"_s);
    // Either leaves the action list; open again, Return's effect still gets out.
    EXPECT_EQ(rig.model().actions().mode(), VaviPanelModel::Mode::browse);
    // Picks a copy explicitly, so the second round does not depend on what saving left selected.
    rig.model().search().setSelectedID(rig.model().search().results().constLast().id);
    rig.model().openActions();
    rig.select(u"transform.uppercase"_s);
    view.settle();
    // If the button is missing, the message tells which action was selected.
    ASSERT_TRUE(view.shown(u"run"_s)) << rig.model().actions().selectedActionID().value_or(u"none"_s).toStdString();
    view.click(view.shown(u"run"_s));
    view.settle();
    // The recorder keeps both clicks in order, so the first "none" is still there.
    EXPECT_EQ(view.recorder.names(), (QStringList{u"none"_s, u"pasted"_s}));
}

} // namespace
