/*
 * Loads the results card as QML in a window over a live model and engine, then checks which items
 * show, how wide the list is, what clicks do and which colours are painted. SetUp seeds three
 * copies and builds the rig, and load() sets the panel size before it creates the card. Tests then
 * change state through the model, the engine or a mouse click, and settle() runs before the scene
 * is read so that it has caught up.
 */
#include "tests/app/panel/PanelCardsRig.h"

#include "app/common/style/GlassStyle.h"
#include "core/capture/engine/VaviEngine.h"
#include "tests/core/capture/EngineRig.h"

#include <QImage>

using namespace cardstest;
using namespace Qt::StringLiterals;

namespace {

// The results card alone, as wide as the configured panel, over three copies.
class PanelResultsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The larger the number, the older the copy, so "third" is the newest of the three.
        rig.panel.copied(u"first"_s, 180);
        rig.panel.copied(u"second"_s, 120);
        rig.panel.copied(u"third"_s, 60);
        rig.make();
    }

    // The size goes into the settings first, because the card's width and height are read from
    // rig.cards just afterwards. A test may call this again to get the card at another size; the
    // model and its state carry over.
    void load(vavi::VaviPanelSize size = vavi::VaviPanelSize::regular)
    {
        rig.panel.engine().updateSettings([&](vavi::VaviSettings &s) { s.panel.size = size; });
        const QByteArray source = "import Pellmar.Panel\nPanelResults { width: cards.cardWidth; height: "
                                  "cards.resultsHeight; translucent: false }";
        // A failed assertion here leaves only this function, not the test that called it.
        ASSERT_TRUE(rig.load(source, QSize(int(rig.cards->cardWidth()), int(rig.cards->resultsHeight())),
                             rig.listHelpers()));
    }
    // The offset is in the item's own coordinates. A negative x, as in the default, stands for the
    // centre: an item of 40 by 20 is clicked at (20, 10). An item that is not shown arrives as
    // null and fails the assertion before it is used.
    void click(QQuickItem *item, QPointF offset = {-1, -1})
    {
        ASSERT_TRUE(item);
        const QPointF at = offset.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : offset;
        QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
        CardsRig::settle();
    }
    // An item that is not shown gives "<hidden>", so comparing the text also fails when the item
    // is missing, and no null pointer is followed.
    QString text(const QString &name) const
    {
        QQuickItem *item = rig.shown(name);
        return item ? item->property("text").toString() : u"<hidden>"_s;
    }
    // Another program's copy, seen by the engine's next tick.
    void copyElsewhere(const QString &copied)
    {
        rig.panel.rig.rig.copyAndTick(enginetest::textCopy(copied));
        CardsRig::settle();
    }
    // This touches the pasteboard alone and does not settle. The tests follow it with
    // copyElsewhere, whose tick lets the engine meet the new setting.
    void setAccess(vavi::VaviPasteboardAccess access) { rig.panel.rig.rig.pasteboard->setAccess(access); }

    CardsRig rig;
};

