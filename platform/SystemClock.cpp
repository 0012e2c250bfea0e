#include "platform/SystemClock.h"

#include <QDateTime>

namespace platform {

kit::Date SystemClock::now() const
{
    return kit::Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

QUuid SystemClock::newID()
{
    return QUuid::createUuid();
}

} // namespace platform
