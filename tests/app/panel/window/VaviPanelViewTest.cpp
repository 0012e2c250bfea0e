#include "core/analysis/search/VaviFilter.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/app/panel/PanelCardsRig.h"

#include "app/common/style/GlassStyle.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/house/PellmarMotion.h"
#include "tests/support/CaseName.h"

#include <QImage>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QtQuickTest/quicktest.h>

#include <cmath>

using namespace cardstest;
using namespace Qt::StringLiterals;

namespace {

const QByteArray rootView = "import Pellmar.Panel\nVaviPanelView {}";

// The root view in a window of its own size, over two copies.
class VaviPanelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.panel.copied(u"first"_s, 120);
        rig.panel.copied(u"second"_s, 60);
        rig.make();
        view = rig.load(rootView, QSize(904, 658), rig.listHelpers());
        ASSERT_TRUE(view);
        column = rig.find(u"cardColumn"_s);
        field = rig.find(u"field"_s);
        ASSERT_TRUE(column && field);
    }

    void click(QPointF at)
    {
        QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        CardsRig::settle();
    }
    void clickOn(const QString &name)
    {
        QQuickItem *item = rig.shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        // An item that has just appeared may still wait to be laid out, or be sliding or
        // growing into place. Its row lays it out at the window's next polish, which a busy
        // machine may not reach within a look: the click waits for any polish still to come,
        // then until the item has stood still over two looks in a row, so it lands where the
        // item is.
        const auto centre = [item] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
        QPointF before = centre();
        for (int look = 0, still = 0; look < 100 && still < 2; ++look) {
            QTest::qWait(20);
            if (QQuickTest::qIsPolishScheduled(&rig.window))
                (void)QQuickTest::qWaitForPolish(&rig.window);
            const QPointF now = centre();
            still = now == before ? still + 1 : 0;
            before = now;
        }
        click(before);
    }
    // Types ASCII text into the window's focused item.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(&rig.window, *c);
        CardsRig::settle();
    }

    CardsRig rig;
    QQuickItem *view = nullptr;
    QQuickItem *column = nullptr;
    QQuickItem *field = nullptr;
};

TEST_F(VaviPanelViewTest, SizeFollowsThePanelSizeSetting)
{
    struct Case {
        vavi::VaviPanelSize size;
        QSizeF root;
        QRectF cards;
    };
    const Case cases[] = {
        {vavi::VaviPanelSize::compact, {744, 622}, {72, 30, 600, 488}},
        {vavi::VaviPanelSize::regular, {904, 658}, {72, 30, 760, 524}},
        {vavi::VaviPanelSize::large, {1124, 802}, {72, 30, 980, 668}},
    };
    for (const Case &c : cases) {
        rig.panel.engine().updateSettings([&](vavi::VaviSettings &s) { s.panel.size = c.size; });
        CardsRig::settle();
        EXPECT_EQ(view->size(), c.root) << kit::enumName(c.size).toStdString();
        EXPECT_EQ(QRectF(column->position(), column->size()), c.cards) << kit::enumName(c.size).toStdString();
        EXPECT_EQ(rig.find(u"resultsCard"_s)->height(), c.cards.height() - 68);
    }
}

TEST_F(VaviPanelViewTest, EachMarginBandClosesOnceAndTheCardsNever)
{
    struct Case {
        const char *name;
        QPointF at;
        QStringList effects;
    };
    const QStringList close{u"close"_s};
    const Case cases[] = {
        {"left band", {36, 300}, close},
        {"right band", {904 - 36, 300}, close},
        {"top band", {452, 15}, close},
        {"bottom band", {452, 658 - 52}, close},
        {"corner", {2, 656}, close},
        {"search card", {760, 59}, {}},
        {"gap between the cards", {452, 30 + 58 + 5}, {}},
        {"results header", {700, 98 + 40}, {}},
    };
    for (const Case &c : cases) {
        rig.effects->clear();
        click(c.at);
        EXPECT_EQ(rig.effectNames(), c.effects) << c.name;
    }
}

