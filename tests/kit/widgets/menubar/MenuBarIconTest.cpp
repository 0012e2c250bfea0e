/*
 * Runs the menu bar icon against a fake status item, a settings file of its own and scripted time,
 * buttons and pointer. Clicks on the fake item go through the icon and come back as lines in a
 * call list, such as "open 200,5" or "close". The tests cover the stored choice to show the icon,
 * the point a panel opens at, the question asked before hiding, and which part of the panel counts
 * as holding the pointer.
 */
#include "kit/widgets/menubar/MenuBarIcon.h"

#include "platform/fake/FakeStatusItem.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

using kit::MenuBarIcon;

// A question answered by the test.
class ScriptedQuestion final : public kit::HideQuestion {
public:
    void ask(const Texts &texts, std::function<void(bool)> answer) override
    {
        // The texts and the callback are kept, so the test can look at the question first and
        // answer it later, more than once if it likes.
        asked = texts;
        m_answer = std::move(answer);
    }
    void answer(bool confirmed) { m_answer(confirmed); }
    std::optional<Texts> asked;

private:
    std::function<void(bool)> m_answer;
};

class MenuBarIconTest : public ::testing::Test {
protected:
    // A fresh folder for each test keeps a choice stored by one from reaching the next.
    void SetUp() override { m_defaults.emplace(kit::UserDefaults::atPath(testenv::freshFolder(u"icon"_s) + u"/host.conf"_s)); }

    // The callbacks read the fixture's fields when they are called, so a test can change time,
    // buttons or pointer after the icon is made. They capture the fixture itself, so the icon must
    // not outlive it.
    std::unique_ptr<MenuBarIcon> makeIcon(QImage image = QImage(32, 32, QImage::Format_ARGB32))
    {
        return std::make_unique<MenuBarIcon>(
            m_item, *m_defaults, std::move(image), u"Pellmar Clipboard"_s,
            MenuBarIcon::Calls{.open = [this](QPoint at) { m_calls.append(u"open %1,%2"_s.arg(at.x()).arg(at.y())); },
                               .close = [this] { m_calls.append(u"close"_s); }},
            MenuBarIcon::Pointer{.now = [this] { return m_now; },
                                 .buttonsDown = [this] { return m_down; },
                                 .position = [this] { return m_pointer; }});
    }

    platform::FakeStatusItem m_item;
    std::optional<kit::UserDefaults> m_defaults;
    QStringList m_calls;
    double m_now = 50;
    bool m_down = false;
    QPoint m_pointer;
};

} // namespace

TEST_F(MenuBarIconTest, TheDefaultShowsAndHidesTheItem)
{
    // With no value, or with one that isn't a yes-or-no value, the icon is shown; only a stored
    // false hides it.
    for (const QVariant &stored : {QVariant(), QVariant(u"yes"_s), QVariant(3)}) {
        if (stored.isValid())
            m_defaults->setValue(u"showsMenuBarIcon"_s, stored);
        EXPECT_TRUE(MenuBarIcon::showsIcon(*m_defaults)) << stored.toString().toStdString();
    }
    // Clears the 3 the loop left behind, so the icon starts with no stored choice.
    m_defaults->remove(u"showsMenuBarIcon"_s);
    auto icon = makeIcon(QImage(4096, 4096, QImage::Format_ARGB32));
    EXPECT_TRUE(m_item.isShown());
    EXPECT_EQ(m_item.title(), u"Pellmar Clipboard"_s);
    // An oversized 4096 by 4096 image reaches the item as 64 by 64.
    EXPECT_EQ(m_item.icon().size(), QSize(64, 64));

    m_item.activate(QPoint(10, 0));
    EXPECT_TRUE(icon->clicks().isOpen());
    // Hiding the icon while its panel is open closes the panel too; otherwise it would stay up
    // with no icon to close it by.
    icon->setShowsIcon(false);
    EXPECT_FALSE(icon->clicks().isOpen());
    EXPECT_FALSE(m_item.isShown());
    EXPECT_EQ(m_calls.last(), u"close"_s);
    EXPECT_FALSE(MenuBarIcon::showsIcon(*m_defaults));
    // Hiding twice withdraws the item once.
    icon->setShowsIcon(false);
    EXPECT_EQ(m_item.withdrawals(), 1);
    icon->setShowsIcon(true);
    EXPECT_TRUE(m_item.isShown());
    // One show came from making the icon, the second from switching it back on.
    EXPECT_EQ(m_item.shows(), 2);

    // Read back from the file, as the next start of the application reads it.
    icon->setShowsIcon(false);
    icon.reset();
    // Leaves the fake item withdrawn before the next icon is made, so the last check shows that
    // making an icon with a stored false doesn't bring it up.
    m_item.withdraw();
    const auto reread = kit::UserDefaults::atPath(m_defaults->filePath());
    EXPECT_FALSE(MenuBarIcon::showsIcon(reread));
    const auto hidden = makeIcon();
    EXPECT_FALSE(m_item.isShown());
}

