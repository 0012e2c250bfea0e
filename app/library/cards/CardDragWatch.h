#pragma once

#include "kit/concurrency/ScheduledWork.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kit {
class Scheduler;
}

namespace app {

// Which card of a pinboard page is being dragged. A drag marks its copy when it starts; the
// mark goes 0.15 s after the drag is over, and never sooner than 0.45 s after it started, so a
// quick flick still shows where the card was. The end is when the drag's own loop returns,
// dropped or not: nothing polls the pointer. A new drag takes over from one still fading out.
// Main thread only; the scheduler outlives it.
class CardDragWatch final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the pinboard page's owner")
    // The dragged copy's id, or "" while no drag of the page runs.
    Q_PROPERTY(QString dragging READ dragging NOTIFY draggingChanged)

public:
    static constexpr double shortest = 0.3;
    static constexpr double tail = 0.15;

    explicit CardDragWatch(kit::Scheduler &scheduler, QObject *parent = nullptr);

    QString dragging() const { return m_dragging; }

    Q_INVOKABLE void began(const QString &id);
    Q_INVOKABLE void ended();
    // A drop on a card of the page ends the drag at once.
    Q_INVOKABLE void dropped();

Q_SIGNALS:
    void draggingChanged();

private:
    void setDragging(const QString &id);
    void fadeOut();

    kit::Scheduler &m_scheduler;
    QString m_dragging;
    bool m_shortestPassed = false;
    bool m_over = false;
    // At most one wait at a time: the shortest time, then the tail.
    kit::ScheduledWork m_wait;
};

} // namespace app
