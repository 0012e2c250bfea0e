#include "core/capture/VaviPaster.h"

#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vavi;
using namespace Qt::StringLiterals;

namespace {

const VaviTargetApp editor{.pid = 201, .bundleID = u"org.gnome.TextEditor"_s, .name = u"Text Editor"_s};

VaviPayload text(const QString &value)
{
    VaviPayload payload;
    payload.text = value;
    return payload;
}

// A paster over fakes that writes down, in order, each step it takes.
struct Bench {
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakePasteTyper> typer = std::make_shared<platform::FakePasteTyper>();
    std::shared_ptr<platform::FakeAppActivator> activator = std::make_shared<platform::FakeAppActivator>();
    platform::ManualScheduler schedule;
    bool trusted = true;
    QStringList steps;
    VaviPaster paster{pasteboard, typer, activator, [this] {
                          steps.append(u"trust"_s);
                          return trusted;
                      },
                      0.12, u"app.orlanthe.vavi"_s, schedule};

    Bench()
    {
        pasteboard->setChangeCount(41);
        activator->onActivate = [this](const VaviTargetApp &) { steps.append(u"activate"_s); };
    }

    // Steps recorded, with each write the pasteboard took put where it happened; the outcome
    // lands in `outcome` whenever the paster answers.
    QStringList run(const VaviPayload &payload, const std::optional<VaviTargetApp> &target, qint64 &count,
                    std::optional<PasteOutcome> &outcome)
    {
        const qsizetype writesBefore = pasteboard->writes().size();
        count = paster.paste(payload, target, [&outcome](PasteOutcome answered) {
            EXPECT_FALSE(outcome) << "answered once";
            outcome = answered;
        });
        QStringList out = steps;
        if (pasteboard->writes().size() > writesBefore)
            out.prepend(u"write"_s);
        return out;
    }
};

TEST(VaviPaster, OutcomeTable)
{
    struct Case {
        const char *name;
        VaviPayload payload;
        std::optional<VaviTargetApp> target;
        bool trusted, activates;
        PasteOutcome outcome;
        QStringList steps;
        qint64 changeCount;
    };
    const Case cases[] = {
        {"empty", VaviPayload{}, editor, true, true, PasteOutcome::failed, {}, 41},
        {"no target", text(u"Grüße ✓"_s), std::nullopt, true, true, PasteOutcome::copied, {u"write"_s}, 42},
        {"not trusted", text(u"Grüße ✓"_s), editor, false, true, PasteOutcome::copied, {u"write"_s, u"trust"_s}, 42},
        {"refused", text(u"Grüße ✓"_s), editor, true, false, PasteOutcome::copied, {u"write"_s, u"trust"_s, u"activate"_s}, 42},
        {"pasted", text(u"Grüße ✓"_s), editor, true, true, PasteOutcome::pasted, {u"write"_s, u"trust"_s, u"activate"_s}, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.trusted = c.trusted;
        bench.activator->answer = c.activates;
        qint64 count = 0;
        std::optional<PasteOutcome> outcome;
        EXPECT_EQ(bench.run(c.payload, c.target, count, outcome), c.steps);
        EXPECT_EQ(count, c.changeCount);
        EXPECT_EQ(outcome, c.outcome == PasteOutcome::pasted ? std::nullopt : std::optional(c.outcome))
            << "a paste is known only once the chord was tried";
        EXPECT_EQ(bench.pasteboard->changeCount(), c.changeCount);
        if (c.outcome != PasteOutcome::failed) {
            ASSERT_EQ(bench.pasteboard->writes().size(), 1);
            EXPECT_EQ(bench.pasteboard->writes().front(),
                      (platform::FakePasteboard::Write{c.payload, u"app.orlanthe.vavi"_s}));
        }
        bench.schedule.advance(0.119);
        EXPECT_TRUE(bench.typer->typed.isEmpty()) << "never before the delay";
        bench.schedule.advance(0.001);
        EXPECT_EQ(bench.typer->typed,
                  c.outcome == PasteOutcome::pasted ? QList<VaviTargetApp>{editor} : QList<VaviTargetApp>{});
        EXPECT_EQ(outcome, c.outcome);
        bench.schedule.advance(10);
        EXPECT_EQ(bench.typer->typed.size(), c.outcome == PasteOutcome::pasted ? 1 : 0) << "once";
    }
}

// Only a chord that reached the target is a paste; any other typer result leaves the copy on
// the clipboard and says so, once the chord has been tried.
TEST(VaviPaster, TyperResultTable)
{
    using Typed = PasteTyper::Result;
    struct Case {
        const char *name;
        Typed typed;
        PasteOutcome outcome;
    };
    const Case cases[] = {
        {"typed", Typed::typed, PasteOutcome::pasted},
        {"focus lost", Typed::focusLost, PasteOutcome::copied},
        {"unavailable", Typed::unavailable, PasteOutcome::copied},
        {"selection not set", Typed::selectionNotSet, PasteOutcome::copied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.typer->answer = c.typed;
        qint64 count = 0;
        std::optional<PasteOutcome> outcome;
        bench.run(text(u"Grüße ✓"_s), editor, count, outcome);
        EXPECT_EQ(count, 42);
        EXPECT_FALSE(outcome) << "not before the chord";
        bench.schedule.advance(0.12);
        EXPECT_EQ(bench.typer->typed.size(), 1);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(bench.pasteboard->writes().size(), 1) << "the copy stays on the clipboard";
    }
}

TEST(VaviPaster, TwoQuickPastesScheduleTwoChords)
{
    Bench bench;
    QList<PasteOutcome> outcomes;
    auto answered = [&outcomes](PasteOutcome outcome) { outcomes.append(outcome); };
    bench.paster.paste(text(u"one"_s), editor, answered);
    bench.schedule.advance(0.05);
    bench.paster.paste(text(u"two"_s), editor, answered);
    bench.schedule.advance(1);
    EXPECT_EQ(bench.typer->typed.size(), 2);
    EXPECT_EQ(outcomes, (QList<PasteOutcome>{PasteOutcome::pasted, PasteOutcome::pasted}));
}

TEST(VaviPaster, CopyWritesEvenAnEmptyPayload)
{
    Bench bench;
    EXPECT_EQ(bench.paster.copy(VaviPayload{}), 42);
    EXPECT_EQ(bench.paster.copy(text(u"x"_s)), 43);
    EXPECT_EQ(bench.pasteboard->writes().size(), 2);
    EXPECT_TRUE(bench.activator->activated.isEmpty());
    EXPECT_EQ(bench.schedule.waiting(), 0);
}

} // namespace
