#include "tests/app/panel/PanelControllerRig.h"

#include "app/panel/cards/PanelMenus.h"
#include "app/panel/glass/PanelGlassShadow.h"

#include "app/panel/list/PanelListModel.h"
#include "app/panel/window/PanelPlacement.h"
#include "app/common/pictures/ViewPictures.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using app::KeyPanel;
using app::PanelPlacement;
using app::GlassStyle;
using app::VaviPanelController;
using paneltest::ControllerRig;
using Close = vavi::VaviPanelFocus::Close;

namespace {

int keyPanelCount()
{
    int count = 0;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        count += qobject_cast<KeyPanel *>(window) ? 1 : 0;
    return count;
}

QPointF cardCorner(const KeyPanel &panel)
{
    return PanelPlacement::cardTopLeft(panel.geometry().toRectF());
}

// Rows and previews ask the window's own engine for file icons and application glyphs.
TEST(VaviPanelController, TheWindowsEngineServesThePanelsPictures)
{
    ControllerRig rig(paneltest::View::stand_in);
    rig.controller->showPanel();
    ASSERT_NE(rig.controller->qmlEngine(), nullptr);
    EXPECT_NE(rig.controller->qmlEngine()->imageProvider(QString(app::ViewPictures::imageProviderName)), nullptr);
}

// A window manager may hold the display while it takes in a newly mapped window, so the front
// is asked for before the panel's window is mapped, at the first show and at later ones.
TEST(VaviPanelController, AsksForTheFrontBeforeItMapsThePanel)
{
    ControllerRig rig(paneltest::View::stand_in);
    QList<bool> shownWhenAsked;
    rig.front->asked = [&] { shownWhenAsked.append(rig.controller->panel() && rig.controller->panel()->isVisible()); };
    for (int show = 1; show <= 2; ++show) {
        shownWhenAsked.clear();
        rig.controller->showPanel();
        EXPECT_FALSE(shownWhenAsked.isEmpty()) << "show " << show;
        EXPECT_FALSE(shownWhenAsked.contains(true)) << "show " << show;
        EXPECT_EQ(rig.controller->model().target(), rig.front->front);
        rig.controller->hidePanel(Close::dismissed);
        rig.manual.advance(10);
        ASSERT_FALSE(rig.controller->panel()->isVisible());
    }
}

TEST(VaviPanelController, NothingIsBuiltBeforeTheFirstShow)
{
    ControllerRig rig(paneltest::View::stand_in);
    const int before = keyPanelCount();
    rig.controller->model();
    EXPECT_EQ(rig.controller->qmlEngine(), nullptr);
    EXPECT_EQ(rig.controller->panel(), nullptr);
    EXPECT_EQ(keyPanelCount(), before);
    // A hide before any show tells nobody but still clears the monitors.
    rig.controller->hidePanel(Close::dismissed);
    EXPECT_EQ(rig.removals, 1);
    EXPECT_FALSE(rig.focus->isOpen());

    QSignalSpy built(rig.controller.get(), &VaviPanelController::panelBuilt);
    rig.controller->showPanel();
    ASSERT_NE(rig.controller->panel(), nullptr);
    EXPECT_EQ(built.count(), 1);
    EXPECT_NE(rig.controller->qmlEngine(), nullptr);
    EXPECT_TRUE(rig.controller->panel()->isVisible());
    EXPECT_TRUE(rig.controller->isShown());
    EXPECT_EQ(rig.installs, 1);
    EXPECT_EQ(rig.draftsCommitted, 1);
    EXPECT_TRUE(rig.focus->isOpen());
    EXPECT_EQ(rig.controller->model().target(), rig.front->front);
    const GlassStyle::Metrics regular = GlassStyle::metrics(vavi::VaviPanelSize::regular, true);
    EXPECT_EQ(rig.controller->panel()->geometry().size().toSizeF(), regular.windowSize());
    // The root view fills the window.
    QQuickItem *root = rig.controller->rootView();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size(), regular.windowSize());
    EXPECT_TRUE(root->property("shown").toBool());
    EXPECT_NE(root->property("cards").value<QObject *>(), nullptr);

    // A second show builds nothing more.
    rig.controller->showPanel();
    EXPECT_EQ(built.count(), 1);
    EXPECT_EQ(rig.installs, 2);
}

