#include "app/panel/window/KeyPanel.h"

#include "core/models/panel/PanelSearchSession.h"
#include "tests/app/panel/PanelEventsRig.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/core/capture/ImageFixtures.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <array>
#include <map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The kinds of copy that arrive in turn, so that each move of the selection changes the
// preview's header, body, statistics, file rows and action buttons.
enum class Arriving { text, link, picture, files, colour };
constexpr int kindsArriving = 5;

// The `index`th copy of the churn, different from every other: files copies list one to three
// files written under `folder`, pictures differ in size.
vavi::PasteboardSnapshot churnCopy(int index, const QString &folder)
{
    const QString number = QString::number(index);
    vavi::PasteboardSnapshot copy;
    switch (static_cast<Arriving>(index % kindsArriving)) {
    case Arriving::text:
        return enginetest::textCopy(u"A few plain words to read, and a second line\nnumber "_s + number);
    case Arriving::link:
        return enginetest::textCopy(u"https://example.com/page?utm_source=mail&id="_s + number);
    case Arriving::colour:
        return enginetest::textCopy(u"#%1"_s.arg(0xff8800 + index, 6, 16, QChar(u'0')));
    case Arriving::picture:
        copy.types = {u"public.png"_s};
        copy.image = vavi::PasteboardSnapshot::Image{
            u"public.png"_s, imagefixture::encoded(imagefixture::noisyPicture(40 + index, 30 + index % 7), "PNG")};
        return copy;
    case Arriving::files:
        copy.types = {u"public.file-url"_s};
        for (int file = 0; file <= index % 3; ++file) {
            const QString path = u"%1/copy %2 file %3.txt"_s.arg(folder, number).arg(file);
            if (testenv::writeFile(path, path.toUtf8()))
                copy.fileURLs.append(QUrl::fromLocalFile(path));
        }
        return copy;
    }
    return copy;
}

// The window points over the middle of the list's first two copy rows shown; fewer while the
// list shows fewer.
QList<QPoint> rowPoints(QQuickItem &root)
{
    QQuickItem *list = panelview::PanelViewRig::all(&root, u"list"_s).value(0);
    if (!list)
        return {};
    // Delegates belong to the list's content item as visual children only, in no set order.
    std::map<int, QPoint> byRow;
    const auto *content = list->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *delegate : content->childItems()) {
        if (!delegate->isVisible())
            continue;
        for (QQuickItem *area : delegate->childItems()) {
            if (area->objectName() == u"pointer"_s && area->isVisible())
                byRow[delegate->property("index").toInt()] =
                    area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
        }
    }
    QList<QPoint> points;
    for (auto row = byRow.begin(); row != byRow.end() && points.size() < 2; ++row)
        points.append(row->second);
    return points;
}

// The real panel window on the X display, its view drawn without OpenGL: the virtual display's
// software OpenGL driver keeps allocations until exit and is unloaded before the leak checker
// could name it.
class PanelChurnX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window's paint engines and the pictures of its glass stay with Qt
    // until the process ends; they are not ours to free.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

// Copies of every kind arrive while the selection moves up and down, the pointer goes back and
// forth over two rows and every fifth step the panel changes size, a frame drawn after each:
// the preview's rows of buttons, files and counts are rebuilt again and again while their
// layouts arrange them at a new width, which once left a layout holding a destroyed item and
// ended the process.
TEST_F(PanelChurnX11, CopiesArrivingWhileTheSelectionAndThePointerMoveKeepThePanelUp)
{
    paneltest::EventsRig rig(paneltest::View::real, enginetest::WithStore::yes);
    ASSERT_TRUE(rig.rig.engine.open());
    const QString folder = testenv::freshFolder(u"churn"_s);
    int made = 0;
    for (; made < 11; ++made)
        rig.rig.engine.copyAndTick(churnCopy(made, folder));
    ASSERT_TRUE(rig.show());
    app::KeyPanel &panel = *rig.rig.controller->panel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isActive(); }, 5000));
    ASSERT_TRUE(paneltest::settled(panel));
    QQuickItem &root = *rig.rig.controller->rootView();
    const vavi::VaviPanelModel &model = rig.rig.controller->model();
    int frames = 0;
    QObject::connect(&panel, &QQuickWindow::frameSwapped, &panel, [&frames] { ++frames; });

    // Compact has no preview: each change of size makes the preview's rows anew or at a new width.
    constexpr std::array sizes{vavi::VaviPanelSize::regular, vavi::VaviPanelSize::compact,
                               vavi::VaviPanelSize::large, vavi::VaviPanelSize::compact};
    int selectionMoves = 0;
    int hovers = 0;
    for (int step = 0; step < 300; ++step) {
        if (step % 7 == 3)
            rig.rig.engine.copyAndTick(churnCopy(made++, folder));
        if (step % 5 == 0) {
            const vavi::VaviPanelSize size = sizes[(step / 5) % sizes.size()];
            rig.rig.setPanel([size](vavi::VaviPanelSettings &settings) { settings.size = size; });
        }
        const std::optional<QUuid> selected = model.search().selectedID();
        QTest::keyClick(&panel, step % 4 < 2 ? Qt::Key_Down : Qt::Key_Up);
        selectionMoves += model.search().selectedID() != selected ? 1 : 0;
        if (const QList<QPoint> rows = rowPoints(root); rows.size() == 2) {
            QTest::mouseMove(&panel, rows[step % 2]);
            ++hovers;
        }
        // The layouts arrange what the step changed before the next frame is drawn.
        const int drawn = frames;
        panel.update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames > drawn; }, 10000)) << step;
    }

    EXPECT_TRUE(rig.rig.controller->isShown());
    EXPECT_EQ(rig.rig.engine.engine->history().size(), made);
    // Each step moved the selection and the pointer, bar the few a fresh copy shifted.
    EXPECT_GT(selectionMoves, 250);
    EXPECT_EQ(hovers, 300);
}

} // namespace
