/*
 * Stamps the clock's time on each button or key event passing the filter; a query compares that
 * stamp with the time now.
 */
#include "kit/system/InputRecency.h"

#include <QEvent>

#include <utility>

namespace kit {

InputRecency::InputRecency(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock)) {}

bool InputRecency::isDuringInput() const
{
    // False before the first input; an age of exactly 0.1 is already too old.
    return m_lastInput && m_clock() - *m_lastInput < freshness;
}

void InputRecency::noteInput()
{
    m_lastInput = m_clock();
}

bool InputRecency::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        noteInput();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kit
