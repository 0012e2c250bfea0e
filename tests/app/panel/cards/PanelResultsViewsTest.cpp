/*
 * Runs the results card with its child views in place and follows what a user does through to its
 * effect: a double click on an action, a transform's result saved, a stack pasted. load() builds
 * the card with two copies or none; tests then change the model, settle, find shown items by
 * object name and click them. Effects are gathered in rig.effects, which is cleared just before a
 * click so that what is read back comes from that click.
 */
#include "tests/app/panel/PanelCardsRig.h"
#include "tests/app/panel/PanelViewRig.h"

#include "core/capture/engine/VaviEngine.h"
#include "platform/KeyCaption.h"
#include "tests/core/capture/ImageFixtures.h"

using namespace cardstest;
using namespace Qt::StringLiterals;

namespace {

const QByteArray resultsView = "import Pellmar.Panel\nPanelResults {}";

// The results card with the action list, the transform preview, the stack view and the empty
// state in its slots, over the real model; their effects reach the panel window through the
// cards.
class PanelResultsViewsTest : public ::testing::Test {
protected:
    void load(bool withCopies)
    {
        if (withCopies) {
            rig.panel.usePaster();
            rig.panel.copied(u"hello world"_s, 60);
            // A larger number means an older copy, so "second copy" is the newest and the one that
            // the action tests work on.
            rig.panel.copied(u"second copy"_s, 30);
        }
        rig.make();
        QQuickItem *card = rig.load(resultsView, QSize(760, 456), rig.listHelpers());
        ASSERT_TRUE(card);
        // The QML text gives no size, so the card is set to the window's 760 by 456 before
        // anything is laid out and clicked.
        card->setSize(QSizeF(760, 456));
        CardsRig::settle();
    }
    void click(QQuickItem *item, int clicks = 1)
    {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        // A count of 2 sends a double click; any other value sends a single one.
        if (clicks == 2)
            QTest::mouseDClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at);
        CardsRig::settle();
    }
    // Finds a visible row of the action list by its title and returns the item inside it that
    // takes the mouse. The result is null when the list is hidden, no row matches or the row has
    // no such item, and click() then fails its assertion.
    QQuickItem *rowPointer(const QString &title) const
    {
        QQuickItem *list = rig.shown(u"actionList"_s);
        for (QQuickItem *row : list ? panelview::PanelViewRig::all(list, u"row"_s) : QList<QQuickItem *>()) {
            if (row->isVisible() && row->property("title").toString() == title)
                return panelview::PanelViewRig::all(row, u"pointer"_s).value(0);
        }
        return nullptr;
    }

    CardsRig rig;
};

TEST_F(PanelResultsViewsTest, NothingCopiedShowsTheFirstRun)
{
    load(false);
    EXPECT_TRUE(rig.shown(u"emptyState"_s));
    EXPECT_TRUE(rig.shown(u"tile"_s));
}

TEST_F(PanelResultsViewsTest, AnActionRunByDoubleClickReachesTheWindow)
{
    load(true);
    rig.model->openActions();
    CardsRig::settle();
    ASSERT_TRUE(rig.shown(u"actionList"_s));
    ASSERT_TRUE(rig.shown(u"actionPreview"_s));
    rig.effects->clear();
    click(rowPointer(u"Copy"_s), 2);
    // Exactly one effect is expected: a double click must run the action once, not once for each
    // press.
    EXPECT_EQ(rig.effectNames(), QStringList{u"copied"_s}) << rig.effectNames().join(u',').toStdString();
}

TEST_F(PanelResultsViewsTest, ATransformPreviewKeepsItsResultAsANewCopy)
{
    load(true);
    rig.model->openActions();
    rig.model->actions().setSelectedActionID(u"transform.uppercase"_s);
    CardsRig::settle();
    QQuickItem *badge = rig.shown(u"badge"_s);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("title").toString(), u"UPPERCASE · preview"_s);
    // Another view may show an item called "header", so this fails only when the header's parent
    // is the action preview itself.
    EXPECT_FALSE(rig.shown(u"header"_s) && rig.shown(u"header"_s)->parentItem()->objectName() == u"actionPreview"_s);
    QStringList summary;
    QQuickItem *preview = rig.shown(u"actionPreview"_s);
    for (QQuickItem *text : panelview::PanelViewRig::all(preview, u"summaryText"_s))
        summary.append(text->property("text").toString());
    // The figures describe "second copy": both words change case, and 6 letters, a space and 4
    // letters make 11 characters on one line.
    EXPECT_EQ(summary, (QStringList{u"2 words changed"_s, u"11 characters"_s, u"1 line"_s}));
    EXPECT_TRUE(rig.shown(u"body"_s)->property("ring").toBool());
    EXPECT_EQ(rig.shown(u"run"_s)->property("title").toString(), u"Paste Result"_s);

    rig.effects->clear();
    click(rig.shown(u"saveAsNewCopy"_s));
    // The action item is the selected copy, the newest.
    EXPECT_EQ(rig.panel.engine().history().constFirst().text, u"SECOND COPY"_s);
    // Saving changes the history but reports only "none", where the Copy action above reports
    // "copied".
    EXPECT_EQ(rig.effectNames(), QStringList{u"none"_s});
}

