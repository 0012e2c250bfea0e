/*
 * Checks the settings view's pause button by clicking it in a software-rendered window and reading
 * `pausedUntil` back from the engine. The fixture loads the button from a QML snippet, then gives
 * it the engine and a calendar, and each test sets the rig's clock before it acts because the
 * expected ends are worked out from that time. One test goes through the menu and the resume
 * button, the other writes `pausedUntil` straight into the settings, and both then look at which
 * of the two faces is visible.
 */
#include "app/settings/SettingsQmlModule.h"
#include "app/settings/pages/SettingsPause.h"

#include "tests/core/capture/EngineRig.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

kit::Date at(int year, int month, int day, int hour, int minute)
{
    return kit::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()));
}

// The pause button over a real engine whose clock the test moves; days end at midnight UTC.
class SettingsPauseButtonTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first QQuickWindow exists, and `window` is a
    // member, so SetUp would be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Comes before the load, whose snippet imports Pellmar.Settings through this same QML
        // engine.
        app::SettingsQmlModule::install(qml);
        window.resize(400, 200);
        button = snippets.load(u"SettingsPauseButton {}"_s);
        ASSERT_TRUE(button);
        button->setProperty("engine", QVariant::fromValue<QObject *>(rig.engine.get()));
        button->findChild<app::SettingsPause *>(u"pause"_s)->setCalendar(vavi::Calendar{});
    }
    void TearDown() override { snippets.clear(); }

    QQuickItem *face(const QString &name)
    {
        testenv::ViewSnippets::polish(button);
        return testenv::ViewSnippets::item(button, name);
    }
    // Opens the pause menu and picks its entry `index`; false when there was no menu.
    bool pick(int index)
    {
        QQuickItem *pause = face(u"pauseButton"_s);
        if (!pause->isVisible())
            return false;
        // The point (10, 10) is in the button's own coordinates, while the click needs window
        // coordinates.
        QTest::mouseClick(&window, Qt::LeftButton, {}, pause->mapToScene({10, 10}).toPoint());
        auto *menu = pause->property("openMenu").value<QObject *>();
        if (!menu || menu->property("count").toInt() != 3)
            return false;
        QQuickItem *entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, index));
        titles.append(entry->property("text").toString());
        // Emitting the signal runs the entry's action without a click passing through the menu, so
        // the menu is closed by hand afterwards.
        QMetaObject::invokeMethod(entry, "triggered");
        QMetaObject::invokeMethod(menu, "close");
        return true;
    }

    // Order matters: members are destroyed from the bottom up, so the snippets go before the
    // window and QML engine they refer to.
    enginetest::Rig rig;
    QQmlEngine qml;
    QQuickWindow window;
    testenv::ViewSnippets snippets{qml, window, u"import QtQuick\nimport Pellmar.Settings\n"_s};
    QQuickItem *button = nullptr;
    QStringList titles;
};

TEST_F(SettingsPauseButtonTest, EachEntryPausesUntilItsEndAndResumeClearsIt)
{
    struct Case {
        int entry;
        kit::Date now;
        kit::Date until;
    };
    // An hour is added to the clock (10:15 gives 11:15), tomorrow is the next midnight (23:50
    // gives 0:00, ten minutes on), and the last has no real end.
    const Case cases[] = {
        {0, at(2026, 3, 4, 10, 15), at(2026, 3, 4, 11, 15)},
        {1, at(2026, 3, 4, 23, 50), at(2026, 3, 5, 0, 0)},
        {2, at(2026, 3, 4, 10, 15), vavi::VaviEngine::distantFuture},
    };
    for (const Case &c : cases) {
        rig.clock->setNow(c.now);
        ASSERT_TRUE(pick(c.entry));
        EXPECT_EQ(rig.engine->settings().pausedUntil, c.until);
        EXPECT_TRUE(face(u"resumeButton"_s)->isVisible());
        EXPECT_FALSE(face(u"pauseButton"_s)->isVisible());
        // Resuming also brings back the pause face, which the next case's `pick` needs to find
        // visible.
        QTest::mouseClick(&window, Qt::LeftButton, {}, face(u"resumeButton"_s)->mapToScene({10, 10}).toPoint());
        EXPECT_EQ(rig.engine->settings().pausedUntil, std::nullopt);
        EXPECT_TRUE(face(u"pauseButton"_s)->isVisible());
    }
    EXPECT_EQ(titles, (QStringList{u"Pause for 1 Hour"_s, u"Pause Until Tomorrow"_s, u"Pause Until I Resume"_s}));
}

TEST_F(SettingsPauseButtonTest, APauseSetElsewhereOrAlreadyOverShowsTheRightFace)
{
    rig.clock->setNow(at(2026, 3, 4, 10, 15));
    rig.engine->updateSettings([](vavi::VaviSettings &s) { s.pausedUntil = at(2026, 3, 4, 12, 0); });
    EXPECT_TRUE(face(u"resumeButton"_s)->isVisible());
    // A pause already over offers the menu again.
    rig.engine->updateSettings([](vavi::VaviSettings &s) { s.pausedUntil = at(2026, 3, 4, 9, 0); });
    EXPECT_TRUE(face(u"pauseButton"_s)->isVisible());
    EXPECT_FALSE(face(u"resumeButton"_s)->isVisible());
    EXPECT_EQ(face(u"pauseButton"_s)->height(), 28);
    // An end that is no number is no pause.
    rig.engine->updateSettings([](vavi::VaviSettings &s) { s.pausedUntil = kit::Date{std::nan("")}; });
    EXPECT_TRUE(face(u"pauseButton"_s)->isVisible());
}

} // namespace
