#include "app/common/drag/CopyDrag.h"
#include "app/panel/list/PanelListModel.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/panel/window/PanelQmlModule.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "kit/house/HouseAppearance.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"
#include "tests/support/PasteTarget.h"
#include "tests/support/PointerDrag.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QTest>

#include <map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelListModel;

namespace {

using pointerdrag::bytesOf;
using pointerdrag::Delivery;

// The panel's result list in a real window on the X display, its rows dragged with the real
// pointer (xdotool) onto another application's window.
class PanelDragX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // Qt's X11 drag and the software-rendered window keep their pictures and paint engines
    // until the process ends; they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        panel.copied(u"https://example.com/dragged?q=1&r=%C3%A9"_s, 120);
        panel.copied(u"Dragged text row, ünïcödé ✓"_s, 60);
        // Three files copied at once, and a picture.
        const QString folder = testenv::freshFolder(u"drag"_s);
        vavi::PasteboardSnapshot files;
        files.types = {u"public.file-url"_s};
        for (const QString &name : {u"first file ✓.txt"_s, u"second.txt"_s, u"third.txt"_s}) {
            ASSERT_TRUE(testenv::writeFile(folder + u'/' + name, name.toUtf8()));
            files.fileURLs.append(QUrl::fromLocalFile(folder + u'/' + name));
        }
        panel.rig.rig.copyAndTick(files);
        vavi::PasteboardSnapshot picture;
        picture.types = {u"public.png"_s};
        picture.image = vavi::PasteboardSnapshot::Image{u"public.png"_s, png};
        panel.rig.rig.copyAndTick(picture);
        ASSERT_TRUE(panel.rig.rig.settle());
        PanelRig::settle();
        model = &panel.make();
        list = std::make_unique<PanelListModel>(*model, panel.engine());
        app::PanelQmlModule::install(engine, &appearance);
        pictureRig.pictures.install(engine);
        window.resize(400, 300);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellmar.Panel\nPanelList { anchors.fill: parent }",
                          QUrl(u"qrc:/PanelDragX11.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"listModel"_s, QVariant::fromValue(list.get())},
             {u"pictures"_s, QVariant::fromValue(&pictureRig.pictures)}})));
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(400, 300));
        window.setPosition(40, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(target.start());
        QTest::qWait(200);
    }

    void TearDown() override
    {
        target.stop();
        root.reset();
    }

    // The window point at the middle of model row `row`'s pointer area.
    std::optional<QPoint> centreOf(int row) const
    {
        auto *view = root->findChild<QQuickItem *>(u"list"_s);
        auto *content = view->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *delegate : content->childItems()) {
            if (!delegate->isVisible() || delegate->property("index").toInt() != row)
                continue;
            for (QQuickItem *child : delegate->childItems()) {
                if (child->objectName() == u"pointer"_s && child->isVisible())
                    return child->mapToScene(QPointF(child->width() / 2, child->height() / 2)).toPoint();
            }
        }
        return std::nullopt;
    }

    // Where a drag lets go: on the other application, or back on the panel's own list.
    enum class Onto { dropTarget, panel };

    // Presses on row `row`, moves past the drag distance, carries the pointer onto the drop
    // target (or down the panel's own list) and lets go; the moves run in another process
    // while the drag turns this one's event loop. Gives what arrived at the drop target.
    std::optional<Delivery> dragRow(int row, Onto onto = Onto::dropTarget)
    {
        const std::optional<QPoint> from = centreOf(row);
        if (!from)
            return std::nullopt;
        const QString panelWindow = QString::number(window.winId());
        const QString targetWindow = QString::number(target.window());
        QList<pointerdrag::Stop> path;
        if (onto == Onto::dropTarget)
            path = {{targetWindow, {100, 100}}, {targetWindow, {120, 110}}, {targetWindow, {130, 120}}};
        else
            path = {{panelWindow, *from + QPoint(20, 60)}, {panelWindow, *from + QPoint(10, 100)}};
        const qsizetype before = pointerdrag::dropsAt(target, std::chrono::milliseconds(0));
        // A drop on the panel brings nothing anywhere: the pointer's steps are waited for.
        const auto limit = std::chrono::milliseconds(onto == Onto::dropTarget ? 15000 : 3000);
        if (!pointerdrag::run(pointerdrag::steps({panelWindow, *from}, path),
                              [&] { return pointerdrag::dropsAt(target, std::chrono::milliseconds(50)) > before; }, limit))
            return std::nullopt;
        return pointerdrag::deliveryIn(target.output(std::chrono::milliseconds(0)));
    }

    // The first row holding a copy of `kind`.
    std::optional<int> rowOf(vavi::VaviKind kind) const
    {
        for (int row = 0; row < list->rowCount(); ++row) {
            if (const std::optional<vavi::VaviItem> item = list->itemAt(row); item && item->kind == kind)
                return row;
        }
        return std::nullopt;
    }

    // Row `row`'s copy, offered as the panel's drag offers it.
    Delivery expectedFor(int row) const
    {
        const std::unique_ptr<QMimeData> data = app::CopyDrag::mimeData(*list->itemAt(row), std::nullopt);
        Delivery expected;
        for (const QString &format : data->formats())
            expected[format] = data->data(format);
        return expected;
    }

    // A picture with some detail, so that a cut or re-encoded one shows.
    const QByteArray png = imagefixture::encoded(imagefixture::noisyPicture(64, 48), "PNG");
    PanelRig panel;
    VaviPanelModel *model = nullptr;
    std::unique_ptr<PanelListModel> list;
    kit::HouseAppearance appearance{nullptr};
    PicturesRig pictureRig;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    PasteTarget target{{}, {}, u"x11_drop_target"_s};
};

