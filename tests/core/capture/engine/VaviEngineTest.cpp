#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include "core/analysis/search/VaviSearch.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace enginetest;

namespace {

VaviItem textItem(int n, const QString &text, double date = 726000000)
{
    return VaviItem::make({.id = QUuid(static_cast<uint>(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0),
                           .kind = VaviKind::text,
                           .text = text,
                           .date = kit::Date{date}});
}

kit::PinRecord pinFor(const VaviItem &item)
{
    return kit::PinRecord::makeText(item.plainText(), item.id, std::nullopt, std::nullopt,
                                    kit::Date{726000000});
}

TEST(VaviEngineTest, AFreshEngineShowsNothingAndIsOpen)
{
    Rig rig;
    EXPECT_TRUE(rig.engine->history().isEmpty());
    EXPECT_TRUE(rig.engine->pins().isEmpty());
    EXPECT_TRUE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->access(), VaviPasteboardAccess::allowed);
    EXPECT_FALSE(rig.engine->pending());
    EXPECT_EQ(rig.engine->problem(), std::nullopt);
    EXPECT_EQ(rig.engine->settings(), VaviSettings());
    EXPECT_FALSE(rig.engine->capture().detectsLargeCopiesInBackground());
    EXPECT_FALSE(rig.engine->savesInBackground());
}

TEST(VaviEngineTest, ACopyOnThePasteboardBeforeTheEngineIsNotNew)
{
    Rig rig;
    rig.copy(textCopy(u"before"_s));
    VaviEngine::Seams seams;
    seams.pasteboard = rig.pasteboard;
    seams.clock = rig.clock;
    seams.scheduler = rig.scheduler.get();
    VaviEngine engine(std::move(seams));
    engine.capture().checkPasteboard();
    EXPECT_TRUE(engine.history().isEmpty());
}

TEST(VaviEngineTest, ObserversHearBeforeAChangeAndOnlyWhenSomethingDiffers)
{
    Rig rig;
    QStringList heard;
    QObject::connect(rig.engine.get(), &VaviEngine::willChange, [&] { heard.append(u"will"_s); });
    QObject::connect(rig.engine.get(), &VaviEngine::historyChanged, [&] {
        heard.append(u"history "_s + QString::number(rig.engine->history().size()));
    });
    rig.copyAndTick(textCopy(u"one"_s));
    EXPECT_EQ(heard, (QStringList{u"will"_s, u"history 1"_s}));
    heard.clear();
    rig.engine->publish();
    rig.engine->setSettings(rig.engine->settings());
    EXPECT_TRUE(heard.isEmpty());
}

TEST(VaviEngineTest, PublishListsPinsFirstAndKeepsThemOutOfTheHistory)
{
    Rig rig(WithStore::no, WithPins::yes);
    ASSERT_TRUE(rig.pinsSource->hasOnChange());
    rig.copyAndTick(textCopy(u"pinned here"_s));
    rig.copyAndTick(textCopy(u"plain"_s));
    const VaviItem pinnedHere = rig.engine->history()[1];

    // A pin made elsewhere of a text copied here again: same fingerprint, another id.
    VaviItem elsewhere = textItem(77, u"plain"_s);
    // A pin record that makes no copy.
    const kit::PinRecord broken = kit::PinRecord::makeText(u"?"_s, QUuid(99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                                                           std::nullopt, std::nullopt, kit::Date{});
    VaviItem onlyPinned = textItem(78, u"only a pin"_s);
    rig.pinsSource->setRecords({pinFor(onlyPinned), pinFor(pinnedHere), broken, pinFor(elsewhere)});
    rig.pinsSource->setItem(onlyPinned.id, onlyPinned);
    rig.pinsSource->setItem(elsewhere.id, elsewhere);
    rig.pinsSource->setItem(pinnedHere.id, textItem(5, u"the bridge's own copy"_s));
    rig.pinsSource->change();

    ASSERT_EQ(rig.engine->pins().size(), 3);
    EXPECT_EQ(rig.engine->pins()[0], onlyPinned);
    EXPECT_EQ(rig.engine->pins()[1], pinnedHere); // the history's copy, not the bridge's
    EXPECT_EQ(rig.engine->pins()[2], elsewhere);
    EXPECT_TRUE(rig.engine->history().isEmpty());
    for (const VaviItem &pin : rig.engine->pins())
        EXPECT_EQ(rig.engine->searchEntries().at(pin.id).signature, VaviSearch::signature(pin));

    rig.pinsSource->setRecords({});
    rig.pinsSource->change();
    EXPECT_EQ(rig.historyTexts(), (QStringList{u"plain"_s, u"pinned here"_s}));
    for (const VaviItem &item : rig.engine->history())
        EXPECT_EQ(rig.engine->searchEntries().at(item.id).signature, VaviSearch::signature(item));
}

TEST(VaviEngineTest, SearchEntriesAreReusedWhileASignatureHolds)
{
    Rig rig;
    rig.copyAndTick(textCopy(u"first text"_s));
    const QUuid id = rig.engine->history().first().id;
    const VaviSearchEntry before = rig.engine->searchEntries().at(id);
    rig.copyAndTick(textCopy(u"second text"_s));
    EXPECT_EQ(rig.engine->searchEntries().at(id), before);
    EXPECT_EQ(rig.engine->searchEntries().size(), 2u);
}

// Publishing walks the history beside the one it indexed last and skips copies that still hold
// the same texts; every change that moves, keeps or alters a copy must still leave each listed
// copy with the entry its signature asks for.
TEST(VaviEngineTest, SearchEntriesFollowEveryChangeOfTheHistory)
{
    Rig rig;
    rig.names.insert(u"org.example.Notes"_s, u"Notes"_s);
    for (int i = 0; i < 8; ++i)
        rig.copyAndTick(textCopy(u"text number "_s + QString::number(i)));
    const auto idAt = [&](qsizetype index) { return rig.engine->history().at(index).id; };
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"renamed in place", [&] { rig.engine->edits().rename(idAt(3), u"A title"_s); }},
        {"renamed back", [&] { rig.engine->edits().rename(idAt(3), std::nullopt); }},
        {"copied again from a named application",
         [&] { rig.copyAndTick(textCopy(u"text number 2"_s, u"org.example.Notes"_s)); }},
        {"edited", [&] { rig.engine->edits().edit(rig.engine->history().at(4), u"an edited text"_s); }},
        {"reverted", [&] { rig.engine->edits().revert(idAt(4)); }},
        {"forgotten", [&] { rig.engine->edits().forget(idAt(1)); }},
        {"two forgotten apart", [&] {
             rig.engine->edits().forget(idAt(2));
             rig.engine->edits().forget(idAt(3));
         }},
        {"a new copy", [&] { rig.copyAndTick(textCopy(u"a new text"_s)); }},
        {"renamed at the bottom", [&] { rig.engine->edits().rename(idAt(rig.engine->history().size() - 1), u"Last"_s); }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        for (const VaviItem &item : rig.engine->history()) {
            ASSERT_TRUE(rig.engine->searchEntries().contains(item.id));
            EXPECT_EQ(rig.engine->searchEntries().at(item.id), VaviSearch::entry(item));
        }
    }
}

TEST(VaviEngineTest, HeldHistoriesKeepTheirValuesThroughEveryChange)
{
    // Windows and the store's writer hold the published history and the model's entries as
    // values; the entries are kept in shared runs, so every change must copy what it touches
    // and leave what others hold as it was. Enough copies for several runs.
    Rig rig;
    rig.engine->updateSettings([](VaviSettings &s) { s.maxItems = 150; });
    for (int i = 0; i < 150; ++i)
        rig.copyAndTick(textCopy(u"copy "_s + QString::number(i)));
    const auto idAt = [&](qsizetype index) { return rig.engine->history().at(index).id; };
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"a new copy past the limit", [&] { rig.copyAndTick(textCopy(u"a new text"_s)); }},
        {"an old copy copied again", [&] { rig.copyAndTick(textCopy(u"copy 20"_s)); }},
        {"renamed deep down", [&] { rig.engine->edits().rename(idAt(100), u"A title"_s); }},
        {"forgotten in the middle", [&] { rig.engine->edits().forget(idAt(70)); }},
        {"the limit lowered", [&] { rig.engine->updateSettings([](VaviSettings &s) { s.maxItems = 40; }); }},
    };
    struct Held {
        VaviItems history;
        VaviItems model;
        QList<VaviItem> historyThen;
        QList<VaviItem> modelThen;
    };
    QList<Held> held;
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        const VaviItems &history = rig.engine->history();
        const VaviItems &model = rig.engine->model().library.items;
        held.append({history, model, history.toList(), model.toList()});
        change();
        EXPECT_NE(rig.engine->history(), held.last().history);
    }
    for (const Held &snapshot : std::as_const(held)) {
        EXPECT_EQ(snapshot.history.toList(), snapshot.historyThen);
        EXPECT_EQ(snapshot.model.toList(), snapshot.modelThen);
    }
    EXPECT_EQ(rig.engine->history().size(), 40);
}