TEST(VaviPanelController, TheRootViewShowsTheCardsAndAsksThroughTheRouting)
{
    ControllerRig rig(paneltest::View::real);
    rig.engine.copyAndTick(enginetest::textCopy(u"first"_s));
    rig.controller->showPanel();
    QQuickItem *root = rig.controller->rootView();
    ASSERT_NE(root, nullptr);
    const GlassStyle::Metrics regular = GlassStyle::metrics(vavi::VaviPanelSize::regular, true);
    EXPECT_EQ(QSizeF(root->width(), root->height()), regular.windowSize());
    EXPECT_TRUE(root->property("shown").toBool());
    rig.controller->hidePanel(Close::dismissed);
    EXPECT_FALSE(root->property("shown").toBool());

    // The cards' close travels as an effect to the routing.
    QMetaObject::invokeMethod(root->property("cards").value<QObject *>(), "close");
    ASSERT_FALSE(rig.effects.isEmpty());
    EXPECT_EQ(rig.effects.constLast().kind(), vavi::VaviPanelEffect::Case::close);
}

// The first show blurs the cards' shadows on its warm-up thread; the cards must ask for those
// very shadows, or the first frame blurs them again itself.
TEST(VaviPanelController, TheWarmUpsShadowsAreTheOnesTheCardsDraw)
{
    ControllerRig rig(paneltest::View::real);
    rig.controller->showPanel();
    QQuickItem *root = rig.controller->rootView();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(rig.controller->metrics());
    const std::vector<app::FirstShowShadow> warmed = VaviPanelController::cardShadows(*rig.controller->metrics(), nullptr);
    int drawn = 0;
    for (const QQuickItem *item : root->findChildren<QQuickItem *>()) {
        const auto *shadow = qobject_cast<const app::PanelGlassShadow *>(item);
        if (!shadow)
            continue;
        ++drawn;
        const double reach = app::PanelGlassShadow::reach;
        const QSizeF card(shadow->width() - 2 * reach, shadow->height() - 2 * reach);
        const bool asked = std::ranges::any_of(warmed, [&](const app::FirstShowShadow &made) {
            return made.card == card && made.cornerRadius == shadow->cornerRadius() && made.wide == shadow->wide()
                   && made.tight == shadow->tight();
        });
        EXPECT_TRUE(asked) << card.width() << " x " << card.height() << ", radius " << shadow->cornerRadius();
    }
    EXPECT_EQ(drawn, int(warmed.size()));
}

// The desktop's reduce-motion wish reaches the root view, whether it comes before the window
// is built or while it is up.
TEST(VaviPanelController, TheRootViewFollowsTheReduceMotionWish)
{
    ControllerRig rig(paneltest::View::real);
    rig.controller->setReduceMotion(true);
    rig.controller->showPanel();
    QQuickItem *root = rig.controller->rootView();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->property("reduceMotion").toBool());
    EXPECT_EQ(root->property("motionDuration").toInt(), 150);
    rig.controller->setReduceMotion(false);
    EXPECT_FALSE(root->property("reduceMotion").toBool());
    EXPECT_GT(root->property("motionDuration").toInt(), 150);
}

// A menu opened in the panel lies inside the window's shape while it shows, and hiding the
// panel closes it, so the next show finds none open.
TEST(VaviPanelController, AnOpenMenuIsInsideTheShapeAndClosesWithThePanel)
{
    ControllerRig rig(paneltest::View::real);
    rig.copyFromApps(int(app::PanelMenus::appLimit));
    rig.controller->showPanel();
    KeyPanel *panel = rig.controller->panel();
    ASSERT_TRUE(panel && rig.controller->rootView());
    auto *button = rig.controller->rootView()->findChild<QQuickItem *>(u"appMenu"_s);
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_FALSE(panel->hasOpenMenu());
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier,
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    QCoreApplication::processEvents();
    QPointer<QObject> menu = button->property("openMenu").value<QObject *>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(panel->hasOpenMenu());
    // The menu settles its place and the panel its shape in the passes after the click; a busy
    // machine may need more than one. Only the part inside the window can be drawn, and the
    // style may place a menu as tall as the window a pixel past its edge (font metrics differ
    // between machines), so the shape is compared with the part inside.
    const QRect window(QPoint(), panel->size());
    const auto menuRect = [&] {
        return menu->property("windowRect").toRectF().toAlignedRect().intersected(window);
    };
    (void)QTest::qWaitFor([&] { return QRegion(menuRect()).subtracted(panel->shape()).isEmpty(); });
    const QRect whole = menu->property("windowRect").toRectF().toAlignedRect();
    const QRect rect = menuRect();
    EXPECT_TRUE(whole.adjusted(1, 1, -1, -1).isEmpty() || window.contains(whole.adjusted(1, 1, -1, -1)))
        << "the menu shows whole: " << whole.x() << "," << whole.y() << " " << whole.width() << "×"
        << whole.height();
    ASSERT_FALSE(QRegion(rect).subtracted(KeyPanel::cardRegion(*rig.controller->metrics())).isEmpty())
        << "the menu lies within the cards";
    EXPECT_TRUE(QRegion(rect).subtracted(panel->shape()).isEmpty())
        << rect.x() << "," << rect.y() << " " << rect.width() << "×" << rect.height();

    rig.controller->hidePanel(Close::dismissed);
    EXPECT_FALSE(panel->hasOpenMenu());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->property("visible").toBool(); }));
    // The menu's room goes back to what is below.
    EXPECT_EQ(panel->shape(), KeyPanel::cardRegion(*rig.controller->metrics()));
    rig.controller->showPanel();
    EXPECT_FALSE(panel->hasOpenMenu());
    EXPECT_EQ(button->property("openMenu").value<QObject *>(), nullptr);
}