TEST_F(MenuBarIconTest, ClicksOpenAtTheirPointHeldToTheScreen)
{
    const auto icon = makeIcon(QImage());
    EXPECT_TRUE(m_item.icon().isNull());
    m_item.activate(QPoint(200, 5));
    EXPECT_EQ(m_calls, QStringList{u"open 200,5"_s});
    // This click closes the panel, so the next one opens it again and records a new point.
    m_item.activate(QPoint(210, 5));
    // Both coordinates lie off the screen: -50 is held to the left edge and 1 << 30 to the bottom
    // edge of the whole virtual desktop.
    m_item.activate(QPoint(-50, 1 << 30));
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(m_calls.last(), u"open %1,%2"_s.arg(screen.left()).arg(screen.bottom()));
}

TEST_F(MenuBarIconTest, HidingAsksFirstAndCancelChangesNothing)
{
    const auto icon = makeIcon();
    m_item.activate(QPoint(1, 1));
    ScriptedQuestion question;
    icon->confirmHide(u"Vavi"_s, question);
    // The open panel is closed when the question is asked, before there is an answer.
    EXPECT_FALSE(icon->clicks().isOpen());
    ASSERT_TRUE(question.asked);
    EXPECT_EQ(question.asked->message, u"Hide the menu bar icon?"_s);
    EXPECT_EQ(question.asked->information, u"Vavi keeps running. To show the icon again, open Vavi from the application menu: "
                                           u"Settings opens, with the switch in General."_s);
    EXPECT_EQ(question.asked->confirm, u"Hide Icon"_s);
    EXPECT_EQ(question.asked->cancel, u"Cancel"_s);
    question.answer(false);
    EXPECT_TRUE(m_item.isShown());
    // Cancel stores nothing at all, not even a true, so the setting stays at its default.
    EXPECT_FALSE(m_defaults->contains(u"showsMenuBarIcon"_s));
    question.answer(true);
    EXPECT_FALSE(m_item.isShown());
}

TEST_F(MenuBarIconTest, ThePointerCountsOnlyInThePanelsContent)
{
    // Left and top move in by 20 and 10, to 120 and 110; the width is 300 - 20 - 40 = 240 and the
    // height 200 - 10 - 30 = 160.
    EXPECT_EQ(MenuBarIcon::contentRect(QRect(100, 100, 300, 200), QMargins(20, 10, 40, 30)), QRect(120, 110, 240, 160));
    // The margins take 80 of a width of 50 and 30 of a height of 20; the size stops at zero
    // instead of turning negative.
    EXPECT_EQ(MenuBarIcon::contentRect(QRect(100, 100, 50, 20), QMargins(40, 15, 40, 15)).size(), QSize(0, 0));

    const auto icon = makeIcon();
    QWindow panel;
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(100, 100, 300, 200);
    icon->setPanel(&panel);
    icon->setPanelRoom(QMargins(20, 10, 40, 30));
    // Inside the content by the geometry set above, but a panel that isn't visible never holds the
    // pointer.
    m_pointer = QPoint(130, 120);
    EXPECT_FALSE(icon->pointerIsInPanel());
    panel.show();
    // Read after showing, since the window system may place the window elsewhere; the points below
    // are counted from where it really is.
    const QRect frame = panel.frameGeometry();
    // 25 and 15 lie just past the left margin of 20 and the top margin of 10.
    m_pointer = frame.topLeft() + QPoint(25, 15);
    EXPECT_TRUE(icon->pointerIsInPanel());
    EXPECT_TRUE(icon->pointerIsOnIconOrPanel());
    EXPECT_FALSE(icon->pointerIsOnIcon());
    // Within the window but still in its margin, so it counts as outside the panel.
    m_pointer = frame.topLeft() + QPoint(5, 5);
    EXPECT_FALSE(icon->pointerIsOnIconOrPanel());
}
