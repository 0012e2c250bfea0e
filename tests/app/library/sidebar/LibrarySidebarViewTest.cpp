/*
 * Drives the library sidebar's QML in a real window and checks what it draws and what keys and
 * clicks change. SetUp installs the QML module and a light appearance; `show` then builds the two
 * models over the library rig and creates the view from them, so whatever the first drawing should
 * hold goes in before it. After that, input goes to the window, and results are read from the
 * found items, the models, the engine or the UI state. The row test skips `show` and loads a
 * single SidebarRow without a window.
 */
#include "app/library/LibraryQmlModule.h"
#include "app/library/sidebar/LibrarySidebarModel.h"
#include "app/library/sidebar/SidebarStatusModel.h"
#include "app/library/state/LibraryUIState.h"

#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/core/models/LibraryRig.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using app::LibrarySidebarModel;
using namespace Qt::StringLiterals;

namespace {

QList<QQuickItem *> items(QQuickItem *root, const QString &name)
{
    return panelview::PanelViewRig::all(root, name);
}

// The sidebar in a real window over a real view model, drawn in software.
class LibrarySidebarViewTest : public ::testing::Test {
protected:
    // Qt takes the graphics API before the first window sets up its scene graph, so it is chosen
    // once for the suite, ahead of the `window` each fixture holds.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::LibraryQmlModule::install(engine, &appearance);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(260, 700);
    }
    // The view goes first, while the window, the QML engine and the models its properties point at
    // still live.
    void TearDown() override { view.reset(); }

    // Gives null when the QML does not load or its root is not an item, so callers assert on the
    // result before they look anything up.
    QQuickItem *show()
    {
        model = lib.viewModel();
        sidebar = std::make_unique<LibrarySidebarModel>(*model, ui);
        status = std::make_unique<app::SidebarStatusModel>(app::SidebarStatusModel::Services{
            .engine = lib.engine(), .scheduler = lib.schedule, .now = [this] { return lib.rig.clock->now(); },
            .calendar = vavi::Calendar{}, .openSettings = {}});
        QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Library/LibrarySidebar.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // Given at creation, the models are in place before the component completes; set
        // afterwards, bindings would first run without them.
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"sidebarModel"_s, QVariant::fromValue<QObject *>(sidebar.get())},
             {u"statusModel"_s, QVariant::fromValue<QObject *>(status.get())},
             {u"pictures"_s, QVariant::fromValue<QObject *>(pictures)}})));
        if (!view)
            return nullptr;
        // This makes the window draw the view and send it input, but ownership stays with `view`:
        // a parent item is not an owner.
        view->setParentItem(window.contentItem());
        view->setSize(window.size());
        window.show();
        QCoreApplication::processEvents();
        return view.get();
    }
    // Null when nothing has that name, since value(0) of an empty list is a default value.
    QQuickItem *child(const QString &name) const { return items(view.get(), name).value(0); }
    // Scene coordinates are the window's own, which is what QTest::mouseClick expects.
    QPoint centre(QQuickItem *item) const { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    librarytest::LibraryRig lib;
    app::LibraryUIState ui;
    // Declared after the rig, `ui` and the QML engine, so that these are destroyed before what
    // they refer to; `sidebar` in turn refers to `model` and follows it.
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<LibrarySidebarModel> sidebar;
    std::unique_ptr<app::SidebarStatusModel> status;
    std::unique_ptr<QQuickItem> view;
    // Set before `show` for a sidebar that draws the applications' icons.
    app::ViewPictures *pictures = nullptr;
};

TEST_F(LibrarySidebarViewTest, RowFillsFollowTargetedThenSelectedThenHovered)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Pellmar.Library\nSidebarRow { width: 200; title: \"Row\" }",
                      QUrl(u"qrc:/row.qml"_s));
    std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(row) << component.errorString().toStdString();
    QQuickItem *fill = items(row.get(), u"fill"_s).value(0);
    ASSERT_TRUE(fill);
    // Sets all three flags on each call, so no state is left over from the call before, and reads
    // the colour at once: property bindings update as the property is written.
    const auto fillOf = [&](bool targeted, bool selected, bool muted) {
        row->setProperty("targeted", targeted);
        row->setProperty("selected", selected);
        row->setProperty("muted", muted);
        return fill->property("color").value<QColor>();
    };
    // Both flags set must give the colour of targeted alone and not that of selected alone, which
    // shows that targeted wins.
    const QColor tint = fillOf(true, true, false);
    const QColor selectedFill = fillOf(false, true, false);
    EXPECT_NE(tint, selectedFill);
    EXPECT_EQ(fillOf(true, false, false), tint);
    EXPECT_EQ(fillOf(false, false, false).alpha(), 0);
    // Called for its effect only: it leaves the row selected and muted for the title's weight
    // below.
    fillOf(false, true, true);
    QQuickItem *title = items(row.get(), u"title"_s).value(0);
    EXPECT_EQ(title->property("font").value<QFont>().weight(), QFont::Medium);
    // With a count and a hint both given, the single trailing text is the count.
    row->setProperty("count", u"1.234.567"_s);
    row->setProperty("hint", u"Ctrl+,"_s);
    EXPECT_EQ(items(row.get(), u"trailing"_s).value(0)->property("text").toString(), u"1.234.567"_s);
}

