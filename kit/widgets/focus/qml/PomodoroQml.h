#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kit {

class Clock;
class PomodoroEngine;

// The runs of a pomodoro engine for views, each under the text of its id. A run reads as a
// map of its fields and of the values a view shows (seconds left, round, today's count) as
// they stand when read; `runsChanged` says when to read again. An id or phase name that does
// not read changes nothing.
class PomodoroQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Pomodoro)
    QML_UNCREATABLE("made by the host around its pomodoro engine")
public:
    // `engine` and `clock` must outlive this object.
    PomodoroQml(PomodoroEngine &engine, const Clock &clock, QObject *parent = nullptr);

    Q_INVOKABLE QVariantMap run(const QString &id) const;
    // The run now and at its coming phase ends, as maps with the instant under "at".
    Q_INVOKABLE QVariantList timeline(const QString &id, int limit) const;
    Q_INVOKABLE void toggle(const QString &id);
    Q_INVOKABLE void skip(const QString &id);
    Q_INVOKABLE void reset(const QString &id);
    Q_INVOKABLE void setMinutes(int minutes, const QString &phase, const QString &id);
    Q_INVOKABLE void remove(const QString &id);

Q_SIGNALS:
    void runsChanged();

private:
    PomodoroEngine &m_engine;
    const Clock &m_clock;
};

} // namespace kit