TEST(VaviPanelController, HidingTellsTheFocusKeeperOnceAndUnmapsAfterTheFade)
{
    ControllerRig rig;
    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    QSignalSpy unmapped(rig.controller.get(), &VaviPanelController::panelUnmapped);

    rig.controller->hidePanel(Close::clickedOutside);
    EXPECT_FALSE(rig.controller->isShown());
    EXPECT_FALSE(rig.focus->isOpen());
    EXPECT_EQ(rig.removals, 1);
    EXPECT_TRUE(panel.isVisible()) << "the cards fade before the window goes";
    // The focus keeper's delayed hand-back and the unmap.
    EXPECT_EQ(rig.manual.waiting(), 2);

    rig.controller->hidePanel(Close::dismissed);
    EXPECT_EQ(rig.removals, 2) << "monitors are removed every time";
    EXPECT_EQ(rig.manual.waiting(), 2) << "the second hide tells nobody";

    rig.manual.advance(0.19);
    EXPECT_TRUE(panel.isVisible());
    rig.manual.advance(0.01);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(unmapped.count(), 1);
}

TEST(VaviPanelController, ShowingAgainWithinTheFadeNeverUnmaps)
{
    ControllerRig rig;
    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    QSignalSpy visibility(&panel, &QWindow::visibleChanged);
    QSignalSpy unmapped(rig.controller.get(), &VaviPanelController::panelUnmapped);

    rig.controller->hidePanel(Close::dismissed);
    rig.manual.advance(0.1);
    rig.controller->showPanel();
    rig.manual.advance(0.15);
    // Hidden again: only this hide's own delay takes the window off.
    rig.controller->hidePanel(Close::dismissed);
    rig.manual.advance(0.1);
    EXPECT_TRUE(panel.isVisible());
    rig.manual.advance(0.11);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(visibility.count(), 1);
    EXPECT_EQ(unmapped.count(), 1);
}

TEST(VaviPanelController, TheCornerIsStoredOnHideAndUsedWhereItWas)
{
    ControllerRig rig;
    rig.controller->showPanel();
    const QPointF centred = cardCorner(*rig.controller->panel());
    rig.controller->hidePanel(Close::dismissed);
    EXPECT_EQ(rig.storedCorner(), centred);
    // The file keeps the corner as two numbers written out.
    EXPECT_EQ(rig.defaults.value(u"vaviPanelTopLeft"_s).toStringList().size(), 2);

    rig.setPanel([](vavi::VaviPanelSettings &panel) { panel.position = vavi::VaviPanelPosition::whereItWas; });
    rig.defaults.setValue(u"vaviPanelTopLeft"_s, QStringList{u"20"_s, u"40"_s});
    rig.controller->showPanel();
    EXPECT_EQ(cardCorner(*rig.controller->panel()), QPointF(20, 40));

    // A stored value that is not two numbers centres.
    rig.defaults.setValue(u"vaviPanelTopLeft"_s, QStringList{u"20"_s, u"abc"_s});
    rig.controller->showPanel();
    EXPECT_EQ(cardCorner(*rig.controller->panel()), centred);
}

