#pragma once

#include "kit/system/ConsoleLogin.h"

namespace platform {

// A login time a test sets; counts how often it was asked.
class FakeConsoleLogin final : public kit::ConsoleLogin {
public:
    explicit FakeConsoleLogin(std::optional<kit::Date> date = std::nullopt) : m_date(date) {}

    std::optional<kit::Date> consoleLoginDate() override
    {
        ++m_asked;
        return m_date;
    }

    void setDate(std::optional<kit::Date> date) { m_date = date; }
    int asked() const { return m_asked; }

private:
    std::optional<kit::Date> m_date;
    int m_asked = 0;
};

} // namespace platform
