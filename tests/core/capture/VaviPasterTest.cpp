#include "core/capture/VaviPaster.h"

#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/ManualSchedule.h"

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
    platform::ManualSchedule schedule;
    bool trusted = true;
    QStringList steps;
    VaviPaster paster{pasteboard, typer, activator, [this] {
                          steps.append(u"trust"_s);
                          return trusted;
                      },
                      0.12, u"app.orlanthe.vavi"_s, schedule.function()};

    Bench()
    {
        pasteboard->setChangeCount(41);
        activator->onActivate = [this](const VaviTargetApp &) { steps.append(u"activate"_s); };
    }

    // Steps recorded, with each write the pasteboard took put where it happened.
    QStringList run(const VaviPayload &payload, const std::optional<VaviTargetApp> &target, VaviPaster::Result &result)
    {
        const qsizetype writesBefore = pasteboard->writes().size();
        result = paster.paste(payload, target);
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
        VaviPaster::Result result;
        EXPECT_EQ(bench.run(c.payload, c.target, result), c.steps);
        EXPECT_EQ(result, (VaviPaster::Result{c.outcome, c.changeCount}));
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
        bench.schedule.advance(10);
        EXPECT_EQ(bench.typer->typed.size(), c.outcome == PasteOutcome::pasted ? 1 : 0) << "once";
    }
}

TEST(VaviPaster, TwoQuickPastesScheduleTwoChords)
{
    Bench bench;
    EXPECT_EQ(bench.paster.paste(text(u"one"_s), editor).outcome, PasteOutcome::pasted);
    bench.schedule.advance(0.05);
    EXPECT_EQ(bench.paster.paste(text(u"two"_s), editor).outcome, PasteOutcome::pasted);
    bench.schedule.advance(1);
    EXPECT_EQ(bench.typer->typed.size(), 2);
}

TEST(VaviPaster, CopyWritesEvenAnEmptyPayload)
{
    Bench bench;
    EXPECT_EQ(bench.paster.copy(VaviPayload{}), 42);
    EXPECT_EQ(bench.paster.copy(text(u"x"_s)), 43);
    EXPECT_EQ(bench.pasteboard->writes().size(), 2);
    EXPECT_TRUE(bench.activator->activated.isEmpty());
    EXPECT_EQ(bench.schedule.pendingCount(), 0);
}

} // namespace
