/*
 * Checks the whole preview column: header, statistics, body and buttons, and the effects that its
 * buttons cause. Most tests load PreviewPane.qml over a panel model with a fake pasteboard: they
 * make copies, select one, then read named parts or click them, and effects sent out by the
 * preview maker gather in a list. Two further tests load the complete panel view through a cards
 * rig to see how the column fits beside the result list. Model changes reach the view through the
 * event loop, so settling comes between a change and its check.
 */
#include "app/common/preview/PreviewMaker.h"

#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/app/panel/PanelCardsRig.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "platform/KeyCaption.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The preview column over a real panel model and engine: fake pasteboard, trust and target,
// a clock moved by hand.
class PreviewPaneViewTest : public previewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        rig.pictures.install(engine);
        panel.usePaster();
    }

    // Builds the model and the preview maker on first use, so a test can make copies or withdraw
    // trust beforehand and have the model start from that state.
    vavi::VaviPanelModel &model()
    {
        if (!panel.model) {
            panel.make();
            previews = std::make_unique<app::PreviewMaker>(
                panel.engine(), app::PreviewMaker::Sources{.pictures = &rig.pictures, .home = u"/home/al"_s,
                                                             .browserName = [] { return u"Firefox"_s; }});
            // Records each effect the maker asks for, so a test can check what a click requested
            // without anything being opened.
            QObject::connect(previews.get(), &app::PreviewMaker::perform,
                             [this](const vavi::VaviPanelEffect &effect) { performed.append(effect); });
        }
        return *panel.model;
    }

    // Wide enough for every button with its caption.
    QQuickItem *show(QSizeF size = {640, 480})
    {
        // The window is 40 larger than the view both ways, which leaves room around it for clicks.
        window.resize(int(size.width()) + 40, int(size.height()) + 40);
        // Braced lists are evaluated in order, so model() runs before previews.get(). With the two
        // entries swapped, the first call would pass a null maker, as model() is what creates it.
        return load(u"qrc:/Pellmar/Panel/PreviewPane.qml"_s,
                    {{u"model"_s, QVariant::fromValue<QObject *>(&model())},
                     {u"previews"_s, QVariant::fromValue(previews.get())}},
                    size);
    }

    // Puts the files on the fake pasteboard and ticks, so the engine takes them in as a real copy.
    // The newest entry stands first in the history, and that is the one returned.
    vavi::VaviItem copiedFiles(const QStringList &paths)
    {
        vavi::PasteboardSnapshot snapshot;
        snapshot.types = {u"public.file-url"_s};
        for (const QString &path : paths)
            snapshot.fileURLs.append(QUrl::fromLocalFile(path));
        panel.rig.rig.copyAndTick(snapshot);
        return panel.engine().history().constFirst();
    }

    static QString textOf(QQuickItem *root, const QString &name)
    {
        QQuickItem *found = item(root, name);
        return found ? found->property("text").toString() : u"<none>"_s;
    }
    static bool shown(QQuickItem *root, const QString &name)
    {
        // A missing part and an invisible one both count as not shown, so a check holds whether
        // the view unloads a part or hides it.
        QQuickItem *found = item(root, name);
        return found && found->isVisible();
    }
    // The per-copy buttons as "title key", in order.
    static QStringList actionButtons(QQuickItem *view)
    {
        // Counts upwards until the first index without a button, so the indices must have no gaps.
        // A button that has dropped its key caption contributes its title alone.
        QStringList buttons;
        for (int i = 0;; ++i) {
            QQuickItem *button = item(view, u"action_"_s + QString::number(i));
            if (!button)
                return buttons;
            const QString key = button->property("key").toString();
            buttons.append(button->property("title").toString() + (key.isEmpty() ? QString() : u' ' + key));
        }
    }
    // Settles after the click, so the model and the view have both reacted by the time the caller
    // looks.
    void click(QQuickItem *button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(button));
        settle();
    }

    paneltest::PanelRig panel;
    PicturesRig rig;
    // Declared after the panel and the pictures, so the maker is destroyed before what it refers
    // to.
    std::unique_ptr<app::PreviewMaker> previews;
    QList<vavi::VaviPanelEffect> performed;
};

