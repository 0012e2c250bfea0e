#pragma once

#include "app/settings/SettingsQmlModule.h"
#include "app/settings/recorder/ShortcutRecorders.h"
#include "app/settings/pages/SettingsContext.h"
#include "app/settings/window/SettingsRouter.h"

#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace settingstest {

// The settings window's view over a real engine with default settings, a fake login item, a
// folder of installed applications the test fills, and a context whose typing grant the test
// sets; the router picks the page. The recorders' hooks
// write down what they were asked to do.
struct SettingsPageRig {
    SettingsPageRig()
    {
        app::SettingsQmlModule::install(qml);
        recorders.setHooks({.onRecordingStart = [this] { hooks.append(QStringLiteral("start")); },
                            .onRecordingEnd = [this] { hooks.append(QStringLiteral("end")); }});
        window.resize(820, 2400);
    }
    ~SettingsPageRig()
    {
        view.reset();
        context.reset();
    }

    // Installs an application under the desktop-entry id `id`; read when the page is shown.
    void installApp(const QString &id, const QString &name)
    {
        QSaveFile file(applicationsFolder.filePath(id + QStringLiteral(".desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() + "\n");
        ASSERT_TRUE(file.commit());
    }

    // Shows `page` in a view made now.
    QQuickItem *show(const QString &page)
    {
        router.open(page);
        view.reset();
        applications = std::make_unique<platform::DesktopEntries>(
            QStringList{applicationsFolder.path()}, QLocale(QLocale::English), platform::DesktopEntries::FirstScan::atOnce,
            *rig.scheduler);
        context = std::make_unique<app::SettingsContext>(app::SettingsContext::Services{
            .library = library,
            .version = version,
            .updater = updater,
            .loginItem = loginItem,
            .workspace = workspace,
            .accessibilityOn = [this] { return typingAllowed; },
            .showWelcome = [this] { ++welcomes; },
            .applications = applications.get(),
            .pictures = pictures,
        });
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pellmar/Settings/VaviSettingsView.qml")));
        // Qt 6.4 crashes when asked to make an object of a component in error.
        if (component.isError()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({
            {QStringLiteral("router"), QVariant::fromValue<QObject *>(&router)},
            {QStringLiteral("engine"), QVariant::fromValue<QObject *>(rig.engine.get())},
            {QStringLiteral("context"), QVariant::fromValue<QObject *>(context.get())},
            {QStringLiteral("recorders"), QVariant::fromValue<QObject *>(&recorders)},
        })));
        if (!view) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        view->setParentItem(window.contentItem());
        view->setSize(window.size());
        window.show();
        QCoreApplication::processEvents();
        return item(QStringLiteral("page-") + page);
    }
    QQuickItem *item(const QString &name) const
    {
        testenv::ViewSnippets::polish(view.get());
        return testenv::ViewSnippets::item(view.get(), name);
    }
    QQuickItem *inRow(const QString &row, const QString &name) const
    {
        return testenv::ViewSnippets::item(item(row), name);
    }
    QString detail(const QString &row) const
    {
        QQuickItem *text = inRow(row, QStringLiteral("detail"));
        return text && text->isVisible() ? text->property("text").toString() : QString();
    }
    void click(QQuickItem *target)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    void change(const std::function<void(vavi::VaviSettings &)> &edit)
    {
        rig.engine->updateSettings(edit);
        QCoreApplication::processEvents();
    }
    const vavi::VaviSettings &settings() const { return rig.engine->settings(); }

    enginetest::Rig rig;
    // What the context hands the pages; set before `show`.
    QObject *library = nullptr;
    QObject *updater = nullptr;
    // The applications' icons; the test installs their provider in `qml`.
    QObject *pictures = nullptr;
    QString version = QStringLiteral("1.0");
    platform::FakeLoginItem loginItem;
    platform::FakeWorkspace workspace;
    bool typingAllowed = true;
    int welcomes = 0;
    QTemporaryDir applicationsFolder;
    std::unique_ptr<platform::DesktopEntries> applications;
    std::unique_ptr<app::SettingsContext> context;
    app::SettingsRouter router;
    app::ShortcutRecorders recorders;
    QStringList hooks;
    QQmlEngine qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

} // namespace settingstest