TEST_F(PanelResultsViewTest, MainAreaAndPreviewColumnFollowTheState)
{
    // The slot is the object name that must be shown. A negative listWidth means no list may show
    // at all, and an empty count skips the count line, as the two rows in actions mode do.
    struct Case {
        const char *name;
        vavi::VaviPanelSize size;
        std::function<void(CardsRig &)> state;
        QString slot;
        double listWidth;
        bool column;
        QString count;
    };
    const Case cases[] = {
        {"selected copy", vavi::VaviPanelSize::regular, [](CardsRig &) {}, u"preview"_s, 332, true,
         u"3 copies"_s},
        {"large", vavi::VaviPanelSize::large, [](CardsRig &) {}, u"preview"_s, 372, true, u"3 copies"_s},
        {"compact has no column", vavi::VaviPanelSize::compact, [](CardsRig &) {}, u"resultList"_s, 600, false,
         u"3 copies"_s},
        {"stack", vavi::VaviPanelSize::regular,
         [](CardsRig &r) { r.model->pasteStack().toggle(r.model->search().results().constFirst().id); },
         u"stackPreview"_s, 332, true, u"1 picked"_s},
        {"no match", vavi::VaviPanelSize::regular, [](CardsRig &r) { r.model->search().setQuery(u"zebra"_s); },
         u"emptyState"_s, -1, false, u"No results"_s},
        {"actions", vavi::VaviPanelSize::regular, [](CardsRig &r) { r.model->openActions(); },
         u"actionPreview"_s, 332, true, QString()},
        {"compact actions", vavi::VaviPanelSize::compact, [](CardsRig &r) { r.model->openActions(); },
         u"actionList"_s, 600, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one rig, so what the last one left must go first. If the stack were
        // kept, the "no match" case would read "1 picked", because picked copies outrank the
        // search in the count line.
        rig.model->actions().close();
        rig.model->pasteStack().clear();
        rig.model->search().setQuery(QString());
        load(c.size);
        c.state(rig);
        CardsRig::settle();
        EXPECT_TRUE(rig.shown(c.slot));
        EXPECT_EQ(rig.shown(u"columnHairline"_s) != nullptr, c.column);
        // Browsing and actions mode show their lists under different names. A null after both
        // lookups means there is no list, which is what the empty state expects.
        QQuickItem *list = rig.shown(u"resultList"_s);
        if (!list)
            list = rig.shown(u"actionList"_s);
        if (c.listWidth < 0) {
            EXPECT_FALSE(list);
        } else {
            ASSERT_TRUE(list);
            EXPECT_EQ(list->width(), c.listWidth);
        }
        if (!c.count.isEmpty()) {
            EXPECT_EQ(text(u"countLine"_s), c.count);
        }
    }
    // In actions mode the count line reads the action count and no banner shows.
    EXPECT_EQ(text(u"countLine"_s), rig.model->actions().countLabel());
}

TEST_F(PanelResultsViewTest, PillsSetTheFilterAndShowSymbolsOnWidePanels)
{
    load(vavi::VaviPanelSize::compact);
    EXPECT_FALSE(rig.shown(u"pill_images"_s)->findChild<QQuickItem *>(u"symbol"_s)->isVisible());
    // The three seeded copies are text, so choosing images leaves nothing to list: the count line
    // reads zero and the empty state takes the list's place.
    click(rig.shown(u"pill_images"_s));
    EXPECT_EQ(rig.model->search().filter(), vavi::VaviFilter::images);
    EXPECT_EQ(text(u"countLine"_s), u"0 images"_s);
    EXPECT_TRUE(rig.shown(u"emptyState"_s));

    load(vavi::VaviPanelSize::large);
    EXPECT_TRUE(rig.shown(u"pill_images"_s)->findChild<QQuickItem *>(u"symbol"_s)->isVisible());
    click(rig.shown(u"pill_all"_s));
    // Actions mode swaps the filter pills for action categories. The images pill must be gone, and
    // a click on transform has to reach the actions model rather than the search filter.
    rig.model->openActions();
    CardsRig::settle();
    EXPECT_FALSE(rig.shown(u"pill_images"_s));
    click(rig.shown(u"pill_transform"_s));
    EXPECT_EQ(rig.model->actions().actionCategory(), vavi::VaviActionCategory::transform);
}

TEST_F(PanelResultsViewTest, BannersOfferTheirRemedies)
{
    // Records the page the banner asks for; it stays empty until the button is clicked.
    std::optional<vavi::VaviSettingsPage> opened;
    rig.cards->setOpenSettings([&](vavi::VaviSettingsPage page) { opened = page; });
    load();
    EXPECT_FALSE(rig.shown(u"banner"_s));

    // Pending: settings second, adding what was copied first and primary.
    setAccess(vavi::VaviPasteboardAccess::ask);
    // While access is "ask", the tick leaves the copy pending. It becomes the newest item in the
    // history once addCopied is clicked, and that also takes the banner away.
    copyElsewhere(u"waiting"_s);
    ASSERT_TRUE(rig.panel.engine().pending());
    EXPECT_EQ(text(u"bannerTitle"_s), u"The system asks before Pellmar Clipboard reads a copy"_s);
    EXPECT_FALSE(rig.shown(u"openSettings"_s)->property("primary").toBool());
    EXPECT_TRUE(rig.shown(u"addCopied"_s)->property("primary").toBool());
    EXPECT_FALSE(rig.shown(u"resume"_s));
    click(rig.shown(u"openSettings"_s));
    EXPECT_EQ(opened, vavi::VaviSettingsPage::privacy);
    click(rig.shown(u"addCopied"_s));
    EXPECT_FALSE(rig.panel.engine().pending());
    EXPECT_EQ(rig.panel.engine().history().constFirst().text, std::optional(u"waiting"_s));
    EXPECT_FALSE(rig.shown(u"banner"_s));

    // Denied: settings alone, primary.
    setAccess(vavi::VaviPasteboardAccess::denied);
    copyElsewhere(u"refused"_s);
    EXPECT_EQ(text(u"bannerMessage"_s), u"Allow it in the desktop’s settings."_s);
    EXPECT_TRUE(rig.shown(u"openSettings"_s)->property("primary").toBool());
    EXPECT_FALSE(rig.shown(u"addCopied"_s));

    // Paused wins, and Resume ends it; denied shows again after.
    rig.panel.engine().capture().pause(std::nullopt);
    CardsRig::settle();
    EXPECT_EQ(text(u"bannerTitle"_s), u"Saving copies is paused"_s);
    // The pause was given no end, so the message says "until you resume" and names no time.
    EXPECT_EQ(text(u"bannerMessage"_s),
              u"New copies aren’t saved until you resume. Everything already here still pastes."_s);
    // Access is still denied underneath, so ending the pause brings the denied banner back without
    // another copy or tick.
    click(rig.shown(u"resume"_s));
    EXPECT_FALSE(rig.panel.engine().capture().isPaused());
    EXPECT_EQ(text(u"bannerTitle"_s), u"The system doesn’t let Pellmar Clipboard read what you copy"_s);

    // Never in actions mode.
    rig.model->openActions();
    // Access is still denied here too, so it is the mode alone that hides the banner.
    CardsRig::settle();
    EXPECT_FALSE(rig.shown(u"banner"_s));
}

TEST_F(PanelResultsViewTest, PausedMessageNamesTheEnd)
{
    // The rig's clock stands at 2024-01-03 18:40 UTC, a Wednesday.
    const kit::Date now = rig.panel.rig.rig.clock->now();
    struct Case {
        const char *name;
        std::optional<kit::Date> until;
        QString message;
    };
    // An hour after 18:40 is 19:40 on the same day, so the time stands alone. Two days on is a
    // Friday, and the weekday is added. An end 400 days away reads like a pause with no end. The
    // character before PM is a narrow no-break space, and a plain space would not match.
    const Case cases[] = {
        {"today", now.adding(3600), u"New copies aren’t saved until 7:40\u202FPM. Everything already here still pastes."_s},
        {"later", now.adding(2 * 86400),
         u"New copies aren’t saved until Friday 6:40\u202FPM. Everything already here still pastes."_s},
        {"a year on", now.adding(400 * 86400.0),
         u"New copies aren’t saved until you resume. Everything already here still pastes."_s},
    };
    for (const Case &c : cases) {
        rig.panel.engine().capture().pause(c.until);
        CardsRig::settle();
        EXPECT_EQ(rig.cards->bannerMessage(), c.message) << c.name;
    }
}

// Source-over of a colour on an opaque background.
QColor over(QColor top, QColor below)
{
    // Each channel is the top's share plus the rest of what lies below: 1.0 at alpha 0.2 over 0.5
    // gives 0.2 + 0.4 = 0.6. The alpha of the colour below is ignored.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

void expectNear(QColor actual, QColor expected, const char *what)
{
    // The worst of the three channels decides, on the scale of 0 to 255. A difference of up to 3
    // passes, which leaves room for rounding when colours are blended and painted.
    const int off = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                              std::abs(actual.blue() - expected.blue())});
    EXPECT_LE(off, 3) << what << ": " << actual.name().toStdString() << " for " << expected.name().toStdString();
}

