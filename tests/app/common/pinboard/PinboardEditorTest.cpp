/*
 * Drives the pinboard editor as a user would, with clicks, keys and focus changes in a real
 * window, and checks what ends up in the engine and on screen. Each test loads the editor for the
 * first of two boards, finds its parts by name, acts on them and compares the stored board with
 * what the view shows. Boards are also renamed, removed or exchanged from outside while the editor
 * is open, because the view must follow the library without losing what is being typed or deleting
 * the wrong board.
 */
#include "app/common/qml/CommonQmlModule.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/core/models/LibraryRig.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The pinboard editor in a real window over a real view model, drawn in software.
class PinboardEditorTest : public ::testing::Test {
protected:
    // The backend must be chosen before a window sets up its scene graph. This runs ahead of the
    // first fixture, and so before its window member exists.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // The module has to be installed in the engine before show() loads a component that
        // depends on it.
        app::CommonQmlModule::install(engine, &appearance);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(440, 600);
        // Added first, so this board is at index 0, where stored() looks; the second one moves
        // there once this is deleted.
        board = lib.engine().boards().add(u"Work"_s, u"blue"_s, u"star.fill"_s);
        other = lib.engine().boards().add(u"Home"_s, u"red"_s, u"house.fill"_s);
    }
    // Takes the items down while the window, the model and the engine they use are still alive.
    void TearDown() override { view.reset(); }

    // Loads a fresh editor, replacing the one from an earlier call, and returns null after
    // recording a failure, so callers assert on the result. Pointers to children of the earlier
    // view are dead after this.
    QQuickItem *show(bool compact)
    {
        QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Common/PinboardEditor.qml"_s));
        // Passing the properties at creation means the first bindings already see the model and
        // the board, with no moment in which they are unset.
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"model"_s, QVariant::fromValue<QObject *>(model.get())},
             {u"boardID"_s, idOf(board)},
             {u"compact"_s, compact}})));
        if (!view) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // The visual parent puts the item on screen and in reach of the mouse, but does not own
        // it; `view` does.
        view->setParentItem(window.contentItem());
        view->setWidth(400);
        window.show();
        QCoreApplication::processEvents();
        return view.get();
    }

    static QString idOf(const vavi::Pinboard &board) { return board.id.toString(QUuid::WithoutBraces); }
    // A name that is not found gives a null pointer, since value(0) on an empty list returns the
    // default.
    QQuickItem *child(const QString &name) const { return panelview::PanelViewRig::all(view.get(), name).value(0); }
    QList<QQuickItem *> all(const QString &name) const { return panelview::PanelViewRig::all(view.get(), name); }
    // A part of the dialogs, which open over the window's content.
    QQuickItem *overlay(const QString &name) const { return panelview::PanelViewRig::all(window.contentItem(), name).value(0); }
    QString fieldText() const { return child(u"nameField"_s)->property("text").toString(); }
    vavi::Pinboard stored() const { return lib.rig.engine->pinboards().value(0); }
    void click(QQuickItem *item)
    {
        // The test mouse works in window coordinates, so the item's centre is mapped to the scene
        // first.
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    }
    // Types `text` into the focused name field and ends it with `key`, or with the focus leaving.
    void type(const QString &text, std::optional<Qt::Key> key)
    {
        QQuickItem *field = child(u"nameField"_s);
        field->forceActiveFocus();
        // Focus becomes active only once the window itself is, which can take a few turns of the
        // event loop. A failure here leaves this helper but not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000));
        field->setProperty("text", text);
        if (key)
            QTest::keyClick(&window, *key);
        else
            view->forceActiveFocus();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the view goes first, then the model before the
    // library it came from, and the appearance outlives the engine that was given a pointer to it.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    librarytest::LibraryRig lib;
    std::unique_ptr<vavi::VaviLibraryViewModel> model = lib.viewModel();
    vavi::Pinboard board;
    vavi::Pinboard other;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(PinboardEditorTest, TheRowsTheChoicesAndTheHeaderOnlyWhenCompact)
{
    // The same checks run in both layouts, so the header is the one expected difference.
    for (const bool compact : {true, false}) {
        ASSERT_TRUE(show(compact));
        EXPECT_EQ(child(u"header"_s)->isVisible(), compact);
        EXPECT_EQ(fieldText(), u"Work"_s);
        EXPECT_EQ(child(u"nameField"_s)->width(), 220);
        const QList<QQuickItem *> swatches = all(u"swatch"_s);
        ASSERT_EQ(swatches.size(), 9);
        EXPECT_EQ(swatches.at(8)->property("toolTip").toString(), u"Graphite"_s);
        const QList<QQuickItem *> tiles = all(u"symbolTile"_s);
        ASSERT_EQ(tiles.size(), 16);
        // Index 8 opens the second row. The step of 36 is a tile's 30 and the gap of 6.
        EXPECT_EQ(tiles.at(8)->y(), tiles.at(0)->y() + 36) << "eight to a row, 6 between rows";
        EXPECT_EQ(tiles.at(1)->x(), tiles.at(0)->x() + 38);
        EXPECT_EQ(child(u"deleteButton"_s)->property("title").toString(), u"Delete \u201CWork\u201D\u2026"_s);
    }
}

// A long name is shortened inside its quotes in the delete button, which stays inside its card
// and leaves the explanation its line; the whole name ran the button out of the card.
TEST_F(PinboardEditorTest, ALongNameIsElidedInTheDeleteButton)
{
    // Four repeats of 49 characters less the last space make 195, far more than the card is wide.
    const QString name = u"Work stuff with a really long pinboard name here "_s.repeated(4).trimmed();
    lib.engine().boards().rename(board.id, name);
    ASSERT_TRUE(show(false));
    // Layouts place their items when polished, so this has to come before any position is read.
    testenv::ViewSnippets::polish(view.get());
    QQuickItem *button = child(u"deleteButton"_s);
    QQuickItem *row = child(u"deleteRow"_s);
    ASSERT_TRUE(button && row);
    // The button sits inside nested items, so its box is moved into the view's coordinates before
    // it is compared with the view's edges.
    const QRectF box = button->mapRectToItem(view.get(), QRectF(0, 0, button->width(), button->height()));
    EXPECT_LE(box.right(), view->width());
    EXPECT_GE(box.left(), 0);
    const QString title = button->property("title").toString();
    // Both quotes and the closing ellipsis must survive, which shows that the name was shortened
    // and not the finished title.
    EXPECT_TRUE(title.startsWith(u"Delete \u201C"_s) && title.endsWith(u"\u201D\u2026"_s)) << title.toStdString();
    EXPECT_LT(title.size(), name.size());
    EXPECT_EQ(panelview::PanelViewRig::all(row, u"detail"_s).value(0)->property("lineCount").toInt(), 1);
    // A short name is shown whole.
    lib.engine().boards().rename(board.id, u"Ideas"_s);
    // The view is not loaded again: its title has to follow the rename by itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(button->property("title").toString(), u"Delete \u201CIdeas\u201D\u2026"_s);
}

TEST_F(PinboardEditorTest, ColourAndSymbolChangeAtOnce)
{
    ASSERT_TRUE(show(true));
    const QList<QQuickItem *> swatches = all(u"swatch"_s);
    // The second round clicks a swatch that is already chosen, which must not switch it off.
    for (int round = 0; round < 2; ++round) {
        click(swatches.at(4));
        EXPECT_EQ(stored().color, u"teal"_s) << "the same colour again keeps it";
        EXPECT_TRUE(swatches.at(4)->property("chosen").toBool());
        EXPECT_FALSE(swatches.at(5)->property("chosen").toBool());
    }
    click(all(u"symbolTile"_s).at(2));
    EXPECT_EQ(stored().symbol, u"circle.lefthalf.filled"_s);
    EXPECT_TRUE(all(u"symbolTile"_s).at(2)->property("chosen").toBool());
}

// Walks the name field through its ways of changing: Return, loss of focus, a rename from outside
// with and without the focus, and a change of board. The steps build on each other, each starting
// from the name the last one left.
TEST_F(PinboardEditorTest, TheNameCommitsTrimmedAndFollowsRenamesWhileNotTyped)
{
    ASSERT_TRUE(show(true));
    type(u""_s, Qt::Key_Return);
    EXPECT_EQ(stored().name, u"Work"_s);
    EXPECT_EQ(fieldText(), u""_s) << "a blank name keeps the board's, the field stays as typed";

    // No key ends this one: moving the focus away has to commit the name, and the field then shows
    // the trimmed form too.
    type(u"  Office  "_s, std::nullopt);
    EXPECT_EQ(stored().name, u"Office"_s);
    EXPECT_EQ(fieldText(), u"Office"_s);

    model->pinboards().renamePinboard(board.id, u"Elsewhere"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(fieldText(), u"Elsewhere"_s);

    child(u"nameField"_s)->forceActiveFocus();
    // Set while the field has the focus and not committed, so the rename that follows meets text
    // in progress.
    child(u"nameField"_s)->setProperty("text", u"Typing"_s);
    model->pinboards().renamePinboard(board.id, u"Sidebar"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(fieldText(), u"Typing"_s) << "what is being typed is left alone";
    EXPECT_EQ(child(u"deleteButton"_s)->property("title").toString(), u"Delete \u201CSidebar\u201D\u2026"_s);

    // Unlike a rename, a change of board replaces the unfinished text, and does so at once,
    // without a turn of the event loop.
    view->setProperty("boardID", idOf(other));
    EXPECT_EQ(fieldText(), u"Home"_s);
}

TEST_F(PinboardEditorTest, DeletingAsksByTheStoredNameAndDeletesTheBoardItNamed)
{
    const vavi::VaviItem copy = lib.text(u"kept"_s, librarytest::at(13, 9));
    lib.engine().boards().addTo(copy, board.id);
    // Shows the board in the library, so that the test can see the section fall back when the
    // board goes.
    model->setSection(vavi::VaviLibrarySection::pinboard(board.id));
    ASSERT_TRUE(show(true));
    child(u"nameField"_s)->forceActiveFocus();
    // Left uncommitted so that the question can be seen to use the stored name, Work, and not the
    // field's text.
    child(u"nameField"_s)->setProperty("text", u"Unsaved"_s);
    click(child(u"deleteButton"_s));
    // One dialog object serves both questions in this test, so the pointer stays in use after the
    // first is answered.
    auto *confirmation = view->property("confirmation").value<QObject *>();
    ASSERT_TRUE(confirmation);
    EXPECT_TRUE(confirmation->property("visible").toBool());
    EXPECT_EQ(confirmation->property("title").toString(), u"Delete \u201CWork\u201D?"_s);
    EXPECT_EQ(confirmation->property("message").toString(), u"Its copies stay in your history."_s);

    // The page is given another board while the question is open: the named one still goes.
    view->setProperty("boardID", idOf(other));
    click(overlay(u"choice0"_s));
    EXPECT_FALSE(confirmation->property("visible").toBool());
    ASSERT_EQ(lib.engine().pinboards().size(), 1);
    EXPECT_EQ(stored().id, other.id);
    EXPECT_EQ(model->section(), vavi::VaviLibrarySection::all());
    // The model's items are read next and must have caught up with the deletion by then.
    lib.settle();
    EXPECT_TRUE(std::any_of(model->items().cbegin(), model->items().cend(),
                            [&](const vavi::VaviItem &item) { return item.id == copy.id; }));

    click(child(u"deleteButton"_s));
    EXPECT_EQ(confirmation->property("title").toString(), u"Delete \u201CHome\u201D?"_s);
    // Removes the board behind the open question, then gives the page a third one. Confirming must
    // act on the board that was named, not on the one now shown.
    lib.engine().boards().remove(other.id);
    const vavi::Pinboard third = lib.engine().boards().add(u"Third"_s, u"red"_s, u"link"_s);
    view->setProperty("boardID", idOf(third));
    click(overlay(u"choice0"_s));
    ASSERT_EQ(lib.engine().pinboards().size(), 1) << "the board asked about is gone: nothing is deleted";
    EXPECT_EQ(stored().id, third.id);
}

} // namespace