TEST(VaviPanelController, SettingsResizeTheHiddenWindowKeepingItsCorner)
{
    ControllerRig rig;
    // Before the first show nothing exists to resize.
    rig.setPanel([](vavi::VaviPanelSettings &panel) { panel.size = vavi::VaviPanelSize::compact; });
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.controller->panel(), nullptr);

    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    rig.controller->hidePanel(Close::dismissed);
    rig.manual.advance(0.2);
    const QPointF corner = cardCorner(panel);
    const QRect frame = panel.geometry();
    const std::optional<QPointF> stored = rig.storedCorner();

    // Only the trigger: no frame change.
    rig.setPanel([](vavi::VaviPanelSettings &settings) { settings.trigger = vavi::VaviPanelTrigger::off; });
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.geometry(), frame);

    rig.setPanel([](vavi::VaviPanelSettings &settings) { settings.size = vavi::VaviPanelSize::large; });
    QCoreApplication::processEvents();
    // The large cards are fitted to the test's screen, which is smaller than they are.
    const GlassStyle::Metrics large =
        GlassStyle::fitted(GlassStyle::metrics(vavi::VaviPanelSize::large, true),
                           app::PanelPlacement::room(QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_EQ(panel.geometry().size().toSizeF(), large.windowSize());
    EXPECT_EQ(cardCorner(panel), corner);
    EXPECT_EQ(rig.controller->metrics(), large);
    EXPECT_EQ(rig.storedCorner(), stored) << "a hidden resize is no move";

    // Equal metrics change nothing.
    rig.controller->applyMetrics(large);
    EXPECT_EQ(panel.geometry().size().toSizeF(), large.windowSize());
}

TEST(VaviPanelController, ResigningActiveClosesAsLostFront)
{
    ControllerRig rig;
    rig.controller->showPanel();
    // A loss told before the panel had the front is the late news of an earlier one (the
    // front handed to the paste target just before this show): the panel stays.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(rig.controller->isShown());
    EXPECT_TRUE(rig.focus->isOpen());

    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.controller->panel()->isActive(); }, 5000));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(rig.controller->isShown());
    EXPECT_FALSE(rig.focus->isOpen());
    EXPECT_TRUE(rig.activator->activated.isEmpty()) << "losing the front hands nothing back";

    // While hidden a resign does nothing.
    const int removals = rig.removals;
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(rig.removals, removals);
}

TEST(VaviPanelController, ListClicksReachTheModel)
{
    ControllerRig rig;
    rig.engine.copyAndTick(enginetest::textCopy(u"first"_s));
    rig.engine.copyAndTick(enginetest::textCopy(u"second"_s));
    rig.controller->showPanel();
    app::PanelListModel *list = rig.controller->listModel();
    ASSERT_NE(list, nullptr);
    const vavi::VaviItem first = rig.engine.engine->history().constLast();

    Q_EMIT list->commandClicked(first.id);
    EXPECT_TRUE(rig.controller->model().pasteStack().stack().ids.contains(first.id));

    Q_EMIT list->copyRequested(first);
    QCoreApplication::processEvents();
    ASSERT_FALSE(rig.effects.isEmpty());
    EXPECT_EQ(rig.effects.constLast().kind(), vavi::VaviPanelEffect::Case::copied);
}

TEST(VaviPanelController, ThePreviewFollowsTheSelectionAndClosesWithThePanel)
{
    ControllerRig rig;
    rig.engine.copyAndTick(enginetest::textCopy(u"first"_s));
    rig.engine.copyAndTick(enginetest::textCopy(u"second"_s));
    rig.controller->showPanel();
    vavi::VaviPanelModel &model = rig.controller->model();
    const vavi::VaviItem second = rig.engine.engine->history().constFirst();
    const vavi::VaviItem first = rig.engine.engine->history().constLast();
    rig.controller->quickLook().show(second, *rig.engine.engine, rig.controller->panel());
    ASSERT_TRUE(rig.controller->quickLook().isVisible());
    const QString previewed = rig.controller->quickLook().urls().constFirst().toLocalFile();
    EXPECT_EQ(testenv::readFile(previewed), "second");

    model.search().setSelectedID(first.id);
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.controller->quickLook().urls().size(), 1);
    EXPECT_EQ(testenv::readFile(rig.controller->quickLook().urls().constFirst().toLocalFile()), "first");
    EXPECT_FALSE(QFile::exists(previewed));

    rig.controller->hidePanel(Close::dismissed);
    EXPECT_FALSE(rig.controller->quickLook().isVisible());
    EXPECT_FALSE(rig.controller->quickLook().folder().has_value());
}

} // namespace