TEST_F(VaviPanelViewTest, ShowingScalesFromTheTopUnlessMotionIsReduced)
{
    EXPECT_EQ(column->transformOrigin(), QQuickItem::Top);
    const auto settlesAt = [&](double scale, double opacity) {
        return QTest::qWaitFor([&] { return column->scale() == scale && column->opacity() == opacity; }, 5000);
    };
    view->setProperty("shown", true);
    EXPECT_TRUE(settlesAt(1, 1));
    view->setProperty("shown", false);
    EXPECT_TRUE(settlesAt(0.96, 0)) << column->scale() << " " << column->opacity();

    // The standard spring's curve, ended where the cards are within half a level of opacity of
    // their target (no frame after it would look different), or a plain 0.15 s ease-in-out.
    const kit::PellmarSpring &spring = kit::PellmarMotion::standard();
    const int springMs = view->property("motionDuration").toInt();
    EXPECT_EQ(springMs, std::lround(spring.settlingTime(0.5 / 255) * 1000));
    EXPECT_LT(springMs, spring.durationMs());
    EXPECT_GE(view->property("motionCurve").toList().size(), 6);
    view->setProperty("reduceMotion", true);
    EXPECT_EQ(view->property("motionDuration").toInt(), 150);
    EXPECT_EQ(view->property("motionCurve").toList().size(), 6);
    view->setProperty("shown", true);
    EXPECT_TRUE(settlesAt(1, 1));
    QList<double> scales;
    QObject::connect(column, &QQuickItem::scaleChanged, [&] { scales.append(column->scale()); });
    QList<double> opacities;
    QObject::connect(column, &QQuickItem::opacityChanged, [&] { opacities.append(column->opacity()); });
    view->setProperty("shown", false);
    EXPECT_TRUE(settlesAt(1, 0));
    view->setProperty("shown", true);
    EXPECT_TRUE(settlesAt(1, 1));
    EXPECT_TRUE(scales.isEmpty()) << scales.size();
    // Faded, not jumped.
    EXPECT_GT(opacities.size(), 2);
}

// The software renderer scales one picture of the cards while they grow, and draws them
// directly again once they stand: the settled panel looks exactly as one that never moved.
TEST_F(VaviPanelViewTest, GrowingCardsAreOnePictureAndSettleAsIfTheyNeverMoved)
{
    const auto layered = [&] { return QQmlProperty::read(column, u"layer.enabled"_s).toBool(); };
    const auto settled = [&] {
        return QTest::qWaitFor([&] { return column->scale() == 1 && column->opacity() == 1 && !layered(); }, 5000);
    };
    view->setProperty("reduceMotion", true);
    view->setProperty("shown", true);
    ASSERT_TRUE(settled());
    const QImage still = rig.window.grabWindow();

    view->setProperty("shown", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return column->opacity() == 0; }, 5000));
    view->setProperty("reduceMotion", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return column->scale() == 0.96; }, 5000));
    QList<bool> layeredWhileGrowing;
    QObject::connect(column, &QQuickItem::scaleChanged, [&] {
        if (column->scale() > 0.96 && column->scale() < 1)
            layeredWhileGrowing.append(layered());
    });
    view->setProperty("shown", true);
    // Layered as the growth starts, before any frame: a busy machine may draw few of its steps.
    EXPECT_TRUE(layered());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(layeredWhileGrowing.contains(false));
    EXPECT_EQ(rig.window.grabWindow(), still);
}