TEST_F(PanelResultsViewsTest, TheStackShowsBesideTheListAndPastes)
{
    load(true);
    for (const VaviItem &item : rig.model->search().results())
        rig.model->pasteStack().add(item.id);
    rig.model->pasteStack().setMode(VaviStackMode::spaces);
    CardsRig::settle();
    QQuickItem *paste = rig.shown(u"paste"_s);
    ASSERT_TRUE(rig.shown(u"stackPreview"_s));
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->property("title").toString(), u"Paste All 2"_s);
    rig.effects->clear();
    click(paste);
    EXPECT_EQ(rig.effectNames().size(), 1);
    // The copies joined the stack in the order of the results, newest first, and the spaces mode
    // puts one space between them.
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"second copy hello world"_s);
}

// At the panel's default size and font the longest captions are whole: the stack's "One per
// Ctrl+V" and an image's "Save…" each get at least their text's width.
TEST_F(PanelResultsViewsTest, TheLongestCaptionsFitAtTheDefaultSize)
{
    vavi::PasteboardSnapshot picture;
    picture.types = {u"public.png"_s};
    picture.image = vavi::PasteboardSnapshot::Image{u"public.png"_s,
                                                     imagefixture::encoded(imagefixture::flatPicture(40, 30), "png")};
    load(true);
    rig.panel.rig.rig.copyAndTick(picture);
    CardsRig::settle();
    // The picture has just been ticked in, so it is the first item of the history. It is selected
    // by id so that its own actions are shown.
    rig.model->search().setSelectedID(rig.panel.engine().history().constFirst().id);
    CardsRig::settle();
    // A caption fits if it is at least as wide as its text needs, give or take 0.01 for rounding,
    // and lies wholly inside its parent. The second test catches a caption that has its full width
    // but runs over the button's edge. The assertion leaves only the lambda, before a null caption
    // is used.
    const auto fits = [](QQuickItem *caption) {
        ASSERT_TRUE(caption);
        EXPECT_LE(caption->implicitWidth(), caption->width() + 0.01) << caption->property("text").toString().toStdString();
        EXPECT_TRUE(caption->parentItem()->mapRectToScene(caption->parentItem()->boundingRect())
                        .contains(caption->mapRectToScene(caption->boundingRect())))
            << caption->property("text").toString().toStdString();
    };

    // The image's actions show whole, "Save…" among them.
    QQuickItem *save = nullptr;
    // The buttons are numbered from action_0 without gaps, so the first name that is not shown
    // gives null and ends the loop.
    for (int i = 0; QQuickItem *button = rig.shown(u"action_"_s + QString::number(i)); ++i) {
        if (button->property("title").toString() == u"Save…"_s)
            save = button;
    }
    ASSERT_TRUE(save) << "the image's actions leave out Save…";
    fits(panelview::PanelViewRig::all(save, u"title"_s).value(0));

    for (const VaviItem &item : rig.model->search().results())
        rig.model->pasteStack().add(item.id);
    rig.model->pasteStack().setMode(VaviStackMode::onePerPaste);
    CardsRig::settle();
    QQuickItem *modes = rig.shown(u"modes"_s);
    ASSERT_TRUE(modes);
    const QList<QQuickItem *> titles = panelview::PanelViewRig::all(modes, u"title"_s);
    // Fixing the number first means the loop below cannot pass by finding no titles to check.
    ASSERT_EQ(titles.size(), 4);
    // The caption goes through keyCaption, so the expected text follows the platform's own name
    // for the shortcut.
    EXPECT_EQ(titles.constFirst()->property("text").toString(), u"One per "_s + platform::keyCaption(u"⌘V"_s));
    for (QQuickItem *title : titles)
        fits(title);
}

} // namespace
