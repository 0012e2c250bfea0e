#include "tests/app/panel/PanelControllerRig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using paneltest::ControllerRig;

namespace {

// The QML plugins of the Qt Quick Controls, their templates and the layouts that this process
// has loaded.
QStringList heavyPluginsLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return {u"<no maps>"_s};
    const QString text = QString::fromLatin1(maps.readAll());
    QStringList found;
    for (const QString &folder : {u"/qml/QtQuick/Controls/"_s, u"/qml/QtQuick/Templates/"_s, u"/qml/QtQuick/Layouts/"_s}) {
        if (text.contains(folder))
            found.append(folder);
    }
    return found;
}

// The panel's first show with copies listed and the newest previewed is what a user waits on,
// so it loads none of the Controls: its menus and tool tips make them when first opened.
TEST(PanelFirstShow, LoadsNoControlsNorLayouts)
{
    if (!heavyPluginsLoaded().isEmpty())
        GTEST_SKIP() << "an earlier test in this process loaded the Controls";
    ControllerRig rig(paneltest::View::real);
    rig.copyFromApps(3);
    rig.controller->showPanel();
    ASSERT_TRUE(rig.controller->rootView());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rig.controller->rootView()->findChild<QQuickItem *>(u"previewTextEdit"_s) != nullptr; }));
    EXPECT_EQ(heavyPluginsLoaded(), QStringList());
}

// The first frame shows the cards, the list and the search field, and goes out without the
// preview column, which is made right after it while the cards are still all but clear. Every
// later show has the column from its first frame.
TEST(PanelFirstShow, MakesThePreviewColumnRightAfterTheFirstFrame)
{
    ControllerRig rig(paneltest::View::real);
    rig.copyFromApps(3);
    rig.controller->showPanel();
    QQuickItem *root = rig.controller->rootView();
    ASSERT_TRUE(root);
    const auto previewed = [root] { return root->findChild<QQuickItem *>(u"preview"_s) != nullptr; };
    std::optional<bool> previewedInFirstFrame;
    QObject::connect(rig.controller->panel(), &QQuickWindow::frameSwapped, root,
                     [&] { previewedInFirstFrame = previewedInFirstFrame.value_or(previewed()); });
    EXPECT_TRUE(root->findChild<QQuickItem *>(u"resultList"_s));
    EXPECT_FALSE(previewed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return previewedInFirstFrame.has_value(); }));
    EXPECT_FALSE(*previewedInFirstFrame);
    ASSERT_TRUE(QTest::qWaitFor(previewed));
    EXPECT_TRUE(root->findChild<QQuickItem *>(u"pasteButton"_s));

    rig.controller->hidePanel(vavi::VaviPanelFocus::Close::dismissed);
    rig.controller->showPanel();
    EXPECT_TRUE(previewed());
}

} // namespace
