/*
 * Drives the welcome window through its controller and reads back what the QML draws. The fixture
 * builds the controller and shows the window before each test; a test then changes the
 * controller's state, lets the pending events run and looks items up by object name to check their
 * text, place, size or pixels. A few tests go the other way, with a mouse click or a close event,
 * and look for the effect in the state or in the count of library openings. Whatever may take time
 * to reach its final size is polled, not read once.
 */
#include "app/onboarding/OnboardingQmlModule.h"
#include "app/onboarding/VaviWelcomeController.h"
#include "app/onboarding/VaviWelcomeWindow.h"
#include "kit/house/HouseAppearance.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCloseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using vavi::VaviWelcomeStep;

namespace {

// The real welcome window on the offscreen platform, over a controller with no services.
class VaviWelcomeWindowTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first Quick window sets up its scene graph, so
    // this runs once ahead of all the tests and not in SetUp().
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Installed before show() can build a window from this engine. It is given the same
        // appearance object that the last test switches between light and dark.
        app::OnboardingQmlModule::install(engine, &appearance);
        app::VaviWelcomeServices services;
        services.scheduler = &scheduler;
        // Ownership of the window goes to the caller and the fixture keeps a plain pointer to look
        // through. The closure reads the controller member, which is still null while the
        // controller is being constructed, so it may run only from show() onwards.
        services.makeWindow = [this](app::VaviWelcomeController &) {
            auto made = std::make_unique<app::VaviWelcomeWindow>(engine, *controller);
            window = made.get();
            return made;
        };
        services.showLibrary = [this] { ++libraryShows; };
        controller = std::make_unique<app::VaviWelcomeController>(std::move(services));
        controller->show();
        // A fatal failure in SetUp() keeps the test body from running, which is why the tests use
        // the window without checking it again.
        ASSERT_TRUE(window && window->root());
    }

    // Follows QObject parentage, so it suits the fixed parts such as the view and the dots;
    // shown() is for the rest.
    QQuickItem *find(const QString &name) const { return window->root()->findChild<QQuickItem *>(name); }
    // The titles of the buttons shown, through the item tree (a repeater's items are not its
    // QObject children).
    QStringList shownButtons() const
    {
        QStringList titles;
        QList<QQuickItem *> pending{window->root()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            // An item's isVisible() is also false when an ancestor is hidden, so buttons inside a
            // hidden part are left out. The 7 below is the length of the "button:" prefix.
            if (item->objectName().startsWith(u"button:"_s) && item->isVisible())
                titles << item->objectName().mid(7);
            pending << item->childItems();
        }
        // The walk takes items from the end of a stack, so its order is not the one on screen.
        // Sorting makes the result comparable, and expected lists must therefore be alphabetical,
        // not left to right.
        titles.sort();
        return titles;
    }
    // Runs only what is already pending and does not wait for animations, so sizes that may still
    // be changing are checked with qWaitFor.
    void settle() { QCoreApplication::processEvents(); }
    // The item named `name` in the window, found through the item tree (a loaded step or a
    // repeater's items are not QObject children of the root).
    QQuickItem *shown(const QString &name) const { return testenv::ViewSnippets::item(window->root(), name); }
    QString textOf(const QString &name) const
    {
        QQuickItem *found = shown(name);
        // A missing item gives a text naming it, so a comparison fails with a readable message
        // where a null pointer would crash.
        return found ? found->property("text").toString() : u"<none: "_s + name + u">"_s;
    }
    void showStep(VaviWelcomeStep step)
    {
        // The events run before the polish so that it works on the new step's items.
        controller->state().setStep(step);
        settle();
        testenv::ViewSnippets::polish(window->root());
    }

    // Members are destroyed in reverse order: the controller goes first, while the scheduler,
    // engine and appearance it was wired to still exist. Keep it declared after them.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    platform::ManualScheduler scheduler;
    std::unique_ptr<app::VaviWelcomeController> controller;
    app::VaviWelcomeWindow *window = nullptr;
    int libraryShows = 0;
};