TEST_F(VaviPanelViewTest, FieldTakesFocusOnShowingAndOnEveryModeChange)
{
    EXPECT_TRUE(field->hasActiveFocus());
    const auto takeFocusAway = [&] {
        view->forceActiveFocus();
        ASSERT_FALSE(field->hasActiveFocus());
    };
    takeFocusAway();
    view->setProperty("shown", true);
    EXPECT_TRUE(field->hasActiveFocus());
    // Hiding leaves focus where it is.
    takeFocusAway();
    view->setProperty("shown", false);
    EXPECT_FALSE(field->hasActiveFocus());

    takeFocusAway();
    rig.model->openActions();
    EXPECT_TRUE(field->hasActiveFocus());
    takeFocusAway();
    rig.model->actions().close();
    EXPECT_TRUE(field->hasActiveFocus());
}

TEST_F(VaviPanelViewTest, BackRestoresTheBrowseQueryAndEmptiesTheActionQuery)
{
    rig.cards->setFieldText(u"fir"_s);
    EXPECT_EQ(field->property("text").toString(), u"fir"_s);
    rig.model->openActions();
    CardsRig::settle();
    ASSERT_EQ(rig.model->actions().mode(), vavi::VaviPanelMode::actions);
    EXPECT_EQ(field->property("text").toString(), QString());
    type("upper");
    EXPECT_EQ(rig.model->actions().actionQuery(), u"upper"_s);
    EXPECT_EQ(rig.model->search().query(), u"fir"_s);
    EXPECT_TRUE(rig.shown(u"chip"_s));

    clickOn(u"back"_s);
    EXPECT_EQ(rig.model->actions().mode(), vavi::VaviPanelMode::browse);
    EXPECT_EQ(rig.model->actions().actionQuery(), QString());
    EXPECT_EQ(field->property("text").toString(), u"fir"_s);
    EXPECT_TRUE(rig.shown(u"appMenu"_s));
}

TEST_F(VaviPanelViewTest, TheTimeWordTokenClearsOnlyTheTimeWord)
{
    type("yesterday fir");
    EXPECT_EQ(rig.model->search().timeWord(), vavi::VaviTimeWord::yesterday);
    EXPECT_EQ(field->property("text").toString(), u"fir"_s);
    QQuickItem *token = rig.shown(u"timeWordToken"_s);
    ASSERT_TRUE(token);
    EXPECT_EQ(rig.shown(u"timeWordText"_s)->property("text").toString(), u"Yesterday"_s);

    clickOn(u"timeWordToken"_s);
    EXPECT_EQ(rig.model->search().timeWord(), std::nullopt);
    EXPECT_EQ(rig.model->search().query(), u"fir"_s);
    EXPECT_FALSE(rig.shown(u"timeWordToken"_s));
}

// The root view in every state that shows a notice or an empty state, over a paster that is
// not trusted, so a return only copies and the notice names the keys to press.
struct ShownTexts {
    const char *name;
    bool withCopies;
    std::function<void(CardsRig &)> state;
    // Part of a text that shows only in that state.
    QString shows;
};

class VaviPanelViewTexts : public ::testing::TestWithParam<ShownTexts> {
protected:
    void SetUp() override
    {
        rig.panel.trusted = false;
        rig.panel.usePaster();
        if (GetParam().withCopies) {
            rig.panel.copied(u"first"_s, 120);
            rig.panel.copied(u"second"_s, 60);
        }
        rig.make();
        rig.model->opened(vavi::VaviTargetApp{.pid = 42, .bundleID = std::nullopt, .name = u"Editor"_s});
        ASSERT_TRUE(rig.load(rootView, QSize(904, 658), rig.listHelpers()));
    }

    // The texts of every visible text item, in tree order.
    static QStringList shownTexts(QQuickItem *from)
    {
        QStringList texts;
        for (QQuickItem *each : from->childItems()) {
            if (!each->isVisible())
                continue;
            if (each->inherits("QQuickText"))
                texts.append(each->property("text").toString());
            texts.append(shownTexts(each));
        }
        return texts;
    }

    CardsRig rig;
};