TEST_F(PanelResultsViewTest, PausedBannerAndOnPillMatchTheirTokensInBothAppearances)
{
    for (const kit::HouseScheme scheme : {kit::HouseScheme::light, kit::HouseScheme::dark}) {
        SCOPED_TRACE(kit::enumName(scheme).toStdString());
        rig.appearance.setPreference(scheme == kit::HouseScheme::dark ? kit::HouseAppearancePreference::dark
                                                                      : kit::HouseAppearancePreference::light);
        const auto token = [&](const char *name) {
            return app::GlassStyle::color(QString::fromLatin1(name))->resolve(scheme);
        };
        // The first pass leaves the engine paused and the code filter on. Both are undone before
        // the card is loaded, or the "before" picture would already hold the banner and the lit
        // pill.
        rig.panel.engine().capture().resume();
        rig.model->search().setFilter(vavi::VaviFilter::all);
        load();

        // The card's own colour beside the banner's place, before any banner or pill covers it.
        const QPointF washSpot(8, 48.5 + 31);
        // Both spots lie at the same height, 79.5. At x = 8 the wash is bare, and x = 21 is 5
        // inside the badge, which starts at 16. These numbers repeat the layout, so moving the
        // banner means changing them as well.
        const QPointF badgeSpot(16 + 5, 48.5 + 31);
        QQuickItem *codePill = rig.shown(u"pill_code"_s);
        ASSERT_TRUE(codePill);
        // Three units in from the pill's left edge at mid height, mapped to the scene because the
        // colour is read from a picture of the whole window.
        const QPointF pillSpot = codePill->mapToScene(QPointF(3, codePill->height() / 2));
        QImage before = rig.window.grabWindow();
        const QColor card = before.pixelColor(washSpot.toPoint());
        const QColor cardUnderPill = before.pixelColor(pillSpot.toPoint());

        rig.panel.engine().capture().pause(std::nullopt);
        rig.model->search().setFilter(vavi::VaviFilter::code);
        CardsRig::settle();
        const QImage after = rig.window.grabWindow();
        // Expected colours are built up in the order of painting. The badge sits on the wash, so
        // its fill is blended over the wash just computed, while the pill sits directly on the
        // card.
        const QColor wash = over(token("warningWash"), card);
        expectNear(after.pixelColor(washSpot.toPoint()), wash, "wash");
        expectNear(after.pixelColor(badgeSpot.toPoint()), over(token("warningFill"), wash), "badge");
        expectNear(after.pixelColor(pillSpot.toPoint()), over(token("accentFill"), cardUnderPill), "on pill");
    }
}

} // namespace
