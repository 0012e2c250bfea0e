#include "app/library/LibraryQmlModule.h"

#include "DetailRig.h"
#include "app/library/state/LibraryActions.h"
#include "app/library/state/LibraryUIState.h"
#include "app/common/preview/PreviewMaker.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>

using librarytest::at;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// One kind of copy as the detail pane must show it: the copy, and the parts its middle section
// draws with what each of them reads (a part's text must hold the words given; an empty list
// asks only that the part is drawn).
struct KindCase {
    const char *name;
    std::function<vavi::VaviItem::Content(const QString &folder)> content;
    // Parts by name and the words each reads.
    QList<std::pair<QString, QStringList>> parts;
    // A copy hidden until "Show": the parts are checked after it.
    bool hidden = false;
};

void PrintTo(const KindCase &row, std::ostream *out)
{
    *out << row.name;
}

const QString address = u"https://shop.example.com/item/42?colour=red&utm_source=news&utm_medium=mail&fbclid=abc"_s;

QList<KindCase> kindCases()
{
    const auto text = [](VaviKind kind, QString words, QList<vavi::VaviDetail> details = {}, bool sensitive = false) {
        return [=](const QString &) {
            return vavi::VaviItem::Content{.kind = kind, .text = words, .details = details, .isSensitive = sensitive};
        };
    };
    return {
        {"Text", text(VaviKind::text, u"A plain note\nof two lines"_s), {{u"editor"_s, {u"A plain note"_s, u"of two lines"_s}}}},
        {"RichText", text(VaviKind::richText, u"Bold words"_s), {{u"editor"_s, {u"Bold words"_s}}}},
        {"Code", text(VaviKind::code, u"def f(x):\n    return x + 1"_s), {{u"editor"_s, {u"return x + 1"_s}}}},
        {"Email", text(VaviKind::text, u"ada@example.com"_s, {vavi::VaviDetail::email}), {{u"editor"_s, {u"ada@example.com"_s}}}},
        {"OneTimeCode", text(VaviKind::text, u"482913"_s, {vavi::VaviDetail::oneTimeCode}, true),
         {{u"editor"_s, {u"482913"_s}}}, true},
        {"Secret", text(VaviKind::text, u"hunter2-secret"_s, {}, true), {{u"editor"_s, {u"hunter2-secret"_s}}}, true},
        {"Link",
         [](const QString &) {
             return vavi::VaviItem::Content{.kind = VaviKind::link, .text = address, .linkTitle = u"Red shoe"_s};
         },
         // The whole address, its tracking parameters among it, and the offer to strip them.
         {{u"card"_s, {}}, {u"monogram"_s, {}}, {u"host"_s, {u"shop.example.com"_s}},
          {u"address"_s, {address}}, {u"stripButton"_s, {}}}},
        {"Colour",
         [](const QString &) {
             return vavi::VaviItem::Content{.kind = VaviKind::color, .text = u"#3478F6"_s, .colorHex = u"#3478F6"_s};
         },
         {{u"swatch"_s, {}}}},
        {"Image",
         [](const QString &) {
             return vavi::VaviItem::Content{.kind = VaviKind::image,
                                            .image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = 640, .height = 480}};
         },
         {{u"imageCard"_s, {}}}},
        {"File",
         [](const QString &folder) {
             return vavi::VaviItem::Content{.kind = VaviKind::file, .filePaths = QStringList{folder + u"/report.txt"_s}};
         },
         {{u"file_0"_s, {u"report.txt"_s}}}},
        {"Files",
         [](const QString &folder) {
             return vavi::VaviItem::Content{.kind = VaviKind::file,
                                            .filePaths = QStringList{folder + u"/one.txt"_s, folder + u"/two.pdf"_s,
                                                                     folder + u"/Pictures/"_s}};
         },
         {{u"file_0"_s, {u"one.txt"_s}}, {u"file_1"_s, {u"two.pdf"_s}}, {u"file_2"_s, {u"Pictures"_s}}}},
    };
}