TEST_P(VaviPanelViewTexts, ShowLinuxKeysAndWords)
{
    GetParam().state(rig);
    CardsRig::settle();
    static const QRegularExpression otherPlatform(u"[⌘⌥⌃⇧]|\\b(Mac|macOS|Finder)\\b"_s);
    const QStringList texts = shownTexts(rig.root.get());
    for (const QString &text : texts)
        EXPECT_FALSE(otherPlatform.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(texts.join(u'\n').contains(GetParam().shows)) << texts.join(u" | "_s).toStdString();
}

void pasteStackOf(CardsRig &rig, qsizetype copies)
{
    for (const VaviItem &item : rig.model->search().results().first(copies))
        rig.model->pasteStack().add(item.id);
    rig.model->pasteStack().paste();
}

// A file copied elsewhere, with its action list open on the action that reveals it.
void revealActionOfAFile(CardsRig &rig)
{
    rig.panel.rig.rig.copyAndTick({.types = {u"public.file-url"_s}, .fileURLs = {QUrl::fromLocalFile(u"/tmp/notes.txt"_s)}});
    CardsRig::settle();
    rig.model->search().setSelectedID(rig.panel.engine().history().constFirst().id);
    rig.model->openActions();
    rig.model->actions().setSelectedActionID(u"showInFinder"_s);
}

INSTANTIATE_TEST_SUITE_P(
    States, VaviPanelViewTexts,
    testing::Values(
        ShownTexts{"first run", false, [](CardsRig &) {}, u"It stays on this computer, encrypted."_s},
        ShownTexts{"no pins", true, [](CardsRig &r) { r.model->search().setFilter(vavi::VaviFilter::pinned); },
                   u"Press Ctrl+P on a copy to pin it."_s},
        ShownTexts{"no files", true, [](CardsRig &r) { r.model->search().setFilter(vavi::VaviFilter::files); },
                   u"Copy a file in the file manager"_s},
        ShownTexts{"copied for pasting", true,
                   [](CardsRig &r) { r.model->paste(*r.model->search().selected(), std::nullopt); },
                   u"Copied, press Ctrl+V"_s},
        ShownTexts{"first of a stack", true, [](CardsRig &r) { pasteStackOf(r, 2); },
                   u"Copied 1 of 2, press Ctrl+V."_s},
        ShownTexts{"last of a stack", true, [](CardsRig &r) { pasteStackOf(r, 1); },
                   u"Copied the last one, press Ctrl+V"_s},
        ShownTexts{"reveal action of a file", true, revealActionOfAFile, u"Show in Folder"_s}),
    testenv::caseName);

// A notice longer than the header has room for stays inside the card as the panel opens with
// it, and the preview column beside the list keeps its width and its Paste button.
TEST_F(VaviPanelViewTest, ALongNoticeStaysInsideTheCard)
{
    rig.model->say(u"Copied, press ⌘V. "_s.repeated(12), VaviPanelModel::NoticeFade::stays);
    ASSERT_TRUE(rig.load(rootView, QSize(904, 658), rig.listHelpers()));
    QQuickItem *card = rig.find(u"resultsCard"_s);
    ASSERT_TRUE(card);
    for (const QString &name : {u"header"_s, u"countLine"_s, u"mainArea"_s, u"previewColumn"_s, u"pasteButton"_s}) {
        QQuickItem *item = rig.shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        const QRectF shown = item->mapRectToItem(card, item->boundingRect());
        EXPECT_GE(shown.left(), 0) << name.toStdString();
        EXPECT_LE(shown.right(), card->width()) << name.toStdString();
    }
    // The separators are whole device pixels wide.
    const double hairline = app::GlassStyle::hairlineAt(card->window()->devicePixelRatio());
    EXPECT_EQ(rig.shown(u"previewColumn"_s)->width(), card->width() - rig.cards->listWidth() - hairline);
    EXPECT_EQ(rig.shown(u"columnHairline"_s)->width(), hairline);
    EXPECT_EQ(rig.shown(u"hairline"_s)->height(), hairline);
}

} // namespace