TEST_P(PreviewPaneViewTest, ATextCopyShowsCountsTheHintAndPastesIntoTheTarget)
{
    panel.copied(u"one two\n"_s);
    model().setTarget(vavi::VaviTargetApp{.pid = 7, .bundleID = u"org.kde.kate"_s, .name = u"Notes"_s});
    QQuickItem *view = show();
    ASSERT_TRUE(view);
    EXPECT_EQ(item(view, u"kindBadge"_s)->property("title").toString(), u"Text"_s);
    // The row may hold items other than facts, so they are picked by object name. "one two" and
    // its newline make 8 characters, and the newline opens a second, empty line, hence 2 lines.
    QStringList stats;
    for (QQuickItem *each : item(view, u"stats"_s)->childItems()) {
        if (each->objectName() == u"stat")
            stats.append(each->property("text").toString());
    }
    EXPECT_EQ(stats, (QStringList{u"8 characters"_s, u"2 words"_s, u"2 lines"_s}));
    EXPECT_TRUE(shown(view, u"hint"_s));
    // The expected hint goes through the same caption function as the platform uses for its keys,
    // so the check does not depend on how they are spelled there.
    EXPECT_EQ(textOf(view, u"hint"_s), platform::keyCaption(u"⇧↩"_s) + u" Plain text"_s);
    EXPECT_EQ(actionButtons(view), QStringList{u"Actions ⌘K"_s});
    EXPECT_TRUE(shown(view, u"copyButton"_s));
    EXPECT_EQ(item(view, u"copyButton"_s)->property("key").toString(), u"⌘C"_s);
    EXPECT_EQ(item(view, u"pasteButton"_s)->property("title").toString(), u"Paste in Notes"_s);
    EXPECT_EQ(item(view, u"pasteButton"_s)->property("key").toString(), u"↩"_s);

    // Pasting must do two things: write the copy's text, newline included, to the pasteboard and
    // ask for exactly one effect.
    click(item(view, u"pasteButton"_s));
    ASSERT_FALSE(panel.rig.rig.pasteboard->writes().isEmpty());
    EXPECT_EQ(panel.rig.rig.pasteboard->writes().constLast().payload.text, u"one two\n"_s);
    ASSERT_EQ(performed.size(), 1);

    click(item(view, u"action_0"_s));
    EXPECT_EQ(model().actions().mode(), vavi::VaviPanelMode::actions);
    EXPECT_EQ(performed.size(), 1) << "the action list opens in the model, not through the window";
}

TEST_P(PreviewPaneViewTest, WithoutTrustTheOnlyButtonCopies)
{
    // Trust is withdrawn before show() builds the model. The main button then copies instead of
    // pasting, so a separate copy button would repeat it and is hidden.
    panel.trusted = false;
    panel.copied(u"one"_s);
    QQuickItem *view = show();
    ASSERT_TRUE(view);
    EXPECT_FALSE(shown(view, u"copyButton"_s));
    EXPECT_EQ(item(view, u"pasteButton"_s)->property("title").toString(), u"Copy"_s);
}

TEST_P(PreviewPaneViewTest, LinksFilesAndColoursHaveNoStatisticsRow)
{
    panel.copied(u"https://x.org/a"_s);
    QQuickItem *view = show();
    ASSERT_TRUE(view);
    EXPECT_FALSE(shown(view, u"statsRow"_s));
    // The browser's name comes from the callback given to the maker in model().
    EXPECT_EQ(actionButtons(view), QStringList{u"Open in Firefox ⌘O"_s});
    EXPECT_TRUE(shown(view, u"linkPreview"_s));

    click(item(view, u"action_0"_s));
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed.constFirst(), vavi::VaviPanelEffect::open(QUrl(u"https://x.org/a"_s)));

    // The panel keeps its selection when a copy arrives; the person moves to it.
    const QUuid colour = panel.copied(u"#ff8800"_s).id;
    // Lets the model take in the new copy before it is selected by id. The view stays loaded
    // throughout, so this also covers one kind of preview giving way to another.
    paneltest::PanelRig::settle();
    model().search().setSelectedID(colour);
    settle();
    EXPECT_EQ(item(view, u"kindBadge"_s)->property("title").toString(), u"Colour"_s);
    EXPECT_TRUE(shown(view, u"colourPreview"_s));
    EXPECT_FALSE(shown(view, u"linkPreview"_s));
    EXPECT_FALSE(shown(view, u"statsRow"_s));
    EXPECT_EQ(actionButtons(view), QStringList{u"Actions ⌘K"_s});

    const QUuid files = copiedFiles({u"/home/al/a.txt"_s, u"/home/al/b.txt"_s}).id;
    paneltest::PanelRig::settle();
    model().search().setSelectedID(files);
    settle();
    EXPECT_TRUE(shown(view, u"filesPreview"_s));
    EXPECT_FALSE(shown(view, u"statsRow"_s));
}

