#pragma once

#include "core/analysis/search/Calendar.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/Date.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kit {
class Scheduler;
}

namespace vavi {
class VaviEngine;
}

namespace app {

// The line at the sidebar's foot that says whether copies are being saved: a dot, a text and
// the one control that fits (resume a pause, allow reading, or the pause menu). While the engine
// has a problem (the keyring locked, a save failed) the text is that problem, as the panel says
// it. It is judged against the moment of its last refresh, which comes on every change of the
// engine's settings, access, problem or open history and every 30 seconds while the sidebar is
// shown, so a pause that runs out shows within half a minute. Main thread only; the engine and
// the scheduler outlive it.
class SidebarStatusModel final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SidebarStatusModel)
    QML_UNCREATABLE("made by the library window")
    // "orange" paused, "grey" not allowed to read, a problem or a closed history, else "green".
    Q_PROPERTY(QString dot READ dot NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // Whether `text` is the engine's problem, a sentence rather than a short status.
    Q_PROPERTY(bool problem READ problem NOTIFY changed)
    // "resume", "allow" or "pause".
    Q_PROPERTY(QString control READ control NOTIFY changed)
    // The settings row's key hint and tooltip, as keys are named here.
    Q_PROPERTY(QString settingsHint READ settingsHint CONSTANT)
    Q_PROPERTY(QString settingsHelp READ settingsHelp CONSTANT)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr double refreshSeconds = 30;

    struct Services {
        vavi::VaviEngine &engine;
        kit::Scheduler &scheduler;
        std::function<kit::Date()> now;
        vavi::Calendar calendar;
        std::function<void()> openSettings;
        // "Allow…" has no system pane here: it opens our settings at the Privacy page.
        std::function<void()> openPrivacySettings;
    };

    explicit SidebarStatusModel(Services services, QObject *parent = nullptr);

    QString dot() const { return m_dot; }
    QString text() const { return m_text; }
    bool problem() const { return m_problem; }
    QString control() const { return m_control; }
    QString settingsHint() const;
    QString settingsHelp() const;
    bool shown() const { return m_shown; }
    // The 30-second refresh runs only while the sidebar is shown.
    void setShown(bool shown);

    Q_INVOKABLE void pauseForAnHour();
    Q_INVOKABLE void pauseUntilTomorrow();
    Q_INVOKABLE void pauseUntilResumed();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void allow();
    Q_INVOKABLE void openSettings();

    // Reads the engine again against the current moment.
    void refresh();

Q_SIGNALS:
    void changed();
    void shownChanged();

private:
    Services m_services;
    QString m_dot;
    QString m_text;
    QString m_control;
    bool m_problem = false;
    bool m_shown = false;
    kit::ScheduledWork m_tick;
};

} // namespace app
