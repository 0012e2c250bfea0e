#pragma once

#include <QString>

namespace kit {

// The two questions of the offer to move into Applications, asked modally by the application's
// user interface.
class InstallPrompt {
public:
    enum class Answer { move, notNow };
    enum class Suppression { askAgain, dontAskAgain };

    struct Question {
        QString message;
        QString informative;
        QString moveButton;
        QString notNowButton;
        QString suppressionTitle;
    };
    struct Reply {
        Answer answer = Answer::notNow;
        Suppression suppression = Suppression::askAgain;
    };

    virtual ~InstallPrompt() = default;

    virtual Reply askToMove(const Question &question) = 0;
    // Tells that the move failed; one button.
    virtual void showFailure(const QString &message, const QString &informative) = 0;
};

} // namespace kit
