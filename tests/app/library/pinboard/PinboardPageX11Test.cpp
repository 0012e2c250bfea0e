/*
 * Drags cards with the real pointer, within a pinboard page and from it to the sidebar, and checks
 * the boards in the engine afterwards. SetUp opens the store, fills the boards, builds the models
 * over the engine and then loads a small QML scene that shows sidebar and page together. A test
 * finds the middle of a drawn card and of its target, hands both to the pointer driver, and polls
 * the engine until the expected result is there or time runs out. The reorder test also opens a
 * second engine on the same keys and folder to see what was saved.
 */
#include "app/library/cards/CardDragWatch.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/sidebar/LibrarySidebarModel.h"
#include "app/library/sidebar/SidebarStatusModel.h"
#include "app/library/state/LibraryActions.h"
#include "app/library/state/LibraryUIState.h"
#include "app/settings/SettingsQmlModule.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/PointerDrag.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <ranges>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The sidebar and a pinboard page side by side in a real window on the X display, over an
// engine with a sealed store: the board "Work" holds "1" to "4" in that order, and "Home" is
// empty. Cards are dragged with the real pointer.
class PinboardPageX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // Qt's X11 drag and the software-rendered window keep their pictures and paint engines
    // until the process ends; they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    // Qt wants the graphics API chosen before the first window is constructed. The window is a
    // member of the fixture, so SetUp would be too late, while this runs before any fixture
    // exists.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(store.open());
        for (const QString &text : {u"1"_s, u"2"_s, u"3"_s, u"4"_s}) {
            // Moves the clock on before each copy, so no two copies share a time and their order
            // in the history is certain.
            store.clock->advance(1);
            store.copyAndTick(enginetest::textCopy(text));
        }
        work = store.engine->boards().add(u"Work"_s, u"blue"_s, u"star.fill"_s);
        home = store.engine->boards().add(u"Home"_s, u"red"_s, u"house.fill"_s);
        // The history lists the newest copy first. Walking it backwards adds "1" first and "4"
        // last, which gives the board the order 1, 2, 3, 4.
        for (const vavi::VaviItem &item : store.engine->history() | std::views::reverse)
            store.engine->boards().addTo(item, work.id);
        // The locale is fixed, so the texts do not depend on the machine the test runs on.
        model = std::make_unique<vavi::VaviLibraryViewModel>(*store.engine, store.clock, vavi::Calendar{},
                                                             QLocale(QLocale::English, QLocale::UnitedStates));
        model->setSection(vavi::VaviLibrarySection::pinboard(work.id));
        // The services hold the view model by reference, so the list must not outlive it. The
        // order of the members sees to that.
        list = std::make_unique<app::LibraryListModel>(app::LibraryListModel::Services{
            .model = *model,
            .actions = actions,
            .languages = languages,
            .fileSizes = sizes,
            .now = [this] { return store.clock->now(); },
            .browserName = {},
            .canShare = {},
            .pictures = &pictures.pictures,
        });
        sidebar = std::make_unique<app::LibrarySidebarModel>(*model, ui);
        status = std::make_unique<app::SidebarStatusModel>(app::SidebarStatusModel::Services{
            .engine = *store.engine, .scheduler = *store.scheduler, .now = [this] { return store.clock->now(); },
            .calendar = vavi::Calendar{}, .openSettings = {}, .openPrivacySettings = {}});

        // Both are installed in the QML engine before the component is compiled, so that what they
        // provide is there when the scene's imports and pictures are resolved.
        app::SettingsQmlModule::install(engine, &appearance);
        pictures.pictures.install(engine);
        QQmlComponent component(&engine);
        // The page begins where the sidebar's 220 ends, so a window 1200 wide leaves it 980.
        component.setData("import QtQuick\nimport Pellmar.Library\n"
                          "Item {\n"
                          "  id: root\n"
                          "  required property var listModel\n"
                          "  required property var viewModel\n"
                          "  required property var sidebarModel\n"
                          "  required property var statusModel\n"
                          "  required property var ui\n"
                          "  required property var actions\n"
                          "  required property var dragWatch\n"
                          "  LibrarySidebar { width: 220; height: parent.height; sidebarModel: root.sidebarModel\n"
                          "    statusModel: root.statusModel; pictures: root.listModel.pictures }\n"
                          "  PinboardPage { x: 220; width: parent.width - 220; height: parent.height\n"
                          "    listModel: root.listModel; model: root.viewModel; ui: root.ui\n"
                          "    actions: root.actions; dragWatch: root.dragWatch }\n"
                          "}\n",
                          QUrl(u"qrc:/PinboardPageX11.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The scene's properties are marked required, so they have to be given at creation;
        // setting them afterwards would make the creation fail.
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({
            {u"listModel"_s, QVariant::fromValue<QObject *>(list.get())},
            {u"viewModel"_s, QVariant::fromValue<QObject *>(model.get())},
            {u"sidebarModel"_s, QVariant::fromValue<QObject *>(sidebar.get())},
            {u"statusModel"_s, QVariant::fromValue<QObject *>(status.get())},
            {u"ui"_s, QVariant::fromValue<QObject *>(&ui)},
            {u"actions"_s, QVariant::fromValue<QObject *>(&actions)},
            {u"dragWatch"_s, QVariant::fromValue<QObject *>(&watch)},
        })));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // This sets only the visual parent. The item is still owned by the unique pointer and has
        // to be released through it.
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(1200, 640));
        window.resize(1200, 640);
        window.setPosition(20, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Being exposed does not mean that layout has come to rest. The extra time lets the cards
        // reach their places before a test computes pointer positions from them.
        QTest::qWait(200);
    }

    // The items go first, while the window, the QML engine and the models they are bound to are
    // still alive.
    void TearDown() override { root.reset(); }

    // The window's id as text, which the pointer steps carry along with each point.
    QString self() const { return QString::number(window.winId()); }
    // Takes the engine as an argument, so the same board can be read from the running engine and
    // from one opened again on its files.
    QStringList order(const vavi::VaviEngine &holder) const
    {
        QStringList texts;
        for (const vavi::VaviItem &item : holder.boards().itemsIn(work.id))
            texts.append(item.plainText());
        return texts;
    }
    // The middle of the drawn item named `name` whose `property` reads `value`, in the window.
    std::optional<QPoint> centreOf(const QString &name, const char *property, const QString &value) const
    {
        for (QQuickItem *item : panelview::PanelViewRig::all(root.get(), name)) {
            // A card has its text on a child, the title, while other items carry the property
            // themselves. The point returned is the middle of the whole item in either case.
            const QQuickItem *holder = name == u"card"_s ? panelview::PanelViewRig::all(item, u"cardTitle"_s).value(0) : item;
            if (item->isVisible() && holder && holder->property(property).toString() == value)
                return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
        }
        return std::nullopt;
    }

    // Declared ahead of the members that refer to its engine or scheduler. The drag watch takes
    // the scheduler in its initialiser, so the store must already be constructed by then.
    enginetest::Rig store{enginetest::WithStore::yes, enginetest::WithPins::no};
    vavi::Pinboard work;
    vavi::Pinboard home;
    kit::HouseAppearance appearance{nullptr};
    PicturesRig pictures;
    app::LibraryActions actions{app::LibraryActions::Closures{}};
    app::LibraryLanguages languages;
    app::LibraryFileSizes sizes;
    app::LibraryUIState ui;
    app::CardDragWatch watch{*store.scheduler};
    // Pointers, because these models can be built only in SetUp, after the store is open and the
    // boards are filled.
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<app::LibraryListModel> list;
    std::unique_ptr<app::LibrarySidebarModel> sidebar;
    std::unique_ptr<app::SidebarStatusModel> status;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// Card 1 takes the third place, so 1, 2, 3, 4 becomes 2, 3, 1, 4. The second point, slightly off
