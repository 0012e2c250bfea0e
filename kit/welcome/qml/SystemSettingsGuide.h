#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/welcome/GuideDesktop.h"
#include "kit/welcome/qml/SystemSettingsGuidePanel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace kit {

class Scheduler;

// A small capsule that follows the desktop's settings application while the user grants this
// application a permission there: it shows our icon (to drag into the settings' list), a title,
// a detail and an arrow, and after `markGranted` a check mark with the granted texts. While it
// is shown (between `show` and `hide`) it looks 30 times a second whether the settings
// application is in front and pins the panel to its main window, else hides the panel. The
// settings application is named by its desktop id; without one the panel never shows. One
// guide is made by its owner and kept; its panel is made on the first `show` and then reused.
class SystemSettingsGuide final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A guide is made by its owner.")
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY textsChanged)
    Q_PROPERTY(QString grantedTitle READ grantedTitle NOTIFY textsChanged)
    Q_PROPERTY(QString grantedDetail READ grantedDetail NOTIFY textsChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY textsChanged)
    Q_PROPERTY(bool granted READ granted NOTIFY grantedChanged)
    Q_PROPERTY(QUrl icon READ icon CONSTANT)
    Q_PROPERTY(QUrl desktopEntry READ desktopEntry CONSTANT)
public:
    using PanelFactory = std::function<std::unique_ptr<SystemSettingsGuidePanel>(SystemSettingsGuide &)>;

    struct Setup {
        // The settings application's desktop id; empty means none.
        QString settingsDesktopID;
        // This application's icon and its desktop entry, which the icon drags.
        QUrl icon;
        QUrl desktopEntry;
    };

    static constexpr double followInterval = 1.0 / 30;
    static constexpr double followTolerance = 0.005;

    SystemSettingsGuide(Scheduler &scheduler, GuideDesktop &desktop, Setup setup, PanelFactory makePanel,
                        QObject *parent = nullptr);
    ~SystemSettingsGuide() override;

    static QString defaultGrantedDetail();

    // Sets the texts, clears `granted` and (re)starts following; the first tick with the
    // settings application in front shows the panel.
    void show(const QString &appName, const QString &title, const QString &detail, const QString &grantedTitle,
              const QString &grantedDetail = defaultGrantedDetail());
    // Switches to the granted look; the panel keeps following until `hide`.
    void markGranted();
    // Stops following and hides the panel, which is kept for the next `show`.
    void hide();
    bool isFollowing() const { return m_follow.isActive(); }

    // One look at the desktop: places, shows or hides the panel.
    void followStep();

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    QString grantedTitle() const { return m_grantedTitle; }
    QString grantedDetail() const { return m_grantedDetail; }
    QString appName() const { return m_appName; }
    bool granted() const { return m_granted; }
    QUrl icon() const { return m_setup.icon; }
    QUrl desktopEntry() const { return m_setup.desktopEntry; }
    // The panel, once the first `show` made it.
    SystemSettingsGuidePanel *panel() const { return m_panel.get(); }

Q_SIGNALS:
    void textsChanged();
    void grantedChanged();

private:
    Scheduler &m_scheduler;
    GuideDesktop &m_desktop;
    Setup m_setup;
    PanelFactory m_makePanel;
    std::unique_ptr<SystemSettingsGuidePanel> m_panel;
    ScheduledWork m_follow;
    QString m_title;
    QString m_detail;
    QString m_grantedTitle;
    QString m_grantedDetail = defaultGrantedDetail();
    QString m_appName;
    bool m_granted = false;
};

} // namespace kit
