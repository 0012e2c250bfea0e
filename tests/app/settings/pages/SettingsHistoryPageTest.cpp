/*
 * Checks how the history page divides its storage bar, words its choices by locale and asks before
 * clearing. The bar is tested as plain arithmetic without a window; the rest goes through the
 * shown page, and the confirmation is read from the storage object found inside it. The clearing
 * test is one sequence: a copy is made, a range and the pins switch are set, the question is
 * dismissed, and only then is the history cleared.
 */
#include "app/settings/pages/SettingsStorage.h"

#include "tests/app/settings/pages/SettingsPageRig.h"

#include <QSGRendererInterface>

using app::SettingsStorage;
using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

class SettingsHistoryPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The storage object is no visual item, so it is searched for by object name under the object
    // the page's holder has loaded. Null when nothing is loaded there, or when the page has no
    // such child.
    static SettingsStorage *storageOf(SettingsPageRig &rig)
    {
        QObject *page = rig.item(u"page-history"_s)->property("item").value<QObject *>();
        return page ? page->findChild<SettingsStorage *>(u"storage"_s) : nullptr;
    }
};

TEST(SettingsStorageTest, TheBarLeavesOutEmptyPartsAndKeepsTinyOnesVisible)
{
    struct Case {
        std::array<double, 4> fractions;
        QList<std::pair<int, std::pair<double, double>>> segments;
    };
    // The bar is 200 wide, and three gaps of 2 are taken off however many parts show, which leaves
    // 194 to share. So 0.5 gives 97, the next part starts at 97 + 2 = 99, and 0.25 gives 48.5. A
    // share of 0.001 would be 0.194 wide and is raised to 2. Zero, negative and NaN shares get no
    // segment, and the others keep their original index, as the lone part 2 shows.
    const Case cases[] = {
        {{0.5, 0.25, 0.25, 0}, {{0, {0, 97}}, {1, {99, 48.5}}, {2, {149.5, 48.5}}}},
        {{0, 0, 1, 0}, {{2, {0, 194}}}},
        {{0.999, 0.001, 0, 0}, {{0, {0, 193.806}}, {1, {195.806, 2}}}},
        {{0, 0, 0, 0}, {}},
        {{std::nan(""), -1, 0, 1}, {{3, {0, 194}}}},
    };
    for (const Case &c : cases) {
        const auto segments = SettingsStorage::layOut(c.fractions, 200);
        ASSERT_EQ(segments.size(), c.segments.size());
        for (qsizetype i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].first, c.segments[i].first);
            EXPECT_NEAR(segments[i].second.first, c.segments[i].second.first, 1e-9);
            EXPECT_NEAR(segments[i].second.second, c.segments[i].second.second, 1e-9);
        }
    }
    EXPECT_EQ(SettingsStorage::bytesText(0), u"0 bytes"_s);
}

TEST_F(SettingsHistoryPageTest, ChoicesShowAsStoredInTheLocalesGrouping)
{
    for (const auto &[locale, thousand] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), u"1,000 copies"_s},
                                           std::pair{QLocale(QLocale::German, QLocale::Germany), u"1.000 copies"_s}}) {
        const QLocale before;
        // The default locale is set before the rig is made, so that the page's texts are formed
        // with it, and put back at the end of each round for the tests that follow.
        QLocale::setDefault(locale);
        SettingsPageRig rig;
        ASSERT_TRUE(rig.show(u"history"_s));
        EXPECT_EQ(rig.item(u"retentionPopUp"_s)->property("displayText"), u"1 month"_s);
        EXPECT_EQ(rig.item(u"maxItemsPopUp"_s)->property("displayText"), thousand);
        QLocale::setDefault(before);
    }
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"history"_s));
    EXPECT_EQ(rig.item(u"retentionPopUp"_s)->property("model").toStringList(),
              (QStringList{u"1 day"_s, u"1 week"_s, u"1 month"_s, u"3 months"_s, u"1 year"_s, u"Forever"_s}));
    // The index counts along the list just checked: 5 is "Forever", stored as unlimited. For the
    // number of copies, index 0 is the smallest case seen here, 100.
    QMetaObject::invokeMethod(rig.item(u"retentionPopUp"_s), "activated", Q_ARG(int, 5));
    QMetaObject::invokeMethod(rig.item(u"maxItemsPopUp"_s), "activated", Q_ARG(int, 0));
    EXPECT_EQ(rig.settings().retention, vavi::VaviRetention::unlimited);
    EXPECT_EQ(rig.settings().maxItems, 100);
    EXPECT_FALSE(rig.item(u"exportButton"_s)->isEnabled());
    EXPECT_FALSE(rig.item(u"importButton"_s)->isEnabled());
    EXPECT_EQ(rig.item(u"summary"_s)->property("text"), u"on this computer · 0 copies, encrypted"_s);
    EXPECT_EQ(rig.item(u"usedText"_s)->property("text"), u"0 bytes"_s);
    EXPECT_EQ(rig.item(u"legendBytes3"_s)->property("text"), u"0 bytes"_s);
}

TEST_F(SettingsHistoryPageTest, TheConfirmationFollowsTheRangeAndTheKeepPinsSwitch)
{
    SettingsPageRig rig;
    rig.rig.copyAndTick(enginetest::textCopy(u"kept"_s));
    ASSERT_TRUE(rig.show(u"history"_s));
    SettingsStorage *storage = storageOf(rig);
    ASSERT_TRUE(storage);
    const std::tuple<int, QString, QString> ranges[] = {
        {0, u"Clear the last hour?"_s, u"Clear the last hour"_s},
        {1, u"Clear today?"_s, u"Clear today"_s},
        {2, u"Clear everything?"_s, u"Clear everything"_s},
    };
    // The last round leaves "everything" chosen; the dialog's title and the final clearing below
    // depend on that.
    for (const auto &[segment, title, button] : ranges) {
        rig.click(testenv::ViewSnippets::item(rig.item(u"rangeSegments"_s), u"segment"_s + QString::number(segment)));
        EXPECT_EQ(storage->confirmationTitle(), title);
        EXPECT_EQ(storage->confirmationButton(), button);
    }
    EXPECT_EQ(storage->confirmationMessage(), u"Pins and pinboards are kept."_s);
    rig.click(rig.item(u"keepPinsBox"_s));
    EXPECT_FALSE(rig.settings().window.clearKeepsPins);
    EXPECT_EQ(storage->confirmationMessage(), u"Pins go too."_s);

    // Asked and dismissed: nothing goes.
    rig.click(rig.item(u"clearButton"_s));
    // The button only opens the question. Closing it must leave the one copy in the history.
    QObject *dialog = rig.item(u"page-history"_s)->property("item").value<QObject *>()->findChild<QObject *>(
        u"clearConfirmation"_s);
    ASSERT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title"), u"Clear everything?"_s);
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_EQ(rig.rig.engine->history().size(), 1);

    // Confirmed: the range goes, pins too as the switch was off at the press.
    storage->clear();
    EXPECT_TRUE(rig.rig.engine->history().isEmpty());
}

} // namespace