TEST_F(PanelDragX11, TextAndLinkRowsArriveWholeUnderTheirTypes)
{
    const std::optional<int> textRow = rowOf(vavi::VaviKind::text);
    const std::optional<int> linkRow = rowOf(vavi::VaviKind::link);
    ASSERT_TRUE(textRow && linkRow);

    const std::optional<Delivery> text = dragRow(*textRow);
    ASSERT_TRUE(text) << "no drop arrived";
    EXPECT_EQ(bytesOf(*text, u"text/plain"_s), u"Dragged text row, ünïcödé ✓"_s.toUtf8());
    for (const auto &[format, bytes] : expectedFor(*textRow))
        EXPECT_EQ(bytesOf(*text, format), bytes) << format.toStdString();
    EXPECT_FALSE(text->count(u"text/uri-list"_s));

    const std::optional<Delivery> link = dragRow(*linkRow);
    ASSERT_TRUE(link) << "no drop arrived";
    const QString url = u"https://example.com/dragged?q=1&r=%C3%A9"_s;
    EXPECT_EQ(bytesOf(*link, u"text/plain"_s), url.toUtf8());
    EXPECT_EQ(bytesOf(*link, u"text/uri-list"_s), url.toUtf8() + "\r\n");
    // A Qt receiver reads the text/x-moz-url offer as text/uri-list, so it is not listed here;
    // every other type arrives as the drag offers it.
    for (const auto &[format, bytes] : expectedFor(*linkRow)) {
        if (format != u"text/x-moz-url"_s) {
            EXPECT_EQ(bytesOf(*link, format), bytes) << format.toStdString();
        }
    }
}

// The list takes no drops: a row let go on the panel itself changes nothing there and brings
// nothing elsewhere, and the next drag still goes out.
TEST_F(PanelDragX11, ADropOnThePanelItselfIsIgnored)
{
    const std::optional<int> textRow = rowOf(vavi::VaviKind::text);
    ASSERT_TRUE(textRow);
    const QStringList history = panel.rig.historyTexts();
    const std::optional<QUuid> selected = model->search().selectedID();

    EXPECT_FALSE(dragRow(*textRow, Onto::panel));
    EXPECT_EQ(panel.rig.historyTexts(), history);
    EXPECT_EQ(model->search().selectedID(), selected);
    EXPECT_TRUE(model->pasteStack().stack().ids.isEmpty());

    const std::optional<Delivery> text = dragRow(*textRow);
    ASSERT_TRUE(text) << "no drop arrived";
    EXPECT_EQ(bytesOf(*text, u"text/plain"_s), u"Dragged text row, ünïcödé ✓"_s.toUtf8());
}

// What each kind of copy must bring to the other application: every type with its bytes, and
// no other type that a receiver could take instead.
struct ArrivalCase {
    const char *name;
    vavi::VaviKind kind;
    Delivery (*expected)(const vavi::VaviItem &item, const QByteArray &png);
};

void PrintTo(const ArrivalCase &c, std::ostream *out)
{
    *out << c.name;
}

class PanelDragArrivalX11 : public PanelDragX11, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(PanelDragArrivalX11, TheCopyArrivesWhole)
{
    const std::optional<int> row = rowOf(GetParam().kind);
    ASSERT_TRUE(row);
    const Delivery expected = GetParam().expected(*list->itemAt(*row), png);

    const std::optional<Delivery> arrived = dragRow(*row);
    ASSERT_TRUE(arrived) << "no drop arrived";
    for (const auto &[format, bytes] : expected)
        EXPECT_EQ(bytesOf(*arrived, format), bytes) << format.toStdString();
    for (const QString &other : {u"text/plain"_s, u"text/uri-list"_s, u"image/png"_s}) {
        if (!expected.count(other)) {
            EXPECT_FALSE(arrived->count(other)) << other.toStdString() << " " << bytesOf(*arrived, other).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelDragArrivalX11,
    testing::Values(
        // Only the first of the three files goes, as a file URL that names it; Qt's X11 drag
        // offers a URL list as text too, and that text is the same one URL.
        ArrivalCase{"firstOfThreeFiles", vavi::VaviKind::file,
                    [](const vavi::VaviItem &item, const QByteArray &) {
                        const QUrl first = item.fileURLs().value(0);
                        EXPECT_TRUE(first.fileName().startsWith(u"first file"_s)) << first.toString().toStdString();
                        EXPECT_EQ(testenv::readFile(first.toLocalFile()), u"first file ✓.txt"_s.toUtf8());
                        return Delivery{{u"text/uri-list"_s, first.toEncoded() + "\r\n"},
                                        {u"text/plain"_s, first.toString().toUtf8()}};
                    }},
        // The stored picture itself, byte for byte, under its own type and with no text.
        ArrivalCase{"png", vavi::VaviKind::image,
                    [](const vavi::VaviItem &, const QByteArray &png) {
                        return Delivery{{u"image/png"_s, png}};
                    }}), testenv::caseName);

} // namespace
