#include "tests/app/panel/PanelControllerRig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>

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
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.controller->rootView()->findChild<QQuickItem *>(u"previewTextEdit"_s));
    EXPECT_EQ(heavyPluginsLoaded(), QStringList());
}

} // namespace
