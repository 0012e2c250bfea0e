/*
 * Tests the model behind the preview beside the panel's action list: what the selected action
 * would make of the copy, how that result is summed up, and which buttons go with it. The summary
 * is checked alone as a static function; the other tests run over a real panel model. A test
 * selects an action by id on that panel model and then reads the preview, which has to follow
 * without being told.
 */
#include "app/panel/PanelActionPreviewModel.h"

#include "tests/core/models/PanelRig.h"
#include "tests/support/TestEnvironment.h"
#include "kit/foundation/UuidText.h"

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelActionPreviewModel;
using Summary = PanelActionPreviewModel::Summary;

namespace {

// "words changed" keeps its plural even for one, while characters and lines have a singular.
// Characters are counted as the reader sees them: the accented e, the family emoji, the x and two
// line breaks make 5.
TEST(PanelActionPreviewModel, SummariesCountWordsCharactersAndLines)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char *name;
        QString before;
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
    };
    for (const auto &test : cases)
        EXPECT_EQ(PanelActionPreviewModel::summary(test.before, test.result, test.locale), test.summary) << test.name;
}

// The preview over a real panel model open on one copy, with a paster whose trust the test sets.
struct PreviewRig {
    // Order matters: trust and the paster are set before the model is made, the copy exists before
    // the actions open on it, and the preview is attached last, to a model that already has an
    // action selected.
    explicit PreviewRig(const QString &text, bool trusted = true)
    {
        panel.trusted = trusted;
        panel.usePaster();
        panel.copied(text);
        panel.make().openActions();
        preview.setPanelModel(panel.model.get());
    }
    VaviPanelModel &model() { return *panel.model; }
    void select(const QString &id) { model().setSelectedActionID(id); }

    // Declared first so that the default locale is English while the others are built and used,
    // which fixes the grouping in the counts. The preview comes after the panel and so is
    // destroyed before the model it points to.
    testenv::DefaultLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    PanelRig panel;
    PanelActionPreviewModel preview;
};

TEST(PanelActionPreviewModel, ATransformShowsItsResultAndTwoButtons)
{
    PreviewRig rig(u"hello world"_s);
    // The actions open with Paste selected, which runs on the copy as it is and so makes no text.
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
    EXPECT_EQ(rig.preview.itemID(), kit::uuidText(rig.model().actionItem()->id));

    // The title must follow the setting at once, with no new selection in between.
    rig.panel.engine().updateSettings([](VaviSettings &s) { s.panel.returnCopiesOnly = true; });
    EXPECT_EQ(rig.preview.primaryTitle(), u"Copy Result"_s);

    // Ctrl+Return keeps the result as a new copy and the panel stays open.
    EXPECT_EQ(rig.preview.saveAsNewCopy().kind(), VaviPanelEffect::Case::none);
    // The newest copy stands first in the history, so the saved result is found there.
    EXPECT_TRUE(rig.panel.engine().history().constFirst().text == u"HELLO WORLD"_s);
}

TEST(PanelActionPreviewModel, WithoutTheRightToTypeTheResultIsCopied)
{
    PreviewRig rig(u"hello world"_s, false);
    rig.select(u"transform.uppercase"_s);
    EXPECT_EQ(rig.preview.primaryTitle(), u"Copy Result"_s);
    // Running hands the window an effect, unlike saving as a new copy, which returns none and
    // leaves the panel open.
    EXPECT_NE(rig.preview.run().kind(), VaviPanelEffect::Case::none);
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"HELLO WORLD"_s);
}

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
    // The selection keeps an id that matches nothing, so the preview must cope with a missing
    // action instead of falling back to another.
    EXPECT_FALSE(rig.preview.hasAction());
    EXPECT_FALSE(rig.preview.makesText());
    EXPECT_EQ(rig.preview.buttons(), u"none"_s);
    EXPECT_EQ(rig.preview.run().kind(), VaviPanelEffect::Case::none);

    // With the actions closed there is no item to act on, and the id is empty.
    rig.model().closeActions();
    EXPECT_EQ(rig.preview.buttons(), u"none"_s);
    EXPECT_EQ(rig.preview.itemID(), QString());
}

TEST(PanelActionPreviewModel, ATransformThatMakesNothingKeepsItsBadgeAndRunsAsItself)
{
    // Beyond the catalogue's try limit every applicable transform is listed untried, so some
    // make nothing of this copy.
    PreviewRig rig(QString(200'001, u'a'));
    std::optional<VaviPanelAction> empty;
    for (const VaviPanelAction &action : rig.model().actions()) {
        // Pin, for one, has no result either, so other kinds are passed over to be sure a
        // transform is found.
        if (action.kind.kind() != VaviPanelAction::Kind::Case::transform)
            continue;
        rig.select(action.id());
        if (!rig.model().actionPreview()) {
            empty = action;
            break;
        }
    }
    // The checks below read the action found, so the test stops here if each transform made
    // something.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(rig.preview.makesText());
    EXPECT_EQ(rig.preview.badgeTitle(), empty->title + u" · preview"_s);
    EXPECT_FALSE(rig.preview.hasResult());
    EXPECT_EQ(rig.preview.buttons(), u"action"_s);
    EXPECT_EQ(rig.preview.primaryTitle(), empty->title);

    rig.select(u"transform.uppercase"_s);
    ASSERT_TRUE(rig.preview.hasResult());
    // The result keeps all 200,001 characters; just the count shown beside it stops at 200,000.
    EXPECT_EQ(rig.preview.result().size(), 200'001);
    EXPECT_EQ(rig.preview.charactersText(), u"200,000 characters"_s);
}

} // namespace