TEST(VaviEngineTest, EntriesOfCopiesThatWentAreSweptOutInBatches)
{
    Rig rig;
    rig.engine->updateSettings([](VaviSettings &s) { s.maxItems = 10; });
    for (int i = 0; i < 10 + static_cast<int>(VaviEngine::staleEntryAllowance) + 5; ++i)
        rig.copyAndTick(textCopy(u"copy "_s + QString::number(i)));
    EXPECT_EQ(rig.engine->history().size(), 10);
    EXPECT_LE(rig.engine->searchEntries().size(), 10 + VaviEngine::staleEntryAllowance);
    for (const VaviItem &item : rig.engine->history())
        EXPECT_TRUE(rig.engine->searchEntries().contains(item.id));
}

TEST(VaviEngineTest, SettingsAreStoredWhenTheyChangeAndPruneOnlyForLimits)
{
    Rig rig(WithStore::yes);
    rig.open();
    for (int i = 0; i < 12; ++i)
        rig.copyAndTick(textCopy(u"copy "_s + QString::number(i)));
    const QString defaultsFile = rig.folder + u"/defaults.conf"_s;

    rig.engine->updateSettings([](VaviSettings &s) { s.pastesPlainByDefault = true; });
    rig.engine->flushSaves();
    EXPECT_EQ(VaviSettingsStore(kit::UserDefaults::atPath(defaultsFile)).load().pastesPlainByDefault, true);
    EXPECT_EQ(rig.engine->history().size(), 12);

    rig.engine->updateSettings([](VaviSettings &s) { s.maxItems = 10; });
    EXPECT_EQ(rig.engine->history().size(), 10);
    EXPECT_EQ(rig.engine->history().last().text, u"copy 2"_s);
    rig.engine->flushSaves();
    EXPECT_EQ(VaviSettingsStore(kit::UserDefaults::atPath(defaultsFile)).load().maxItems, 10);

    // A new engine over the same defaults starts with them.
    Rig again(WithStore::yes, WithPins::no, nullptr, rig.folder);
    EXPECT_EQ(again.engine->settings().maxItems, 10);
}

TEST(VaviEngineTest, PruningWithoutAStorePublishesAndSchedulesNothing)
{
    Rig rig;
    rig.copyAndTick(textCopy(u"old copy"_s));
    // Past the month of the default retention, within the day a clock may stray.
    rig.clock->advance(31.5 * 86400.0);
    rig.engine->edits().enforceLimits();
    EXPECT_TRUE(rig.engine->history().isEmpty());
    EXPECT_EQ(rig.scheduler->waiting(), 0);
}

TEST(VaviEngineTest, PausedFollowsTheClock)
{
    Rig rig;
    rig.engine->updateSettings([&](VaviSettings &s) { s.pausedUntil = rig.clock->now().adding(60); });
    EXPECT_TRUE(rig.engine->capture().isPaused());
    rig.clock->advance(60);
    EXPECT_FALSE(rig.engine->capture().isPaused());
}

} // namespace
