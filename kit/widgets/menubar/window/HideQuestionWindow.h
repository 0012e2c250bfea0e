#pragma once

#include "kit/widgets/menubar/HideQuestion.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

class QQmlEngine;

namespace kit {

// The hide question as a small dialog window of its own: the message, the explanation and two
// buttons, the confirming one last; Escape and closing the window answer like the other
// button. A question asked while one is open replaces it, which answers the first with false.
// Main thread only.
class HideQuestionWindow final : public QObject, public HideQuestion {
    Q_OBJECT

public:
    HideQuestionWindow();
    ~HideQuestionWindow() override;

    void ask(const Texts &texts, std::function<void(bool confirmed)> answer) override;

    // The open dialog, for tests; none when no question is open.
    QQuickWindow *window() const { return m_window; }

    Q_INVOKABLE void answer(bool confirmed);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickWindow> m_answeredWindow;
    std::function<void(bool)> m_answer;
};

} // namespace kit
