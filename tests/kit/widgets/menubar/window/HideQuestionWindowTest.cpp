/*
 * Asks the hide question in its real window and collects the answers in a list that grows through
 * the whole test. The buttons are found by object name and pressed by invoking their signal, so no
 * mouse events are needed. Each question must add exactly one answer, whichever way it ends.
 */
#include "kit/widgets/menubar/window/HideQuestionWindow.h"
#include "kit/widgets/menubar/MenuBarIcon.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {

// Gives null once the question has no window, as well as when no such button exists.
QObject *button(const kit::HideQuestionWindow &question, const char *name)
{
    return question.window() ? question.window()->findChild<QObject *>(QLatin1StringView(name)) : nullptr;
}

} // namespace

TEST(HideQuestionWindow, AnswersOnceByButtonOrClosing)
{
    kit::HideQuestionWindow question;
    QList<bool> answers;
    const auto record = [&](bool confirmed) { answers.append(confirmed); };

    question.ask(kit::MenuBarIcon::hideTexts(u"<b>Vavi</b>"_s), record);
    ASSERT_NE(question.window(), nullptr);
    EXPECT_EQ(question.window()->title(), u"Hide the menu bar icon?"_s);
    QObject *confirm = button(question, "confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->property("text").toString(), u"Hide Icon"_s);
    QMetaObject::invokeMethod(confirm, "clicked");
    EXPECT_EQ(answers, QList<bool>{true});
    // An answer also ends the window, so the next question has to look its buttons up again.
    EXPECT_EQ(question.window(), nullptr);

    question.ask(kit::MenuBarIcon::hideTexts(u"Vavi"_s), record);
    QObject *cancel = button(question, "cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->property("text").toString(), u"Cancel"_s);
    QMetaObject::invokeMethod(cancel, "clicked");
    QMetaObject::invokeMethod(cancel, "clicked");
    // The second click on Cancel adds nothing: the callback runs once for each question.
    EXPECT_EQ(answers, (QList<bool>{true, false}));

    question.ask(kit::MenuBarIcon::hideTexts(u"Vavi"_s), record);
    // Asking again while a question is open answers the first one with false; the new one is still
    // waiting.
    question.ask(kit::MenuBarIcon::hideTexts(u"Vavi"_s), record);
    EXPECT_EQ(answers, (QList<bool>{true, false, false}));
    // Closing the window without choosing counts as Cancel.
    question.window()->close();
    EXPECT_EQ(answers, (QList<bool>{true, false, false, false}));
}
