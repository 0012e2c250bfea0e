/*
 * Drives the panel's search bar in a real window, over a model that already holds two copies. The
 * tests change its state by clicking menu buttons, emitting a menu entry's signal or calling the
 * model and the capture engine. They let the card settle and then look items up by name, where an
 * item that is not shown comes back as null. Without the settle after a change, the checks could
 * read the card as it was before.
 */
#include "tests/app/panel/PanelCardsRig.h"

#include "core/capture/engine/VaviEngine.h"

using namespace cardstest;
using namespace Qt::StringLiterals;

namespace {

// The search card alone, 760 wide, over copies from two applications.
class PanelSearchBarViewTest : public ::testing::Test {
protected:
    // Kate's name is known before its copy arrives, and both copies exist before the card is made.
    // The 400 unbroken letters are far wider than the chip, which the last test relies on.
    void SetUp() override
    {
        rig.panel.rig.rig.names.insert(u"org.kde.kate"_s, u"Kate"_s);
        rig.panel.copied(u"from kate"_s, 120, u"org.kde.kate"_s);
        rig.panel.copied(QString(400, u'w'), 60);
        rig.make();
        ASSERT_TRUE(rig.load("import Pellmar.Panel\nPanelSearchBar { width: 760; height: 58; translucent: false }",
                             QSize(760, 58)));
    }

    void click(const QString &name)
    {
        QQuickItem *item = rig.shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        // The click is sent in window coordinates, so the item's centre is mapped out of its own
        // space first.
        QTest::mouseClick(&rig.window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        CardsRig::settle();
    }
    // Opens a menu button's menu and gives its entries' titles ("—" for a separator) and
    // the entries themselves.
    QStringList openMenu(const QString &button, QList<QQuickItem *> *entries = nullptr)
    {
        click(button);
        auto *menu = rig.shown(button)->property("openMenu").value<QObject *>();
        if (!menu)
            return {u"<no menu>"_s};
        QStringList titles;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            // The menu is known here only as a QObject, so its itemAt is called by name.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            // A QML type's class name can carry a generated suffix, so part of the name is matched
            // instead of the whole.
            const bool separator = QString::fromLatin1(entry->metaObject()->className()).contains(u"Separator"_s);
            titles.append(separator ? u"—"_s : entry->property("text").toString());
            // Separators are kept too, so an entry has the same index here as in the titles: "Kate
            // (1)" is 2 in both.
            if (entries)
                entries->append(entry);
        }
        return titles;
    }
    // A hidden item gives a marker text, so a comparison fails readably instead of reading through
    // null.
    QString text(const QString &name) const
    {
        QQuickItem *item = rig.shown(name);
        return item ? item->property("text").toString() : u"<hidden>"_s;
    }

    CardsRig rig;
};

TEST_F(PanelSearchBarViewTest, AppMenuFiltersAndItsLabelFollows)
{
    EXPECT_EQ(text(u"appLabel"_s), u"All Apps"_s);
    QList<QQuickItem *> entries;
    EXPECT_EQ(openMenu(u"appMenu"_s, &entries), (QStringList{u"All Apps"_s, u"—"_s, u"Kate  (1)"_s}));
    QMetaObject::invokeMethod(entries[2], "triggered");
    CardsRig::settle();
    EXPECT_EQ(rig.model->search().appFilter(), std::optional(u"org.kde.kate"_s));
    EXPECT_EQ(text(u"appLabel"_s), u"Kate"_s);
    EXPECT_EQ(rig.shown(u"appLabel"_s)->property("color").value<QColor>(),
              app::GlassStyle::color(u"accentText")->resolve(kit::HouseScheme::light));
    EXPECT_EQ(rig.model->search().results().size(), 1);
}

TEST_F(PanelSearchBarViewTest, PauseMenuTakesTheAppMenusPlaceWhilePaused)
{
    // No end time is given, so the label shows no minutes. The one-hour entry below makes it "60
    // min".
    rig.panel.engine().capture().pause(std::nullopt);
    CardsRig::settle();
    EXPECT_FALSE(rig.shown(u"appMenu"_s));
    EXPECT_EQ(text(u"pauseLabel"_s), u"Paused"_s);
    QList<QQuickItem *> entries;
    EXPECT_EQ(openMenu(u"pauseMenu"_s, &entries),
              (QStringList{u"Resume"_s, u"—"_s, u"Pause for 1 Hour"_s, u"Pause Until Tomorrow"_s,
                           u"Pause Until I Resume"_s}));
    QMetaObject::invokeMethod(entries[2], "triggered");
    CardsRig::settle();
    EXPECT_EQ(text(u"pauseLabel"_s), u"Paused · 60 min"_s);
    // openMenu appends, so without this entries[0] would still be the first menu's Resume.
    entries.clear();
    openMenu(u"pauseMenu"_s, &entries);
    QMetaObject::invokeMethod(entries[0], "triggered");
    CardsRig::settle();
    EXPECT_FALSE(rig.panel.engine().capture().isPaused());
    EXPECT_TRUE(rig.shown(u"appMenu"_s));
}

TEST_F(PanelSearchBarViewTest, StackPillAndTheChipOfALongCopy)
{
    rig.model->pasteStack().toggle(rig.model->search().results().constFirst().id);
    CardsRig::settle();
    EXPECT_EQ(text(u"stackText"_s), u"Paste stack · 1"_s);
    EXPECT_FALSE(rig.shown(u"appMenu"_s));

    rig.model->openActions();
    CardsRig::settle();
    EXPECT_FALSE(rig.shown(u"stackPill"_s));
    EXPECT_TRUE(rig.shown(u"back"_s));
    QQuickItem *title = rig.shown(u"chipTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_LE(title->width(), 260);
    // One line within 260 pixels means the long title was cut short, not wrapped.
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
    EXPECT_EQ(text(u"prompt"_s), u"Search actions"_s);
    // The field keeps the room the chip leaves it.
    EXPECT_GT(rig.shown(u"field"_s)->width(), 200);
}

} // namespace
