/*
 * Drives the QML result list with synthetic mouse events and model changes, then checks the
 * selection, the emitted signals, the scroll position, the visible items and single pixels. The
 * fixture copies 30 texts into a panel rig, wraps its model in a PanelListModel and hands that to
 * a PanelList inside a shown window. Input goes in through the window or through the model's
 * search, and event processing must run before the other side is read. Rows are reached through
 * their visible pointer area, and the copies used here start at row 1. Tests that look at fades
 * take over the animation clock before the pointer moves.
 */
#include "app/panel/list/MarkedText.h"
#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/FileIcons.h"
#include "app/panel/list/PanelListModel.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/panel/window/PanelQmlModule.h"
#include "app/common/style/GlassStyle.h"
#include "app/common/pictures/ThumbnailCache.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "kit/house/HouseAppearance.h"
#include "kit/house/PellmarMotion.h"
#include "kit/foundation/UuidText.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/ManualAnimationClock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelListModel;

namespace {

// The result list in a real, software-rendered window over a real panel model and engine.
class PanelListViewTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first QQuickWindow is constructed. The window is
    // a member of the fixture, so SetUp would already be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Counts down, so "copy number 30" goes in first with 1800 and "copy number 1" last with
        // 60.
        for (int i = 30; i >= 1; --i)
            panel.copied(u"copy number "_s + QString::number(i), i * 60.0);
        model = &panel.make();
        list = std::make_unique<PanelListModel>(*model, panel.engine());
        // The module has to be installed before the component below is compiled, as its source
        // imports Pellmar.Panel.
        app::PanelQmlModule::install(engine, &appearance);
        pictures.install(engine);
        window.resize(400, 300);
        window.setColor(Qt::white);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellmar.Panel\nPanelList { anchors.fill: parent }",
                          QUrl(u"qrc:/PanelListViewTest.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The caller owns what the component creates, hence the unique_ptr. The cast gives null
        // for a failed creation as well as for a root that is no item, and the assertion below
        // catches both.
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"listModel"_s, QVariant::fromValue(list.get())}, {u"pictures"_s, QVariant::fromValue(&pictures)}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // This sets the visual parent only; ownership stays with root.
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(400, 300));
        window.show();
        // Rendering and mouse delivery need an exposed window, so nothing is looked up before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        view = root->findChild<QQuickItem *>(u"list"_s);
        ASSERT_TRUE(view);
        settle();
    }

    // The item tree goes first, while the models, the engine and the window it refers to are still
    // alive.
    void TearDown() override { root.reset(); }

    static void settle()
    {
        // Handling one event can post another, such as a layout following a model change, so a
        // single pass would not be enough.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The delegate's pointer area of model row `row`, when it is made.
    QQuickItem *pointerOf(int row) const
    {
        // Delegates belong to the view's content item as visual children only.
        QQuickItem *content = view->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *delegate : content->childItems()) {
            // An item without an index property reads as 0 here, so row 0 can match an item that
            // is no delegate. The name check on the children below sorts such items out.
            if (!delegate->isVisible() || delegate->property("index").toInt() != row)
                continue;
            for (QQuickItem *child : delegate->childItems()) {
                if (child->objectName() == u"pointer"_s && child->isVisible())
                    return child;
            }
        }
        // A row scrolled far out of view has no delegate, so callers must expect null.
        return nullptr;
    }
    QPoint centreOf(int row) const
    {
        QQuickItem *area = pointerOf(row);
        // Scene coordinates are what the QTest mouse functions take for a window. A missing row
        // gives (0, 0), which would send a click to the window's corner, so tests assert pointerOf
        // first where that matters.
        return area ? area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint() : QPoint();
    }
    double contentY() const { return view->property("contentY").toDouble(); }
    // The trailing elements' fade, whose time the hover tests move themselves.
    static int fadeMs() { return kit::PellmarMotion::quick().durationMs(); }

    PanelRig panel;
    VaviPanelModel *model = nullptr;
    std::unique_ptr<PanelListModel> list;
    kit::HouseAppearance appearance{nullptr};
    PicturesRig pictureRig;
    // Refers into pictureRig, which therefore has to be declared before it.
    app::ViewPictures &pictures = pictureRig.pictures;
    QQmlEngine engine;
    QQuickWindow window;
    // Declared after the engine and the window, so that it is destroyed before them even without
    // TearDown.
    std::unique_ptr<QQuickItem> root;
    // Borrowed from root's tree and dangling once root is reset.
    QQuickItem *view = nullptr;
};

