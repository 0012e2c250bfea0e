#include "app/onboarding/OnboardingQmlModule.h"
#include "app/onboarding/VaviWelcomeController.h"
#include "app/onboarding/VaviWelcomeWindow.h"
#include "kit/house/HouseAppearance.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCloseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using vavi::VaviWelcomeStep;

namespace {

// The real welcome window on the offscreen platform, over a controller with no services.
class VaviWelcomeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::OnboardingQmlModule::install(engine, &appearance);
        app::VaviWelcomeServices services;
        services.scheduler = &scheduler;
        services.makeWindow = [this](app::VaviWelcomeController &) {
            auto made = std::make_unique<app::VaviWelcomeWindow>(engine, *controller);
            window = made.get();
            return made;
        };
        services.showLibrary = [this] { ++libraryShows; };
        controller = std::make_unique<app::VaviWelcomeController>(std::move(services));
        controller->show();
        ASSERT_TRUE(window && window->root());
    }

    QQuickItem *find(const QString &name) const { return window->root()->findChild<QQuickItem *>(name); }
    // The titles of the buttons shown, through the item tree (a repeater's items are not its
    // QObject children).
    QStringList shownButtons() const
    {
        QStringList titles;
        QList<QQuickItem *> pending{window->root()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (item->objectName().startsWith(u"button:"_s) && item->isVisible())
                titles << item->objectName().mid(7);
            pending << item->childItems();
        }
        titles.sort();
        return titles;
    }
    void settle() { QCoreApplication::processEvents(); }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    platform::ManualScheduler scheduler;
    std::unique_ptr<app::VaviWelcomeController> controller;
    app::VaviWelcomeWindow *window = nullptr;
    int libraryShows = 0;
};

TEST_F(VaviWelcomeWindowTest, FooterAndSizeFollowTheStep)
{
    const struct {
        VaviWelcomeStep step;
        QStringList buttons;
        QSizeF least;
    } cases[] = {
        {VaviWelcomeStep::hello, {u"Continue"_s}, {560, 520}},
        {VaviWelcomeStep::accessibility, {u"Back"_s, u"Not Now"_s}, {580, 556}},
        {VaviWelcomeStep::clipboard, {u"Back"_s, u"Not Now"_s, u"Open System Settings"_s}, {560, 532}},
        {VaviWelcomeStep::tryIt, {u"Back"_s, u"Skip"_s}, {600, 540}},
        {VaviWelcomeStep::done, {u"Back"_s, u"Done"_s}, {540, 500}},
    };
    EXPECT_EQ(window->window().title(), u"Welcome to Pellmar Clipboard"_s);
    EXPECT_EQ(window->window().cornerRadius(), 22);
    for (const auto &c : cases) {
        controller->state().setStep(c.step);
        settle();
        EXPECT_EQ(shownButtons(), c.buttons) << vavi::rawValue(c.step);
        QQuickItem *view = find(u"view"_s);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->width(), c.least.width());
        EXPECT_GE(view->height(), c.least.height());
        // The window follows the measured size (at once in a test: the platform has no motion).
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->window().width() == int(c.least.width()); }, 3000))
            << vavi::rawValue(c.step);
    }
}

TEST_F(VaviWelcomeWindowTest, DotsReadTheStep)
{
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    controller->state().setStep(VaviWelcomeStep::clipboard);
    settle();
    QQuickItem *dots = find(u"dots"_s);
    ASSERT_TRUE(dots);
    QList<double> widths;
    for (QQuickItem *dot : dots->childItems())
        if (dot->height() == 6)
            widths << dot->width();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        widths.clear();
        for (QQuickItem *dot : dots->childItems())
            if (dot->height() == 6)
                widths << dot->width();
        return widths == QList<double>{6, 6, 18, 6, 6};
    }, 2000)) << widths.size();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dots);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Step 3 of 5"_s);
}

TEST_F(VaviWelcomeWindowTest, BadMeasuredSizesAreIgnoredAndClosingFinishes)
{
    const QRect before = window->window().geometry();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QSizeF size : {QSizeF(nan, 400), QSizeF(0, 400), QSizeF(500, 1), QSizeF(-5, -5)})
        window->placeWindow(size.width(), size.height());
    EXPECT_EQ(window->window().geometry(), before);

    // The window manager's close finishes the flow and only hides the window.
    QCloseEvent close;
    QCoreApplication::sendEvent(&window->window(), &close);
    EXPECT_FALSE(close.isAccepted());
    settle();
    EXPECT_EQ(libraryShows, 1);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