// An application's row draws its icon, or without one (or without the desktop's icons at all)
// the symbol of an application: never an empty outline of an icon's shape.
TEST_F(LibrarySidebarViewTest, ApplicationRowsDrawTheApplicationsIcons)
{
    // One copy from one application, added before `show`, is why exactly one icon is expected
    // below.
    lib.text(u"from the editor"_s, librarytest::at(13, 9, 0), vavi::VaviKind::text, u"org.gnome.TextEditor"_s, u"Text Editor"_s);
    PicturesRig rig;
    rig.pictures.install(engine);
    for (const bool withPictures : {true, false}) {
        SCOPED_TRACE(withPictures ? "with the desktop's icons" : "without them");
        pictures = withPictures ? &rig.pictures : nullptr;
        ASSERT_TRUE(show());
        const QList<QQuickItem *> icons = items(view.get(), u"appIcon"_s);
        ASSERT_EQ(icons.size(), 1);
        EXPECT_EQ(icons.constFirst()->property("bundleID").toString(), u"org.gnome.TextEditor"_s);
        EXPECT_EQ(icons.constFirst()->property("fallback").toString(), u"square.grid.2x2"_s);
        // Both rounds check the icon's id and the fallback's name; only the round without pictures
        // checks that the symbol is visible.
        if (!withPictures) {
            QQuickItem *symbol = items(icons.constFirst(), u"fallback"_s).value(0);
            ASSERT_TRUE(symbol);
            EXPECT_TRUE(symbol->isVisible());
        }
        // `show` replaces the models before it replaces the view, so the old view has to go before
        // the next round or it would outlive the models it reads.
        view.reset();
    }
}

TEST_F(LibrarySidebarViewTest, ReturnRenamesOnceAndEscapeSaves)
{
    ASSERT_TRUE(show());
    const vavi::Pinboard board = model->pinboards().newPinboard(u"Old"_s);
    for (const auto &[key, typed, expected] :
         {std::tuple{Qt::Key_Return, u"  Work  "_s, u"Work"_s}, std::tuple{Qt::Key_Escape, u"Home"_s, u"Home"_s}}) {
        // The second round renames the same board again, so Escape has to turn "Work" into "Home".
        sidebar->rename(board.id.toString(QUuid::WithoutBraces));
        QQuickItem *field = nullptr;
        // Focus arrives through the event loop, and a key sent before it would miss the field. The
        // field is looked up anew on each try because it may not exist yet.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = child(u"nameField"_s);
            return field && field->isVisible() && field->hasActiveFocus();
        }, 5000));
        // Replaces the whole text, spaces included, so that the name stored shows the trimming: "
        // Work  " becomes "Work".
        field->setProperty("text", typed);
        QTest::keyClick(&window, key);
        EXPECT_EQ(lib.engine().pinboards().constFirst().name, expected);
        EXPECT_EQ(ui.renamingBoard(), std::nullopt);
        // Lets the view take in the ended rename before the next round starts one.
        QCoreApplication::processEvents();
    }
}

TEST_F(LibrarySidebarViewTest, ANewPinboardIsNamedByWhatIsTypedAtOnce)
{
    ASSERT_TRUE(show());
    QQuickItem *newBoard = child(u"row:newBoard"_s);
    ASSERT_TRUE(newBoard);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(newBoard));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *field = child(u"nameField"_s);
        return field && field->isVisible() && field->hasActiveFocus();
    }, 5000));
    // Typed key by key, unlike the rename above: a result of exactly "Ideas" means that nothing of
    // the name the field opened with is left.
    for (const char key : {'I', 'd', 'e', 'a', 's'})
        QTest::keyClick(&window, key);
    QTest::keyClick(&window, Qt::Key_Return);
    // Asserted, as constFirst on an empty list is undefined.
    ASSERT_EQ(lib.engine().pinboards().size(), 1);
    EXPECT_EQ(lib.engine().pinboards().constFirst().name, u"Ideas"_s);
}

TEST_F(LibrarySidebarViewTest, TheStatusOffersTheControlThatFits)
{
    ASSERT_TRUE(show());
    EXPECT_TRUE(child(u"pause"_s));
    EXPECT_TRUE(status->shown());
    status->pauseForAnHour();
    // The view swaps its control through the event loop, so `resume` is looked up only after a
    // pass.
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"resume"_s));
    EXPECT_EQ(child(u"statusText"_s)->property("text").toString(), u"Paused \u00B7 60 min"_s);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(child(u"resume"_s)));
    // Read from the model, which the click has already changed, so no further pass is needed.
    EXPECT_EQ(status->control(), u"pause"_s);
}

} // namespace
