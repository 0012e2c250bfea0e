#pragma once

#include "core/analysis/search/Calendar.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vavi {
class VaviEngine;
}

namespace app {

// The pause of saving as the settings window's pause button uses it: whether the engine is
// paused now, read again whenever its settings change, and the three ways to pause and the one to
// resume. It runs no timer: a timed pause that ends shows at the next settings change or the next
// time the page is made. Main thread only.
class SettingsPause : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)

public:
    explicit SettingsPause(QObject *parent = nullptr);

    QObject *engine() const;
    void setEngine(QObject *engine);
    bool paused() const;
    // "Tomorrow" starts at the next midnight of this calendar; the user's own by default.
    void setCalendar(const vavi::Calendar &calendar) { m_calendar = calendar; }

    Q_INVOKABLE void pauseForAnHour();
    Q_INVOKABLE void pauseUntilTomorrow();
    Q_INVOKABLE void pauseUntilResumed();
    Q_INVOKABLE void resume();

Q_SIGNALS:
    void engineChanged();
    void pausedChanged();

private:
    QPointer<vavi::VaviEngine> m_engine;
    vavi::Calendar m_calendar;
};

} // namespace app
