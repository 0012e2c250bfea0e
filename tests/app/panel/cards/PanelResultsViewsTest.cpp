#include "tests/app/panel/PanelCardsRig.h"
#include "tests/app/panel/PanelViewRig.h"

#include "core/capture/engine/VaviEngine.h"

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
            rig.panel.copied(u"second copy"_s, 30);
        }
        rig.make();
        QQuickItem *card = rig.load(resultsView, QSize(760, 456), rig.listHelpers());
        ASSERT_TRUE(card);
        card->setSize(QSizeF(760, 456));
        CardsRig::settle();
    }
    void click(QQuickItem *item, int clicks = 1)
    {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        if (clicks == 2)
            QTest::mouseDClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at);
        CardsRig::settle();
    }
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
    EXPECT_EQ(rig.effectNames(), QStringList{u"copied"_s}) << rig.effectNames().join(u',').toStdString();
}

TEST_F(PanelResultsViewsTest, ATransformPreviewKeepsItsResultAsANewCopy)
{
    load(true);
    rig.model->openActions();
    rig.model->setSelectedActionID(u"transform.uppercase"_s);
    CardsRig::settle();
    QQuickItem *badge = rig.shown(u"badge"_s);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("title").toString(), u"UPPERCASE · preview"_s);
    EXPECT_FALSE(rig.shown(u"header"_s) && rig.shown(u"header"_s)->parentItem()->objectName() == u"actionPreview"_s);
    QStringList summary;
    QQuickItem *preview = rig.shown(u"actionPreview"_s);
    for (QQuickItem *text : panelview::PanelViewRig::all(preview, u"summaryText"_s))
        summary.append(text->property("text").toString());
    EXPECT_EQ(summary, (QStringList{u"2 words changed"_s, u"11 characters"_s, u"1 line"_s}));
    EXPECT_TRUE(rig.shown(u"body"_s)->property("ring").toBool());
    EXPECT_EQ(rig.shown(u"run"_s)->property("title").toString(), u"Paste Result"_s);

    rig.effects->clear();
    click(rig.shown(u"saveAsNewCopy"_s));
    // The action item is the selected copy, the newest.
    EXPECT_EQ(rig.panel.engine().history().constFirst().text, u"SECOND COPY"_s);
    EXPECT_EQ(rig.effectNames(), QStringList{u"none"_s});
}

TEST_F(PanelResultsViewsTest, TheStackShowsBesideTheListAndPastes)
{
    load(true);
    for (const VaviItem &item : rig.model->results())
        rig.model->addToStack(item.id);
    rig.model->setStackMode(VaviStackMode::spaces);
    CardsRig::settle();
    QQuickItem *paste = rig.shown(u"paste"_s);
    ASSERT_TRUE(rig.shown(u"stackPreview"_s));
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->property("title").toString(), u"Paste All 2"_s);
    rig.effects->clear();
    click(paste);
    EXPECT_EQ(rig.effectNames().size(), 1);
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"second copy hello world"_s);
}

} // namespace