TEST_P(PreviewPaneViewTest, ANarrowingFileColumnDropsCaptionsThenActionsButKeepsCopyAndPaste)
{
    copiedFiles({u"/home/al/report.txt"_s});
    // Called for its side effect: the model has to exist before the settling below can bring it up
    // to date.
    model();
    paneltest::PanelRig::settle();
    QQuickItem *view = show({700, 480});
    ASSERT_TRUE(view);
    QStringList seen;
    // Narrows the one view in steps of 4, which gives 146 layouts from 700 down to 120, and checks
    // at each that copy and paste are still there.
    for (double width = 700; width >= 120; width -= 4) {
        view->setWidth(width);
        settle();
        const QString buttons = actionButtons(view).join(u" | "_s);
        // Records the buttons only when they differ from the last entry. The list therefore shows
        // the order of the stages, and a layout that flickered back to an earlier stage would add
        // an entry and fail.
        if (seen.isEmpty() || seen.constLast() != buttons)
            seen.append(buttons);
        ASSERT_TRUE(shown(view, u"copyButton"_s)) << width;
        ASSERT_TRUE(shown(view, u"pasteButton"_s)) << width;
        ASSERT_EQ(item(view, u"copyButton"_s)->property("key").toString(), u"⌘C"_s);
    }
    // Captions go first, then the actions from the last to the first. The final empty string is
    // the stage with no action buttons left.
    EXPECT_EQ(seen, (QStringList{u"Preview Space | Show in Folder ⌘O"_s, u"Preview | Show in Folder"_s,
                                 u"Preview"_s, u""_s}));

    // Widening again must bring the dropped buttons back: action_1, Show in Folder, exists and
    // works once more.
    view->setWidth(700);
    settle();
    click(item(view, u"action_1"_s));
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed.constFirst(), vavi::VaviPanelEffect::reveal({QUrl::fromLocalFile(u"/home/al/report.txt"_s)}));
}

// The column inside the panel's root view: beside the list in the regular size, nowhere in
// the compact one.
TEST(PreviewPaneInThePanel, RegularShowsTheColumnCompactNone)
{
    cardstest::CardsRig cards;
    cards.panel.copied(u"first"_s, 60);
    cards.make();
    QQuickItem *view = cards.load("import Pellmar.Panel\nVaviPanelView {}", QSize(904, 658), cards.listHelpers());
    ASSERT_TRUE(view);
    QQuickItem *preview = cards.shown(u"preview"_s);
    ASSERT_TRUE(preview);
    // The expected width leaves out a hairline, which depends on the pixel ratio. With a hairline
    // of 0.5 it would be 760 − 332 − 0.5 = 427.5, the width that HeaderPartsNeverOverlap gives the
    // column.
    EXPECT_NEAR(preview->width(), 760 - 332 - app::GlassStyle::hairlineAt(preview->window()->devicePixelRatio()), 0.01);
    QQuickItem *edit = cards.shownIn(preview, u"previewTextEdit"_s);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->property("text").toString(), u"first"_s);

    // The size changes in the settings while the panel is loaded, so the same view has to drop the
    // column and keep the list.
    cards.panel.engine().updateSettings([](vavi::VaviSettings &s) { s.panel.size = vavi::VaviPanelSize::compact; });
    cardstest::CardsRig::settle();
    EXPECT_FALSE(cards.shown(u"preview"_s));
    EXPECT_TRUE(cards.shown(u"resultList"_s));
}

// The header's parts never overlap, whichever copy and however often the column is opened:
// the badge keeps its width, a long application name elides before the time.
TEST_P(PreviewPaneViewTest, HeaderPartsNeverOverlap)
{
    // Names are registered before any copy is made from these applications, so the header can look
    // them up by bundle id.
    panel.rig.rig.names.insert(u"org.example.short"_s, u"Kate"_s);
    panel.rig.rig.names.insert(u"org.example.long"_s,
                               u"An Application With A Remarkably Long Name That Cannot Fit Beside Anything"_s);
    const struct {
        const char *name;
        QString text;
        QString source;
        bool elides;
    } rows[] = {
        {"short name", u"some text"_s, u"org.example.short"_s, false},
        {"long name", u"some text"_s, u"org.example.long"_s, true},
        {"link from a long name", u"https://example.org/a/page"_s, u"org.example.long"_s, true},
        {"colour from a short name", u"#ff8800"_s, u"org.example.short"_s, false},
    };
    const auto rectOf = [](QQuickItem *part) { return part->mapRectToScene(QRectF(0, 0, part->width(), part->height())); };
    // The rows share one model and its history grows, so each copy is selected by its id and not
    // by its place in the list.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QUuid copy = panel.copied(row.text, 0, row.source).id;
        paneltest::PanelRig::settle();
        model().search().setSelectedID(copy);
        // Loads the column afresh each time, because the order in which the parts are first laid
        // out may differ from one opening to the next.
        for (int opening = 0; opening < 8; ++opening) {
            SCOPED_TRACE(opening);
            QQuickItem *view = show({427.5, 456});
            ASSERT_TRUE(view);
            QQuickItem *header = item(view, u"header"_s);
            QQuickItem *badge = item(view, u"kindBadge"_s);
            QQuickItem *name = item(view, u"appName"_s);
            QQuickItem *time = item(view, u"time"_s);
            ASSERT_TRUE(header && badge && name && time);
            ASSERT_TRUE(name->isVisible());
            // The badge must keep its full natural width; 0.01 allows for floating-point error.
            // Its title is also checked to lie inside it, since a wide enough badge could still
            // let its text spill out.
            EXPECT_GE(badge->width(), badge->implicitWidth() - 0.01);
            EXPECT_TRUE(rectOf(badge).contains(rectOf(item(badge, u"title"_s))));
            const QRectF badgeRect = rectOf(badge);
            const QRectF nameRect = rectOf(name);
            const QRectF timeRect = rectOf(time);
            EXPECT_LE(badgeRect.right(), nameRect.left()) << badgeRect.right() << " " << nameRect.left();
            EXPECT_LE(nameRect.right(), timeRect.left()) << nameRect.right() << " " << timeRect.left();
            EXPECT_TRUE(rectOf(header).contains(timeRect));
            // Guards both ways: the long name must be cut short, and the short one must not be,
            // though it would pass the overlap checks if it were.
            EXPECT_EQ(name->property("truncated").toBool(), row.elides);
        }
    }
}