TEST_F(VaviWelcomeWindowTest, FooterAndSizeFollowTheStep)
{
    // The rows hold while neither permission is given, hence Not Now on the accessibility step;
    // once it is on, that button reads Continue.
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
        // The width must match exactly but the height is only a floor, so content that measures
        // taller still passes: hello has to be 560 wide and at least 520 high.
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
    // Accessibility is switched on for the whole process. The guard turns it off again even when
    // an ASSERT leaves the test early.
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    controller->state().setStep(VaviWelcomeStep::clipboard);
    settle();
    QQuickItem *dots = find(u"dots"_s);
    ASSERT_TRUE(dots);
    QList<double> widths;
    for (QQuickItem *dot : dots->childItems())
        if (dot->height() == 6)
            widths << dot->width();
    // The current step's dot is 18 wide and the others 6. The widths are gathered afresh on each
    // poll because the change may be animated; for the third step they must end as 6, 6, 18, 6, 6.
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

// Where reading other programs' copies is already allowed, as it always is here, the step that
// asks for it is never shown, and the dots count only the four steps this computer shows: they
// walk 1, 2, 3, 4 of 4, never jumping from the second to the fourth of five.
TEST_F(VaviWelcomeWindowTest, TheDotsCountOnlyTheStepsShownHere)
{
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    // Set before the walk so that the clipboard step is already out of the count at the first dot.
    controller->state().setClipboardAllowed(true);
    QQuickItem *dots = find(u"dots"_s);
    ASSERT_TRUE(dots);
    const VaviWelcomeStep walk[] = {VaviWelcomeStep::hello, VaviWelcomeStep::accessibility, VaviWelcomeStep::tryIt,
                                    VaviWelcomeStep::done};
    // Inside this loop the name shown is the index and hides the fixture's lookup method. It
    // serves as both the place in the walk and the place among the drawn dots: tryIt has index 2
    // and reads "Step 3 of 4".
    for (int shown = 0; shown < 4; ++shown) {
        showStep(walk[shown]);
        QList<QQuickItem *> drawn = dots->childItems();
        drawn.removeIf([](const QQuickItem *dot) { return dot->height() != 6 || !dot->isVisible(); });
        EXPECT_EQ(drawn.size(), 4);
        // value() gives null for an index out of range, so a missing dot fails by timing out and
        // does not crash.
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.value(shown) && drawn.value(shown)->width() == 18; }, 2000))
            << "step " << shown;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dots);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), u"Step %1 of 4"_s.arg(shown + 1));
    }
}