// The detail pane, in a real window on the display, shows every kind's own parts in its body:
// drawn with a height, inside the window, reading what the copy holds, in the pane's compact
// and its wide layout.
class LibraryDetailKindsX11 : public ::testing::TestWithParam<KindCase> {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::LibraryQmlModule::install(engine, &appearance);
        pictures.pictures.install(engine);
        appearance.setPreference(kit::HouseAppearancePreference::light);
    }
    void TearDown() override { pane.reset(); }

    QQuickItem *show(QSize size)
    {
        window.resize(size);
        rig.make(&previews, &pictures.pictures);
        QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Library/LibraryDetail.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        pane.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"model"_s, QVariant::fromValue<QObject *>(rig.model.get())},
             {u"ui"_s, QVariant::fromValue<QObject *>(&ui)},
             {u"actions"_s, QVariant::fromValue<QObject *>(&actions)},
             {u"detail"_s, QVariant::fromValue<QObject *>(rig.detail.get())}})));
        if (!pane) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        pane->setParentItem(window.contentItem());
        pane->setSize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return pane.get();
    }
    QQuickItem *shown(const QString &name) const
    {
        for (QQuickItem *each : panelview::PanelViewRig::all(pane.get(), name)) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }
    // What a part reads: a text's text, an editor's document, and what the visible items in it
    // read, a line each.
    static QString readOf(QQuickItem *part)
    {
        QString read;
        if (auto *quick = part->property("textDocument").value<QQuickTextDocument *>())
            read = quick->textDocument()->toPlainText();
        else
            read = part->property("text").toString();
        for (QQuickItem *child : part->childItems()) {
            if (child->isVisible())
                read += u'\n' + readOf(child);
        }
        return read;
    }
    // Why the part `name` is not drawn as the case asks; empty when one of that name is.
    QString faultOf(const QString &name, const QStringList &words) const
    {
        QString fault = name + u" is not shown"_s;
        for (QQuickItem *part : panelview::PanelViewRig::all(pane.get(), name)) {
            if (part->isVisible() && (fault = faultOfPart(name, part, words)).isEmpty())
                return {};
        }
        return fault;
    }
    QString faultOfPart(const QString &name, QQuickItem *part, const QStringList &words) const
    {
        QRectF drawn = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
        if (drawn.height() <= 0 || drawn.width() <= 0)
            return name + u" has no size"_s;
        // What a clipping item around it cuts away is not seen.
        for (QQuickItem *around = part->parentItem(); around; around = around->parentItem()) {
            if (around->clip())
                drawn &= around->mapRectToScene(QRectF(0, 0, around->width(), around->height()));
        }
        if (drawn.height() <= 0 || drawn.width() <= 0)
            return name + u" is cut away by what holds it"_s;
        if (drawn.top() >= window.height() || drawn.bottom() <= 58)
            return name + u" lies outside the body"_s;
        for (const QString &word : words) {
            if (!readOf(part).contains(word))
                return name + u" reads \u201C"_s + readOf(part).left(200) + u"\u201D, without \u201C"_s + word + u"\u201D"_s;
        }
        return {};
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    PicturesRig pictures;
    DetailRig rig;
    app::PreviewMaker previews{rig.lib.engine()};
    app::LibraryUIState ui;
    app::LibraryActions actions{app::LibraryActions::Closures{}};
    std::unique_ptr<QQuickItem> pane;
    QTemporaryDir folder;
};

TEST_P(LibraryDetailKindsX11, TheBodyShowsTheKindsParts)
{
    const KindCase &c = GetParam();
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Pictures"_s));
    for (const QString &name : {u"report.txt"_s, u"one.txt"_s, u"two.pdf"_s}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("some bytes");
    }
    vavi::VaviItem::Content content = c.content(folder.path());
    content.date = at(13, 9);
    const vavi::VaviItem item = rig.lib.add(std::move(content));
    // Compact, wide, and what the window leaves the pane at its least size.
    for (const QSize size : {QSize(460, 640), QSize(760, 720), QSize(420, 420)}) {
        SCOPED_TRACE(size.width());
        ASSERT_TRUE(show(size));
        rig.model->setSelectedID(item.id);
        QCoreApplication::processEvents();
        if (c.hidden) {
            EXPECT_EQ(faultOf(u"notice"_s, {}), QString());
            QQuickItem *button = shown(u"show"_s);
            ASSERT_TRUE(button);
            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                              button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
        }
        QQuickItem *middle = shown(u"middle"_s);
        ASSERT_TRUE(middle);
        testenv::ViewSnippets::polish(pane.get());
        EXPECT_GT(middle->height(), 0);
        // At the least size the content scrolls: what lies below is not drawn until then.
        const bool least = size.height() < 480;
        for (const auto &[name, words] : least ? QList<std::pair<QString, QStringList>>() : c.parts) {
            QString fault;
            // A part that waits for a look at the file system or a frame to lay it out gets one.
            static_cast<void>(QTest::qWaitFor([&] { return (fault = faultOf(name, words)).isEmpty(); }, 3000));
            EXPECT_EQ(fault.toStdString(), "");
        }
        // Content taller than its room says so, as it shows no scroll bar.
        if (QQuickItem *scroller = shown(u"scroller"_s); scroller && scroller->property("scrolls").toBool()) {
            EXPECT_TRUE(shown(u"moreBelow"_s)) << "nothing says the content scrolls";
        }
        pane.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LibraryDetailKindsX11, ::testing::ValuesIn(kindCases()), testenv::caseName);

} // namespace