TEST_F(PanelListViewTest, PointerActionsReachTheModel)
{
    // Created before the first mouse event, so fades started by the pointer advance only when the
    // test passes time.
    testenv::ManualAnimationClock animations;
    QSignalSpy pastes(list.get(), &PanelListModel::pasteRequested);
    QSignalSpy stacks(list.get(), &PanelListModel::commandClicked);
    QSignalSpy copies(list.get(), &PanelListModel::copyRequested);
    ASSERT_TRUE(pointerOf(2));

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centreOf(2));
    EXPECT_EQ(model->search().selectedID(), list->itemAt(2)->id);
    // A single click selects and must not paste.
    EXPECT_EQ(pastes.count(), 0);

    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centreOf(3));
    EXPECT_EQ(model->search().selectedID(), list->itemAt(3)->id);
    // The double click holds two presses, yet only one paste may be requested.
    ASSERT_EQ(pastes.count(), 1);
    EXPECT_EQ(pastes.at(0).at(0).value<vavi::VaviItem>().id, list->itemAt(3)->id);

    QTest::mouseClick(&window, Qt::LeftButton, Qt::ControlModifier, centreOf(1));
    EXPECT_EQ(stacks.count(), 1);
    // A Ctrl click reports the row but leaves the selection on row 3, where the double click put
    // it.
    EXPECT_EQ(model->search().selectedID(), list->itemAt(3)->id);

    // Hovering row 1 brings its copy button, which copies row 1, not the selection.
    QTest::mouseMove(&window, centreOf(1));
    settle();
    EXPECT_EQ(list->hoveredID(), kit::uuidText(list->itemAt(1)->id));
    QQuickItem *button = pointerOf(1)->findChild<QQuickItem *>(u"copyButton"_s);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    // With the fade finished the shortcut is hidden, and the button alone is left at the trailing
    // edge.
    animations.pass(fadeMs());
    EXPECT_FALSE(pointerOf(1)->findChild<QQuickItem *>(u"shortcut"_s)->isVisible());
    // The point is 13 pixels in from the button's top left corner, which has to lie within the
    // button.
    const QPoint onButton = button->mapToScene(QPointF(13, 13)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, onButton);
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0).at(0).value<vavi::VaviItem>().id, list->itemAt(1)->id);
    // Clicking the button must not select its row, or copying would move the selection from row 3
    // to row 1.
    EXPECT_EQ(model->search().selectedID(), list->itemAt(3)->id);
}

TEST_F(PanelListViewTest, TheSelectedRowIsDrawnOnTheAccent)
{
    model->search().setSelectedID(list->itemAt(2)->id);
    settle();
    QQuickItem *area = pointerOf(2);
    ASSERT_TRUE(area);
    const QImage frame = window.grabWindow();
    // This spot, 60 pixels from the right edge and 4 below the top, must show bare background.
    // Scene coordinates double as pixel coordinates, which holds at a device pixel ratio of 1.
    const QPoint inside = area->mapToScene(QPointF(area->width() - 60, 4)).toPoint();
    const QColor accent = app::GlassStyle::color(u"accent"_s)->light;
    // rgb() ignores alpha, so only the colour channels are compared.
    EXPECT_EQ(frame.pixelColor(inside).rgb(), accent.rgb());
    // An unselected row has no background.
    QQuickItem *other = pointerOf(3);
    EXPECT_EQ(frame.pixelColor(other->mapToScene(QPointF(other->width() - 60, 4)).toPoint()).rgb(),
              QColor(Qt::white).rgb());
}

TEST_F(PanelListViewTest, ArrowsScrollMinimallyAndTypingShowsTheFirstRow)
{
    const int last = list->rowCount() - 1;
    model->search().setSelectedID(list->itemAt(last)->id);
    settle();
    const double bottom = contentY();
    // Thirty rows do not fit into 300 pixels, so selecting the last one must have scrolled.
    // Without this check the next comparison could pass on a list that never moved.
    EXPECT_GT(bottom, 100);
    // One row up stays in view: no scroll.
    model->search().setSelectedID(list->itemAt(last - 1)->id);
    settle();
    EXPECT_DOUBLE_EQ(contentY(), bottom);

    model->search().setQuery(u"copy"_s);
    // The scroll may need several turns of the event loop, so the value is polled instead of read
    // once.
    QTRY_COMPARE(contentY(), -4.0); // the top padding included
    ASSERT_TRUE(pointerOf(1));
    EXPECT_TRUE(list->data(list->index(0, 0), vavi::VaviPanelRowList::isHeaderRole).toBool());

    // Marks reach the titles.
    auto *title = pointerOf(1)->findChild<app::MarkedText *>(u"title"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->marks(), QStringList{u"copy"_s});
    // Each title reads "copy number N" and holds the word once.
    EXPECT_EQ(title->shownRanges().size(), 1);
}

TEST(MarkedText, ElidesFirstAndShowsMarkupAsText)
{
    app::MarkedText text;
    text.setWidth(120);
    // Makes 100,008 characters, with the markup far beyond what 120 pixels can show.
    text.setText(QString(100000, u'w') + u"<b>x</b>"_s);
    text.setMarks({u"ww"_s});
    EXPECT_LT(text.shownText().size(), 200);
    EXPECT_TRUE(text.shownText().endsWith(u'…'));
    EXPECT_FALSE(text.shownRanges().isEmpty());
    // A range's end is exclusive, so an end below the size keeps the mark off the ellipsis, the
    // last character.
    for (const auto &range : text.shownRanges())
        EXPECT_LT(range.start + range.length, text.shownText().size());

    text.setText(u"<b>x</b>\nnext"_s);
    // Wide enough for the whole text, which shows that the line break became a space and the tags
    // stayed literal.
    text.setWidth(2000);
    EXPECT_EQ(text.shownText(), u"<b>x</b> next"_s);
}

