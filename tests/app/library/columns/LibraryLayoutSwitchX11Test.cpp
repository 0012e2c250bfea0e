#include "tests/app/library/window/LibraryWindowX11Rig.h"

#include "app/library/list/LibraryListModel.h"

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

} // namespace