TEST_F(VaviWelcomeWindowTest, BadMeasuredSizesAreIgnoredAndClosingFinishes)
{
    const QRect before = window->window().geometry();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so a plain test for zero or less would let it through.
    // The 500 by 1 size shows that a positive size can be refused too.
    for (const QSizeF size : {QSizeF(nan, 400), QSizeF(0, 400), QSizeF(500, 1), QSizeF(-5, -5)})
        window->placeWindow(size.width(), size.height());
    EXPECT_EQ(window->window().geometry(), before);

    // The window manager's close finishes the flow and only hides the window.
    QCloseEvent close;
    // sendEvent delivers at once, so the answer can be read on the next line. A QCloseEvent starts
    // out accepted, so false means that the window turned it down.
    QCoreApplication::sendEvent(&window->window(), &close);
    EXPECT_FALSE(close.isAccepted());
    settle();
    EXPECT_EQ(libraryShows, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(VaviWelcomeWindowTest, PermissionStepsShowEitherFormAndGoBack)
{
    app::VaviWelcomeState &state = controller->state();
    showStep(VaviWelcomeStep::accessibility);
    EXPECT_EQ(textOf(u"title"_s), u"Let Pellmar Clipboard paste for you"_s);
    EXPECT_TRUE(textOf(u"text"_s).contains(u"X server’s XTest extension"_s));
    // The second false shows that each form can be left again, not only entered.
    for (const bool on : {false, true, false}) {
        state.setAccessibilityOn(on);
        settle();
        SCOPED_TRACE(on);
        // The status text sits in the item held by the "item" property. It is fetched on each
        // pass, as a change of form may replace it.
        EXPECT_EQ(shown(u"status"_s)->property("item").value<QQuickItem *>()->property("text").toString(),
                  on ? u"Allowed"_s : u"Your X server has no XTest extension"_s);
        EXPECT_EQ(shown(u"appRow"_s)->property("highlighted").toBool(), !on);
        // No switch is drawn: nobody turns the server's extension on or off.
        EXPECT_EQ(shown(u"extensionState"_s)->property("text").toString(), on ? u"Offered"_s : u"Not offered"_s);
        EXPECT_EQ(shown(u"appSwitch"_s), nullptr);
        EXPECT_EQ(shownButtons(), (QStringList{u"Back"_s, on ? u"Continue"_s : u"Not Now"_s}));
    }
    // Searched for inside the card, because the step's own heading is also named "title".
    EXPECT_TRUE(testenv::ViewSnippets::item(shown(u"card"_s), u"title"_s)->property("text").toString()
                == u"X server"_s);

    showStep(VaviWelcomeStep::clipboard);
    EXPECT_TRUE(textOf(u"text"_s).endsWith(u"Nothing leaves this computer."_s)) << textOf(u"text"_s).toStdString();
    for (const bool allowed : {false, true, false}) {
        // Allowing it while its step is on screen does not move the flow on: the step's items are
        // still found below.
        state.setClipboardAllowed(allowed);
        settle();
        SCOPED_TRACE(allowed);
        EXPECT_EQ(textOf(u"choice"_s), allowed ? u"Allow"_s : u"Ask"_s);
        EXPECT_TRUE(shown(u"ring"_s)->isVisible()) << "the pop-up's ring is always drawn";
        EXPECT_EQ(shown(u"status"_s)->property("item").value<QQuickItem *>()->property("ok").toBool(), allowed);
    }
}

TEST_F(VaviWelcomeWindowTest, TryItLightsItsCapsInPlaceAndCopies)
{
    app::VaviWelcomeState &state = controller->state();
    // The Option trigger is worded as Alt here, and a double tap gives two caps, key0 and key1.
    state.setTrigger(vavi::VaviPanelTrigger::doubleOption, vavi::VaviShortcut::panelDefault);
    state.setDoubleTapAvailable(true);
    showStep(VaviWelcomeStep::tryIt);
    EXPECT_EQ(textOf(u"title"_s), u"Now double-tap Alt"_s);
    QQuickItem *first = shown(u"key0"_s);
    ASSERT_TRUE(first && shown(u"key1"_s));
    EXPECT_EQ(first->property("text").toString(), u"Alt"_s);
    state.setKeysDown(1);
    settle();
    // Compares the pointers: a press must change the existing cap, not rebuild the row, or "first"
    // would no longer be the cap on screen.
    EXPECT_EQ(shown(u"key0"_s), first) << "a press lights the cap it has";
    EXPECT_TRUE(first->property("down").toBool());
    EXPECT_FALSE(shown(u"key1"_s)->property("down").toBool());

    QQuickItem *copy = shown(u"copy"_s);
    // The point is in the button's own coordinates and mouseClick wants the window's, hence the
    // mapping. The state turns to copied although this fixture supplies no copyText closure.
    QTest::mouseClick(&window->window(), Qt::LeftButton, {}, copy->mapToScene({10, 16}).toPoint());
    settle();
    EXPECT_TRUE(state.copied());
    EXPECT_EQ(copy->property("text").toString(), u"Copied"_s);
    EXPECT_TRUE(textOf(u"text"_s).startsWith(u"You copied the line above."_s));

    // No X Input: the fallback's caps, joined by "+", the modifiers held.
    state.setDoubleTapAvailable(false);
    settle();
    QStringList caps;
    // Caps are numbered from 0 without gaps, so the first name not found ends the loop. The arrow
    // marks a cap drawn as held.
    for (int i = 0; QQuickItem *key = shown(u"key"_s + QString::number(i)); ++i)
        caps << key->property("text").toString() + (key->property("down").toBool() ? u"↓"_s : u""_s);
    EXPECT_EQ(caps, (QStringList{u"Super↓"_s, u"Ctrl↓"_s, u"V"_s}));
    EXPECT_EQ(textOf(u"title"_s), u"Now press Super+Ctrl+V"_s);

    // Off without a fallback: no caps at all.
    state.setTrigger(vavi::VaviPanelTrigger::off, std::nullopt);
    settle();
    EXPECT_EQ(shown(u"key0"_s), nullptr);
    EXPECT_EQ(textOf(u"title"_s), u"Now press the shortcut"_s);
}

TEST_F(VaviWelcomeWindowTest, DoneSwitchChangesOnlyTheStateAndTipsKeepTheirOrder)
{
    app::VaviWelcomeState &state = controller->state();
    state.setTrigger(vavi::VaviPanelTrigger::doubleShift, std::nullopt);
    showStep(VaviWelcomeStep::done);
    EXPECT_TRUE(textOf(u"text"_s).startsWith(u"Copy as usual. Double-tap Shift whenever"_s));
    EXPECT_TRUE(state.opensAtLogin());
    QQuickItem *toggle = shown(u"loginSwitch"_s);
    ASSERT_TRUE(toggle);
    // Mapped once and used for both clicks: the first turns the switch off, the second turns it on
    // again.
    const QPoint middle = toggle->mapToScene({19, 11}).toPoint();
    QTest::mouseClick(&window->window(), Qt::LeftButton, {}, middle);
    settle();
    EXPECT_FALSE(state.opensAtLogin());
    EXPECT_EQ(libraryShows, 0) << "the switch acts on nothing but the state";
    QTest::mouseClick(&window->window(), Qt::LeftButton, {}, middle);
    settle();
    EXPECT_TRUE(state.opensAtLogin());

    QList<qreal> tipsX;
    for (const QString &label : {u"quick paste"_s, u"plain text"_s, u"actions"_s}) {
        QQuickItem *tip = shown(u"tip:"_s + label);
        ASSERT_TRUE(tip) << label.toStdString();
        // Scene coordinates, so that tips with different parents can be compared. The labels are
        // listed in the expected order from left to right.
        tipsX << tip->mapToScene({0, 0}).x();
    }
    EXPECT_TRUE(std::is_sorted(tipsX.begin(), tipsX.end()));
    QQuickItem *range = shown(u"chip:1–9"_s);
    ASSERT_TRUE(range);
    for (const QString &key : {u"Ctrl"_s, u"Shift"_s, u"↩"_s, u"K"_s}) {
        QQuickItem *chip = shown(u"chip:"_s + key);
        ASSERT_TRUE(chip) << key.toStdString();
        EXPECT_GE(chip->width(), 22);
        EXPECT_GE(chip->height(), 22);
    }
    // 22 is the least size of a chip, not a fixed one: the three characters of the range must make
    // its chip wider than a single key's.
    EXPECT_GT(range->width(), shown(u"chip:K"_s)->width());
    EXPECT_GT(range->width(), shown(u"chip:↩"_s)->width());
}

TEST_F(VaviWelcomeWindowTest, EveryStepDrawsInBothAppearancesAndThePictureStaysLight)
{
    controller->state().setTrigger(vavi::VaviPanelTrigger::doubleOption, std::nullopt);
    showStep(VaviWelcomeStep::hello);
    EXPECT_EQ(textOf(u"hint"_s), u"Alt Alt"_s);
    // Both lambdas look their item up on every call, since the loop below leaves the hello step
    // and comes back to it, and an item kept from the first visit could be gone.
    const auto pictureAt = [&](QPointF local) {
        QQuickItem *picture = shown(u"picture"_s);
        return picture ? picture->mapToScene(local).toPoint() : QPoint();
    };
    const auto chipAt = [&] {
        QQuickItem *chip = shown(u"chip:Text"_s);
        return chip ? chip->mapToScene({3, 13}).toPoint() : QPoint();
    };
    QList<QColor> picture, chip;
    for (const auto preference : {kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark}) {
        appearance.setPreference(preference);
        // The cast relies on the steps being numbered 0 to 4, with hello as 0, the one step
        // sampled below.
        for (int raw = 0; raw < 5; ++raw) {
            showStep(VaviWelcomeStep(raw));
            const QImage grab = window->window().grabWindow();
            ASSERT_FALSE(grab.isNull()) << raw;
            if (raw == 0) {
                // Scene points index the image directly, which holds at a device pixel ratio of 1.
                picture << grab.pixelColor(pictureAt({20, 100}));
                chip << grab.pixelColor(chipAt());
            }
        }
    }
    // One sample per appearance, light first and then dark. Fatal, because the lines below index
    // both entries.
    ASSERT_EQ(picture.size(), 2);
    EXPECT_EQ(picture[0], picture[1]) << "the picture keeps its light colours";
    // Equal colours could also be equally dark, so this checks, on a scale up to 255, that the
    // shared colour is a light one.
    EXPECT_GT(picture[1].lightness(), 180);
    EXPECT_NE(chip[0], chip[1]) << "the chips follow the appearance";
}

} // namespace