// Puts an item's bounds into scene coordinates, so that parts with different parents can be
// compared.
QRectF sceneRectOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// However long the copy, the column keeps its width and its header and buttons stay on the
// card: the statistics drop their last facts rather than widen the column.
TEST(PreviewPaneInThePanel, LongCopiesKeepTheColumnAndItsButtonsOnTheCard)
{
    // Numbers every line, so no two are alike, and ends each with a newline.
    const auto lines = [](int count, const QString &line) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += line + u" " + QString::number(i) + u'\n';
        return text;
    };
    // The three texts strain different facts: many lines, 120,000 characters in a single word, and
    // 20,000 lines of seven words each, counting the number, which makes 140,000 words.
    const struct {
        const char *name;
        QString text;
    } rows[] = {
        {"six thousand lines", lines(6000, u"a line of a long log with several words in it"_s)},
        {"one very long line", QString(120000, u'x')},
        {"many short words", lines(20000, u"a b c d e f"_s)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new rig for each text, so no row inherits the history or layout of the one before.
        cardstest::CardsRig cards;
        cards.panel.copied(row.text);
        cards.make();
        QQuickItem *view = cards.load("import Pellmar.Panel\nVaviPanelView {}", QSize(904, 658), cards.listHelpers());
        ASSERT_TRUE(view);
        QQuickItem *card = cards.shown(u"resultsCard"_s);
        QQuickItem *preview = cards.shown(u"preview"_s);
        ASSERT_TRUE(card && preview);
        EXPECT_NEAR(preview->width(), 760 - 332 - app::GlassStyle::hairlineAt(preview->window()->devicePixelRatio()), 0.01);
        QQuickItem *stack = cards.shownIn(preview, u"stack"_s);
        ASSERT_TRUE(stack);
        // The facts of a long copy are worked out off the UI thread and may come after the
        // view's first frame on a busy machine; the first always shows once they are in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cards.shownIn(preview, u"stat"_s) != nullptr; }, 20000));
        const QRectF column = sceneRectOf(preview);
        // Parts that are not shown are passed over, as the column may leave some out. Those that
        // must be there are asserted after the loop, so skipping cannot hide their absence.
        for (const QString &name : {u"stack"_s, u"header"_s, u"statsRow"_s, u"actionRow"_s, u"time"_s,
                                    u"pasteButton"_s, u"copyButton"_s}) {
            QQuickItem *part = cards.shownIn(preview, name);
            if (!part)
                continue;
            const QRectF rect = sceneRectOf(part);
            // Both rectangles are needed: a column that had itself grown past the card would still
            // contain its own parts.
            EXPECT_TRUE(column.contains(rect) && sceneRectOf(card).contains(rect))
                << name.toStdString() << " at " << rect.x() << "+" << rect.width() << " beyond " << column.x() << "+"
                << column.width();
        }
        ASSERT_TRUE(cards.shownIn(preview, u"pasteButton"_s));
        ASSERT_TRUE(cards.shownIn(preview, u"time"_s));
        // The first fact always shows, whole or elided.
        ASSERT_TRUE(cards.shownIn(preview, u"stat"_s));
    }
}

// Runs the fixture's tests once in light and once in dark; the two tests on the complete panel
// take no parameter and run once.
INSTANTIATE_TEST_SUITE_P(Appearances, PreviewPaneViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
