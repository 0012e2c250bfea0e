#pragma once

#include "kit/foundation/Clock.h"

namespace platform {

// A clock that stands still until it is moved, and hands out the ids
// 00000000-0000-4000-8000-000000000001, …-000000000002, … in order.
class FakeClock final : public kit::Clock {
public:
    // 2024-01-03 18:40:00 UTC unless told otherwise.
    explicit FakeClock(kit::Date now = kit::Date{726000000});

    kit::Date now() const override { return m_now; }
    QUuid newID() override;

    void setNow(kit::Date now) { m_now = now; }
    void advance(double seconds) { m_now = m_now.adding(seconds); }

    // The id the n-th call of `newID` returns (counting from 1).
    static QUuid idNumber(quint64 n);

private:
    kit::Date m_now;
    quint64 m_issued = 0;
};

} // namespace platform
