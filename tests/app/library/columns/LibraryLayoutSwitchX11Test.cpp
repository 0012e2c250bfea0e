#include "tests/app/library/window/LibraryWindowX11Rig.h"

#include "app/library/list/LibraryListModel.h"
#include "core/capture/VaviDetector.h"
#include "tests/core/capture/ImageFixtures.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Ctrl+1 and Ctrl+2 in the real window, far down a long history.
class LibraryLayoutSwitchX11 : public LibraryWindowX11Rig {
protected:
    // The delegate of `row` in the list view `view`; null when the view has not made it, which
    // it does only for rows in or near its view.
    static QQuickItem *rowItem(QQuickItem *view, int row)
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item;
    }
    // Whether the delegate of `row` lies whole inside what `view` shows.
    static bool inView(QQuickItem *view, int row)
    {
        QQuickItem *item = rowItem(view, row);
        if (!item || !item->isVisible())
            return false;
        const QRectF place = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        return place.top() >= -0.5 && place.bottom() <= view->height() + 0.5;
    }
    QQuickItem *view(const QString &page, const QString &name) const
    {
        QQuickItem *shownPage = shown(page);
        return shownPage ? panelview::PanelViewRig::all(shownPage, name).value(0) : nullptr;
    }
    int selectedRow() const { return controller->list()->rowOf(*controller->model().selectedID()); }

    // A picture copied by another program, kept as capture keeps it: its size from the header,
    // its bytes sealed, and a thumbnail when one could be drawn.
    vavi::VaviItem keepPicture(const QByteArray &png)
    {
        vavi::PasteboardSnapshot snapshot;
        snapshot.types = {u"public.png"_s};
        snapshot.image = vavi::PasteboardSnapshot::Image{.type = u"public.png"_s, .data = png};
        std::optional<vavi::DetectedVavi> detected = vavi::VaviDetector::detect(
            snapshot, qint64(64) << 20, std::nullopt, std::nullopt, std::nullopt,
            kit::Date::fromDateTime(QDateTime(QDate(2024, 3, 13), QTime(9, 0), QTimeZone::utc())), engine.clock->newID());
        if (!detected)
            return {};
        engine.engine->edits().keep(*detected);
        return detected->item;
    }
    // The texts of the visible items of that name in what `page` shows.
    QStringList visibleTexts(const QString &page, const QString &name) const
    {
        QStringList texts;
        QQuickItem *shownPage = shown(page);
        for (QQuickItem *each : shownPage ? panelview::PanelViewRig::all(shownPage, name) : QList<QQuickItem *>()) {
            if (each->isVisible() && each->width() > 0 && each->height() > 0)
                texts.append(each->property("text").toString());
        }
        return texts;
    }
};

TEST_F(LibraryLayoutSwitchX11, TheSelectedCopyStaysInViewAcrossASwitch)
{
    for (int i = 0; i < 400; ++i)
        keep({.kind = vavi::VaviKind::text, .text = u"copy %1"_s.arg(i, 3, 10, QChar(u'0'))});
    ASSERT_NO_FATAL_FAILURE(open(QRect(0, 0, 1100, 700)));
    key(Qt::Key_Down);
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(window(), Qt::Key_Down);
    settle();
    const std::optional<QUuid> selected = controller->model().selectedID();
    ASSERT_TRUE(selected);
    ASSERT_GT(selectedRow(), 100);
    QQuickItem *list = view(u"listColumn"_s, u"list"_s);
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inView(list, selectedRow()); }, 5000)) << "the list follows the keys";

    for (int round = 0; round < 2; ++round) {
        key(Qt::Key_2, Qt::ControlModifier);
        QQuickItem *grid = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (grid = view(u"gridPage"_s, u"grid"_s)) != nullptr; }, 5000));
        ASSERT_TRUE(drawn());
        QObject *rows = shown(u"gridPage"_s)->property("rows").value<QObject *>();
        ASSERT_TRUE(rows);
        int gridRow = -1;
        QMetaObject::invokeMethod(rows, "gridRowOf", Q_RETURN_ARG(int, gridRow), Q_ARG(int, selectedRow()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(grid, gridRow); }, 5000)) << "round " << round << ": the grid";

        key(Qt::Key_1, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (list = view(u"listColumn"_s, u"list"_s)) != nullptr; }, 5000));
        ASSERT_TRUE(drawn());
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(list, selectedRow()); }, 5000)) << "round " << round << ": the list";
        EXPECT_EQ(controller->model().selectedID(), selected);
    }
}

// A 20000 × 20000 PNG (a header claiming it over a few bytes: what the reader sees before any
// decoding) is kept without a thumbnail, as no picture past the decoding limit is decoded. Its
// list row and its grid card say it is too large to preview rather than show an empty square;
// a small picture beside it says nothing of the kind.
TEST_F(LibraryLayoutSwitchX11, APictureTooLargeToDecodeSaysSoInTheListAndTheGrid)
{
    const vavi::VaviItem small = keepPicture(imagefixture::encoded(imagefixture::flatPicture(64, 48), "png"));
    const vavi::VaviItem huge = keepPicture(imagefixture::pngClaiming(20000, 20000));
    ASSERT_EQ(huge.kind, vavi::VaviKind::image);
    ASSERT_EQ(small.kind, vavi::VaviKind::image);
    ASSERT_NO_FATAL_FAILURE(open(QRect(0, 0, 1100, 700)));
    const QString said = u"Too large to preview"_s;

    ASSERT_TRUE(drawn());
    const QStringList captions = visibleTexts(u"listColumn"_s, u"detail"_s);
    ASSERT_EQ(captions.size(), 2) << captions.join(u'|').toStdString();
    for (const QString &caption : captions) {
        // The caption leads with it, where a narrow row cuts last.
        const bool isHuge = caption.contains(u"20000 × 20000"_s);
        EXPECT_EQ(caption.trimmed().startsWith(said), isHuge) << caption.toStdString();
    }

    key(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view(u"gridPage"_s, u"grid"_s) != nullptr; }, 5000));
    ASSERT_TRUE(drawn());
    EXPECT_EQ(visibleTexts(u"gridPage"_s, u"cardTooLarge"_s), QStringList{said}) << "one card says it, the huge one's";
    // The small picture's card alone waits for its thumbnail.
    EXPECT_EQ(visibleTexts(u"gridPage"_s, u"photoSymbol"_s).size(), 1);
}

} // namespace
