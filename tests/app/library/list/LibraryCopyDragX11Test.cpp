/*
 * Drags rows of the library's list with the real pointer and checks what arrives at the other end,
 * once on a drop place in the same window and once in a separate program. SetUp stores two copies,
 * builds a QML scene with the list column beside the drop place, shows it and starts the outside
 * target. Each test then finds a row's centre, plays a pointer path from there and polls until a
 * drop is seen. Drops inside the window gather in the root item's `dropped` property, and those
 * outside are read from the target's output.
 */
#include "app/library/LibraryQmlModule.h"

#include "LibraryListRig.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/support/PasteTarget.h"
#include "tests/support/PointerDrag.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

// The library's list column and a copy drop place side by side in a real window on the X
// display; rows are dragged with the real pointer onto the drop place or onto another program.
class LibraryCopyDragX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // Qt's X11 drag and the software-rendered window keep their pictures and paint engines
    // until the process ends; they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    // The graphics API has to be chosen before the first window sets up its scene graph. The
    // window is a fixture member, so the choice is made once, ahead of every fixture.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        rig.lib.text(u"alpha"_s, at(13, 9, 0));
        rig.lib.text(u"beta"_s, at(13, 9, 5));
        // Installed before the component below is compiled, because its source imports
        // Pellmar.Library.
        app::LibraryQmlModule::install(engine, &appearance);
        pictures.pictures.install(engine);
        rig.pictures = &pictures.pictures;
        rig.make();
        QQmlComponent component(&engine);
        // The list takes x from 0 to 420 and the drop place x from 440 to 640 and y from 0 to 200,
        // so a pointer path has to end inside that second box. Each drop assigns a new array
        // through concat, so `dropped` keeps all the ids in the order they came.
        component.setData("import QtQuick\nimport Pellmar.Library\n"
                          "Item {\n"
                          "  id: root\n"
                          "  required property var listModel\n"
                          "  required property var viewModel\n"
                          "  property var dropped: []\n"
                          "  LibraryListColumn { width: 420; height: 400; listModel: root.listModel; model: root.viewModel }\n"
                          "  CopyDropArea { objectName: \"drops\"; x: 440; width: 200; height: 200\n"
                          "    onCopyDropped: (id) => root.dropped = root.dropped.concat([id]) }\n"
                          "}\n",
                          QUrl(u"qrc:/LibraryCopyDragX11.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Both properties are marked required in the source, so they have to be given at creation
        // or the item is not made.
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"listModel"_s, QVariant::fromValue<QObject *>(rig.list.get())},
             {u"viewModel"_s, QVariant::fromValue<QObject *>(rig.model.get())}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // This sets the visual parent only; the unique_ptr still owns the item and has to delete
        // it.
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(660, 420));
        window.resize(660, 420);
        window.setPosition(40, 40);
        window.show();
        // The window has to be on the screen before the pointer can press on a row in it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(target.start());
        QTest::qWait(200);
    }

    // The target program is stopped and the scene deleted while the window, the engine and the
    // models the scene is bound to still exist.
    void TearDown() override
    {
        target.stop();
        root.reset();
    }

    // The middle of the drawn row whose title reads `title`, in window coordinates.
    std::optional<QPoint> rowCentre(const QString &title) const
    {
        // Hidden rows are skipped, since a list can keep unused delegates that still carry a
        // title. If no visible row has the title the result is empty, and the tests stop there.
        for (QQuickItem *row : panelview::PanelViewRig::all(root.get(), u"row"_s)) {
            if (row->isVisible() && row->property("title").toString() == title)
                return row->mapToScene({row->width() / 2, row->height() / 2}).toPoint();
        }
        return std::nullopt;
    }

    QStringList dropped() const { return root->property("dropped").toStringList(); }

    // Members are destroyed from the last to the first, so the scene, the window and the engine go
    // before the pictures, the appearance and the rig they draw from.
    LibraryListRig rig;
    kit::HouseAppearance appearance{nullptr};
    PicturesRig pictures;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    PasteTarget target{{}, {}, u"x11_drop_target"_s};
};

TEST_F(LibraryCopyDragX11, ARowDroppedOnTheDropPlaceArrivesAsTheCopyItself)
{
    const std::optional<QPoint> from = rowCentre(u"beta"_s);
    ASSERT_TRUE(from);
    const QString self = QString::number(window.winId());
    // All three stops lie in the drop place: 500, 520 and 530 are between 440 and 640, and 60, 80
    // and 90 are between 0 and 200. The pointer therefore moves within it before the release.
    const QList<pointerdrag::Stop> path{{self, {500, 60}}, {self, {520, 80}}, {self, {530, 90}}};
    // The drop is handled by this same process, so each poll runs the event loop for 50 ms before
    // it looks; without that the QML handler would not get its turn.
    const bool arrived = pointerdrag::run(pointerdrag::steps({self, *from}, path), [this] {
        QTest::qWait(50);
        return !dropped().isEmpty();
    }, std::chrono::milliseconds(15000));
    ASSERT_TRUE(arrived) << "no drop arrived";
    const QUuid beta = rig.list->itemAt(rig.rowOfText(u"beta"_s))->id;
    // The list must hold this one id and no other, so a drop delivered twice fails too. The id is
    // expected in upper case and without braces.
    EXPECT_EQ(dropped(), QStringList{beta.toString(QUuid::WithoutBraces).toUpper()});
}

TEST_F(LibraryCopyDragX11, AnotherProgramGetsTheTextAndNeverTheId)
{
    const std::optional<QPoint> from = rowCentre(u"alpha"_s);
    ASSERT_TRUE(from);
    const QString there = QString::number(target.window());
    // Drops are counted before the drag, so that only one made by this drag ends the wait.
    const qsizetype before = pointerdrag::dropsAt(target, std::chrono::milliseconds(0));
    const bool arrived = pointerdrag::run(
        pointerdrag::steps({QString::number(window.winId()), *from}, {{there, {100, 100}}, {there, {120, 110}}}),
        [&] { return pointerdrag::dropsAt(target, std::chrono::milliseconds(50)) > before; },
        std::chrono::milliseconds(15000));
    ASSERT_TRUE(arrived) << "no drop arrived";
    const std::optional<pointerdrag::Delivery> delivery = pointerdrag::deliveryIn(target.output(std::chrono::milliseconds(0)));
    ASSERT_TRUE(delivery);
    EXPECT_EQ(pointerdrag::bytesOf(*delivery, u"text/plain"_s), QByteArray("alpha"));
    // The id and the delivered bytes are both put in upper case before they are compared, so the
    // id is found whichever case it was written in.
    const QByteArray id = rig.list->itemAt(rig.rowOfText(u"alpha"_s))->id.toByteArray(QUuid::WithoutBraces);
    // Every delivered format is checked, not just the plain text, since the id could travel beside
    // the text under another name.
    for (const auto &[format, bytes] : *delivery) {
        EXPECT_FALSE(format.contains(u"vavi"_s)) << format.toStdString();
        EXPECT_FALSE(bytes.toUpper().contains(id.toUpper())) << format.toStdString();
    }
    // The drag left the window, so the drop place beside the list must have taken nothing.
    EXPECT_TRUE(dropped().isEmpty());
}

} // namespace