TEST_F(PanelListViewTest, HoveringFadesTheCopyButtonInPlaceOfTheShortcutAndBack)
{
    testenv::ManualAnimationClock animations;
    QQuickItem *area = pointerOf(1);
    ASSERT_TRUE(area);
    QQuickItem *button = area->findChild<QQuickItem *>(u"copyButton"_s);
    QQuickItem *shortcut = area->findChild<QQuickItem *>(u"shortcut"_s);
    ASSERT_TRUE(button && shortcut);
    EXPECT_FALSE(button->isVisible());
    // Without the pointer the first copy shows its shortcut at full strength, the state the second
    // half must return to.
    EXPECT_EQ(shortcut->opacity(), 1.0);

    // Half-way through the swap both elements are drawn part-way, the one fading out over the
    // one fading in; at the end of the fade only the one swapped in is left.
    const auto drawnPartWay = [](const QQuickItem *item) {
        // Both bounds are strict, so an element that jumped straight to 0 or 1 fails.
        return item->isVisible() && item->opacity() > 0 && item->opacity() < 1;
    };
    QTest::mouseMove(&window, centreOf(1));
    animations.pass(fadeMs() / 2);
    EXPECT_TRUE(drawnPartWay(button)) << button->opacity();
    EXPECT_TRUE(drawnPartWay(shortcut)) << shortcut->opacity();
    // Half a fade has passed already, so a further whole one surely reaches the end.
    animations.pass(fadeMs());
    EXPECT_EQ(button->opacity(), 1.0);
    EXPECT_FALSE(shortcut->isVisible());

    // The pointer leaves row 1 for the foot of the 300 pixel high window, which starts the swap
    // back.
    QTest::mouseMove(&window, QPoint(200, 290));
    QTest::mouseMove(&window, QPoint(200, 295));
    animations.pass(fadeMs() / 2);
    EXPECT_TRUE(drawnPartWay(button)) << button->opacity();
    EXPECT_TRUE(drawnPartWay(shortcut)) << shortcut->opacity();
    animations.pass(fadeMs());
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(shortcut->opacity(), 1.0);

    // A row that loses its number without the pointer changes at once: the search now lists
    // row 1's copy tenth or later, or not at all.
    model->search().setQuery(u"copy number 3"_s);
    settle();
    // Stops where a running fade would be part-way, so a shortcut that faded instead of jumping
    // would show an opacity between 0 and 1.
    animations.pass(fadeMs() / 2);
    for (int row = 0; row < list->rowCount(); ++row) {
        // Rows without a delegate are skipped, as they draw nothing.
        if (QQuickItem *other = pointerOf(row)) {
            QQuickItem *hint = other->findChild<QQuickItem *>(u"shortcut"_s);
            EXPECT_TRUE(hint->opacity() == 0.0 || hint->opacity() == 1.0) << row;
        }
    }
}

// A megabyte of distinct words marks the visible rows only, and a title of 100,000 characters
// is cut before it is measured: the list still draws and shows the start of that title.
TEST_F(PanelListViewTest, AMegabyteQueryOverAHugeTitleStillDraws)
{
    panel.copied(u"copy "_s + QString(100000, u'w'), 1);
    PanelRig::settle();
    QString query = u"copy ww "_s;
    // Adds q0, q1, q2 and so on until the query holds at least 1,048,576 UTF-16 units, with no
    // word repeated.
    for (int i = 0; query.size() < (1 << 20); ++i)
        query += u"q"_s + QString::number(i) + u' ';
    model->search().setQuery(query);
    settle();
    // Grabbing forces a frame to be rendered while the huge query is in place.
    ASSERT_FALSE(window.grabWindow().isNull());
    // The search needs every word: nothing matches, and the list is empty but whole.
    EXPECT_EQ(list->rowCount(), 0);

    model->search().setQuery(u"copy ww"_s);
    settle();
    // Only the huge title holds both words, the other copies having no "ww", so it is the first
    // copy listed.
    ASSERT_TRUE(pointerOf(1));
    auto *title = pointerOf(1)->findChild<app::MarkedText *>(u"title"_s);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->shownText().startsWith(u"copy www"_s));
    EXPECT_TRUE(title->shownText().endsWith(u'…'));
    EXPECT_LT(title->shownText().size(), 400);
    // At least one range for "copy" and one for "ww", both of which occur within the shown start.
    EXPECT_GE(title->shownRanges().size(), 2);
    EXPECT_FALSE(window.grabWindow().isNull());
}

} // namespace
