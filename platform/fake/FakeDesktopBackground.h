#pragma once

#include "kit/house/desktop/DesktopBackground.h"

#include <utility>

namespace platform {

// The desktop's background for tests: `answer` tells the reader what the test chose. `reads`
// counts the questions, shared with the test after the fake is handed over.
class FakeDesktopBackground final : public kit::DesktopBackground {
public:
    explicit FakeDesktopBackground(int *reads = nullptr) : m_reads(reads) {}

    void read(Handler handler) override
    {
        if (m_reads)
            ++*m_reads;
        m_handler = std::move(handler);
    }

    bool asked() const { return bool(m_handler); }
    void answer(const std::optional<QUrl> &picture)
    {
        if (m_handler)
            m_handler(picture);
    }

private:
    int *m_reads;
    Handler m_handler;
};

} // namespace platform