// the middle of the target, gives the drag one more movement over the same card.
TEST_F(PinboardPageX11, TheFirstCardDraggedOverTheThirdStaysThereAfterQuitting)
{
    ASSERT_EQ(order(*store.engine), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    const std::optional<QPoint> from = centreOf(u"card"_s, "text", u"1"_s);
    const std::optional<QPoint> onto = centreOf(u"card"_s, "text", u"3"_s);
    ASSERT_TRUE(from && onto);
    const QStringList expected{u"2"_s, u"3"_s, u"1"_s, u"4"_s};
    const bool moved = pointerdrag::run(
        pointerdrag::steps({self(), *from}, {{self(), *onto}, {self(), *onto + QPoint(4, 2)}}),
        [&] {
            // Runs the event loop for a moment on each poll, since the window has to handle the
            // drag while the pointer moves.
            QTest::qWait(50);
            // The order already changes when the dragged card enters another, before the button is
            // released. The drag must be over as well, or the test would go on in the middle of
            // it.
            return order(*store.engine) == expected && watch.dragging().isEmpty();
        },
        std::chrono::milliseconds(15000));
    ASSERT_TRUE(moved) << order(*store.engine).join(u',').toStdString();

    // Pending saves are written out first, because the second engine knows nothing but what lies
    // in the folder.
    store.engine->flushSaves();
    enginetest::Rig again(enginetest::WithStore::yes, enginetest::WithPins::no, store.keys, store.folder);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(order(*again.engine), expected) << "the sealed history keeps the board's order";
}

// Work is the board shown, so the drop takes the copy off it instead of adding it to both. The
// copies left behind keep their order as 1, 3, 4.
TEST_F(PinboardPageX11, ACardDroppedOnAnotherBoardInTheSidebarMovesThere)
{
    const std::optional<QPoint> from = centreOf(u"card"_s, "text", u"2"_s);
    const std::optional<QPoint> row = centreOf(u"boardRow"_s, "title", u"Home"_s);
    ASSERT_TRUE(from && row);
    const bool moved = pointerdrag::run(
        pointerdrag::steps({self(), *from}, {{self(), *row}, {self(), *row + QPoint(4, 1)}}),
        [&] {
            QTest::qWait(50);
            return !store.engine->boards().itemsIn(home.id).isEmpty();
        },
        std::chrono::milliseconds(15000));
    ASSERT_TRUE(moved);
    // On an empty list value(0) gives a default item, so a failure here is reported and not a
    // crash.
    EXPECT_EQ(store.engine->boards().itemsIn(home.id).value(0).text, u"2"_s);
    EXPECT_EQ(order(*store.engine), (QStringList{u"1"_s, u"3"_s, u"4"_s}));
}

} // namespace
