#include "platform/fake/FakeClock.h"

namespace platform {

FakeClock::FakeClock(kit::Date now) : m_now(now) {}

QUuid FakeClock::newID()
{
    return idNumber(++m_issued);
}

QUuid FakeClock::idNumber(quint64 n)
{
    // Version 4, RFC 4122 variant, the number in the last 48 bits.
    return QUuid(0, 0, 0x4000, 0x80, 0, static_cast<uchar>(n >> 40), static_cast<uchar>(n >> 32),
                 static_cast<uchar>(n >> 24), static_cast<uchar>(n >> 16), static_cast<uchar>(n >> 8),
                 static_cast<uchar>(n));
}

} // namespace platform
