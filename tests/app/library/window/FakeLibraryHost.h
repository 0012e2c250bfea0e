#pragma once

#include "app/library/window/LibraryHost.h"

#include <QStringList>

#include <functional>
#include <utility>

// The application around the library window: the QML engine the test hands it (counting how
// often it is asked), the menu the test sets, no pictures, and each other call recorded into
// the log it is given ("settings", "hide ours", "shown").
class FakeLibraryHost final : public app::LibraryHost {
public:
    FakeLibraryHost(QStringList &log, std::function<QQmlEngine &()> engine) : m_log(log), m_engine(std::move(engine)) {}

    QQmlEngine &qmlEngine() override
    {
        ++enginesAsked;
        return m_engine();
    }
    QObject *mainMenu() override { return menu; }
    app::ViewPictures *pictures() override { return nullptr; }
    void openSettings(std::optional<app::ShellWindows::SettingsPage> page) override
    {
        m_log.append(page == app::ShellWindows::SettingsPage::privacy ? QStringLiteral("settings privacy")
                     : page == app::ShellWindows::SettingsPage::about ? QStringLiteral("settings about")
                                                                      : QStringLiteral("settings"));
        if (settingsAsked)
            settingsAsked();
    }
    void hideOurWindows() override { m_log.append(QStringLiteral("hide ours")); }
    void adopt(QWindow &) override { m_log.append(QStringLiteral("shown")); }

    QObject *menu = nullptr;
    int enginesAsked = 0;
    // What the test does when the window asks for the settings window, after recording it.
    std::function<void()> settingsAsked;

private:
    QStringList &m_log;
    std::function<QQmlEngine &()> m_engine;
};
