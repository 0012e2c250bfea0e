#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>

#include <algorithm>

namespace testenv {

// The time of the animations on this thread (Qt Quick's Behaviors and transitions among them),
// moved by the test alone, so a fade is looked at part-way and at its end whatever the machine
// is doing. While one lives, no animation advances unless the test calls `pass`.
class ManualAnimationClock final : public QAnimationDriver {
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }

    // Lets `milliseconds` of animation time pass in frames of 16 ms, with the events between
    // frames handled as they would be on screen: an animation that a change starts is only
    // taken into the running set from the event queue.
    void pass(int milliseconds)
    {
        QCoreApplication::processEvents();
        for (int left = milliseconds; left > 0; left -= frame) {
            m_elapsed += std::min(left, frame);
            advance();
            QCoreApplication::processEvents();
        }
    }

    // The time since Qt last started the driver: Qt adds it to where its own clock stood at
    // that start, so counting from the first start would make every later fade jump ahead.
    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    static constexpr int frame = 16;
    qint64 m_elapsed = 0;
};

} // namespace testenv
