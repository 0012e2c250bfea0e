/*
 * Checks when an item holds its key with a target: while it is visible in a shown window, active,
 * and has both a key and a target. A small item on the real base class writes each call it would
 * make to a target into a list, and the tests change one condition at a time and compare the whole
 * list, so a missing call and a doubled one both fail. The rig supplies the window and the target,
 * and has to outlive the items made from it, because an item may still report a release as it is
 * destroyed.
 */
#include "kit/concurrency/qml/DemandItem.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUuid>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace demand_item_test {

// What a target was told, in order: true for a hold (or a hold told again), false for a release.
struct Target {
    std::vector<bool> told;
};

// The smallest item on the base: its target is a record of calls, its wants a number.
class RecordingItem final : public kit::DemandItem {
public:
    explicit RecordingItem(const QString &key)
    {
        // An empty key is not passed on, which leaves an item without a key that takeKey can give
        // one later.
        if (!key.isEmpty())
            setKey(key);
    }
    // Released here and not left to the base: once this destructor is done, a virtual call no
    // longer reaches the tell below, and the target would not hear of the release.
    ~RecordingItem() override { release(); }

    void setTarget(Target *target)
    {
        // The old target must hear the release, so it comes before the pointer changes. Following
        // afterwards tells the new target, if there is one and the other conditions hold.
        release();
        m_target = target;
        follow();
    }
    void changeWants() { wantsChanged(); }
    void takeKey(const QString &key)
    {
        setKey(key);
        follow();
    }

protected:
    bool hasTarget() const override { return m_target; }
    void tell(bool on) override
    {
        if (m_target)
            m_target->told.push_back(on);
    }

private:
    // Not owned; it has to outlive the item or be replaced first.
    Target *m_target = nullptr;
};

struct DemandItemRig {
    // Qt wants the graphics API chosen before the first window is made. Members are built in the
    // order declared, so this initializer runs ahead of the window's constructor; the value itself
    // only carries the call.
    bool software = (QQuickWindow::setGraphicsApi(QSGRendererInterface::Software), true);
    QQuickWindow window;
    Target target;

    DemandItemRig()
    {
        window.resize(100, 100);
        window.show();
    }
    std::unique_ptr<RecordingItem> shownItem(const QString &key = u"view.A"_s)
    {
        auto item = std::make_unique<RecordingItem>(key);
        // Sets the visual parent only, so the caller's pointer remains the sole owner. The item is
        // in the window before it gets its target, so it holds at once and is told true a single
        // time.
        item->setParentItem(window.contentItem());
        item->setTarget(&target);
        return item;
    }
};

// Each way off the screen or out of the demand lets the key go once; each way back holds it
// again under the same key, and what is already held or let go is not told twice.
TEST(DemandItem, HoldsWhileShownActiveAndTargetedAndReleasesWhenAnyGoes)
{
    struct Case {
        const char *name;
        // Plain function pointers suffice, as the steps capture nothing and get the rig and the
        // item passed in.
        void (*leave)(DemandItemRig &, RecordingItem &);
        void (*comeBack)(DemandItemRig &, RecordingItem &);
    };
    const Case cases[] = {
        {"hidden item", [](DemandItemRig &, RecordingItem &item) { item.setVisible(false); },
         [](DemandItemRig &, RecordingItem &item) { item.setVisible(true); }},
        {"inactive item", [](DemandItemRig &, RecordingItem &item) { item.setActive(false); },
         [](DemandItemRig &, RecordingItem &item) { item.setActive(true); }},
        {"hidden window", [](DemandItemRig &rig, RecordingItem &) { rig.window.hide(); },
         [](DemandItemRig &rig, RecordingItem &) { rig.window.show(); }},
        {"out of the window", [](DemandItemRig &, RecordingItem &item) { item.setParentItem(nullptr); },
         [](DemandItemRig &rig, RecordingItem &item) { item.setParentItem(rig.window.contentItem()); }},
        {"no target", [](DemandItemRig &, RecordingItem &item) { item.setTarget(nullptr); },
         [](DemandItemRig &rig, RecordingItem &item) { item.setTarget(&rig.target); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that the list of calls starts empty.
        DemandItemRig rig;
        const std::unique_ptr<RecordingItem> item = rig.shownItem();
        EXPECT_TRUE(item->holds());
        c.leave(rig, *item);
        EXPECT_FALSE(item->holds());
        // Leaving a second time must add nothing to the list.
        c.leave(rig, *item);
        c.comeBack(rig, *item);
        EXPECT_TRUE(item->holds());
        EXPECT_EQ(item->key(), u"view.A"_s);
        // True from being shown, false from the first leave, nothing from the second, true from
        // coming back.
        EXPECT_EQ(rig.target.told, (std::vector<bool>{true, false, true}));
    }
}

TEST(DemandItem, ToldAgainOnlyWhatItHolds)
{
    DemandItemRig rig;
    const std::unique_ptr<RecordingItem> item = rig.shownItem();
    item->changeWants();
    EXPECT_EQ(rig.target.told, (std::vector<bool>{true, true})) << "a held demand learns its new wants";
    item->setVisible(false);
    item->changeWants();
    EXPECT_EQ(rig.target.told, (std::vector<bool>{true, true, false})) << "a demand let go is not told";
}

TEST(DemandItem, HoldsNothingWithoutAKeyAndKeepsItsFirstKey)
{
    DemandItemRig rig;
    const std::unique_ptr<RecordingItem> item = rig.shownItem(QString());
    EXPECT_FALSE(item->holds());
    EXPECT_TRUE(rig.target.told.empty());
    item->takeKey(u"view.B"_s);
    EXPECT_TRUE(item->holds());
    // Refused without a sign to the target: the item goes on holding its first key, so the list
    // still has the one true.
    item->takeKey(u"view.C"_s);
    EXPECT_EQ(item->key(), u"view.B"_s) << "a key is made once for the item's life";
    EXPECT_EQ(rig.target.told, (std::vector<bool>{true}));
}

TEST(DemandItem, AnItemThatGoesLetsItsKeyGo)
{
    DemandItemRig rig;
    auto item = rig.shownItem();
    item.reset();
    EXPECT_EQ(rig.target.told, (std::vector<bool>{true, false}));

    // Uses the same target, so its calls follow the first item's two. Hiding it adds true and
    // false, and its end must add no second false.
    auto hidden = rig.shownItem();
    hidden->setVisible(false);
    hidden.reset();
    EXPECT_EQ(rig.target.told, (std::vector<bool>{true, false, true, false})) << "nothing held, nothing let go";
}

TEST(DemandItem, ViewKeysAreUpperCaseUuids)
{
    const QString key = kit::DemandItem::newViewKey();
    EXPECT_TRUE(key.startsWith(u"view."_s));
    // Five characters for the prefix and 36 for a UUID written without braces: 32 hex digits and 4
    // hyphens.
    EXPECT_EQ(key.size(), 5 + 36);
    EXPECT_EQ(key.sliced(5), key.sliced(5).toUpper());
    // Parsing gives a null UUID for text that is not one, so this checks the form and not just the
    // length.
    EXPECT_FALSE(QUuid::fromString(key.sliced(5)).isNull());
    EXPECT_NE(key, kit::DemandItem::newViewKey());
}

} // namespace demand_item_test
