#pragma once

#include "app/shell/ShellViews.h"
#include "app/shell/VaviMainMenu.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {

// A window as the library and settings windows carry the menu bar, made in the shell's engine.
// Its address lies in the shell's module, so the menu bar is found as those windows find it.
inline std::unique_ptr<QQuickWindow> windowWithMenuBar(app::ShellViews &views, app::VaviMainMenu &menu)
{
    QQmlComponent component(&views.engine());
    component.setData(R"(
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: root
    required property QtObject mainMenu
    width: 640
    height: 420
    title: "Pellmar Clipboard"
    menuBar: MainMenuBar {
        mainMenu: root.mainMenu
        window: root
    }
})",
                      QUrl(QStringLiteral("qrc:/Pellmar/Shell/MenuBarWindow.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(
        component.createWithInitialProperties({{QStringLiteral("mainMenu"), QVariant::fromValue<QObject *>(&menu)}})));
    if (!window)
        ADD_FAILURE() << component.errorString().toStdString();
    return window;
}

} // namespace shelltest
