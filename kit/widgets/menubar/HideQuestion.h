#pragma once

#include <QString>

#include <functional>

namespace kit {

// Asks the user one question in a window of its own and answers later, never blocking the
// caller: true for the confirming button, false for the other one or for Escape.
class HideQuestion {
public:
    struct Texts {
        QString message;
        QString information;
        QString confirm;
        QString cancel;
    };

    virtual ~HideQuestion() = default;
    virtual void ask(const Texts &texts, std::function<void(bool confirmed)> answer) = 0;
};

} // namespace kit
