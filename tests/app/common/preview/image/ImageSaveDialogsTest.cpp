/*
 * Checks the two questions that saving an image puts to the user: where to save it, and the
 * message shown when that failed. The tests find each dialog by its object name in the window and
 * answer it by invoking accept or reject. A callback gets one answer, a path or nothing, and a new
 * question first answers the open one with nothing.
 */
#include "app/common/preview/image/ImageSaveDialogs.h"

#include "app/common/qml/CommonQmlModule.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

using app::ImageSaveDialogs;
using namespace Qt::StringLiterals;

namespace {

struct DialogRig {
    // This body runs after `dialogs` is constructed, so the module is in place for the first
    // question but not for that constructor.
    DialogRig() { app::CommonQmlModule::install(engine); }

    QObject *dialog(const char *name) const
    {
        // Null until there is a window, and null for an unknown name. The tests look the dialog up
        // again after each question instead of keeping the old pointer.
        return dialogs.window() ? dialogs.window()->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
    }

    // Declared before `dialogs`, which is given a reference to it and so has to be destroyed
    // first.
    QQmlEngine engine;
    ImageSaveDialogs dialogs{engine};
};

TEST(ImageSaveDialogs, ProposesTheNameAndAnswersOnceWithThePathOrNothing)
{
    DialogRig rig;
    std::vector<std::optional<QString>> answers;
    rig.dialogs.chooseSaveFile(u"Image 2025-03-08.png"_s, [&](std::optional<QString> path) { answers.push_back(path); });
    QObject *fileDialog = rig.dialog("fileDialog");
    ASSERT_NE(fileDialog, nullptr);
    EXPECT_TRUE(rig.dialogs.window()->isVisible());
    // Only the end is compared, as the start folder differs between machines.
    EXPECT_TRUE(fileDialog->property("selectedFile").toUrl().toLocalFile().endsWith(u"/Image 2025-03-08.png"_s))
        << fileDialog->property("selectedFile").toUrl().toString().toStdString();
    QMetaObject::invokeMethod(fileDialog, "reject");
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers.front(), std::nullopt);

    rig.dialogs.chooseSaveFile(u"Image 2025-03-08.jpeg"_s, [&](std::optional<QString> path) { answers.push_back(path); });
    fileDialog = rig.dialog("fileDialog");
    ASSERT_NE(fileDialog, nullptr);
    // Accepted as proposed, the copy goes to the start folder under the proposed name.
    QMetaObject::invokeMethod(fileDialog, "accept");
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers.back(), ImageSaveDialogs::startFolder().toLocalFile() + u"/Image 2025-03-08.jpeg"_s);
}

TEST(ImageSaveDialogs, ANewQuestionCancelsTheOpenOne)
{
    DialogRig rig;
    std::vector<std::optional<QString>> answers;
    rig.dialogs.chooseSaveFile(u"Image 2025-03-08.png"_s, [&](std::optional<QString> path) { answers.push_back(path); });
    int dismissed = 0;
    // Asked while the file dialog is still open, so the first callback must hear "nothing" before
    // this call returns.
    rig.dialogs.showFailure(u"The disk is full."_s, [&] { ++dismissed; });
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers.front(), std::nullopt);
    QObject *message = rig.dialog("messageDialog");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), u"The image couldn’t be saved."_s);
    EXPECT_EQ(message->property("informativeText").toString(), u"The disk is full."_s);
    QMetaObject::invokeMethod(message, "accept");
    EXPECT_EQ(dismissed, 1);
}

} // namespace
