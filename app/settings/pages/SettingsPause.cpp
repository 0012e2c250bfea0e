/*
 * Lets the pause button read and change the engine's pause. It keeps no pause state of its own:
 * each read asks the capture loop, and without an engine saving reads as not paused and the
 * actions do nothing.
 */
#include "app/settings/pages/SettingsPause.h"

#include "app/settings/pages/SettingsValues.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"

#include <QLocale>
#include <QTimeZone>

namespace app {

SettingsPause::SettingsPause(QObject *parent)
    : QObject(parent), m_calendar(vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()))
{
}

QObject *SettingsPause::engine() const
{
    return m_engine.data();
}

void SettingsPause::setEngine(QObject *engine)
{
    if (!bindSettingsEngine(m_engine, engine, this, [this] { Q_EMIT pausedChanged(); }))
        return;
    Q_EMIT engineChanged();
    // Another engine may be paused when the last one was not, so the state is announced along with
    // the engine.
    Q_EMIT pausedChanged();
}

bool SettingsPause::paused() const
{
    return m_engine && m_engine->capture().isPaused();
}

void SettingsPause::pauseForAnHour()
{
    if (m_engine)
        m_engine->capture().pauseFor(3600);
}

void SettingsPause::pauseUntilTomorrow()
{
    if (m_engine)
        m_engine->capture().pauseUntilTomorrow(m_calendar);
}

void SettingsPause::pauseUntilResumed()
{
    // No end is passed, unlike the two timed pauses.
    if (m_engine)
        m_engine->capture().pause(std::nullopt);
}

void SettingsPause::resume()
{
    if (m_engine)
        m_engine->capture().resume();
}

} // namespace app
