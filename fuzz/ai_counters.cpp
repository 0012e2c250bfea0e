// libFuzzer target for the AI tools' token counters, each over the files its tool writes:
// Claude Code's transcript lines, a Gemini CLI chat, a Droid session's settings, and the
// OpenCode and Copilot CLI databases, whose SQLite files are the input's bytes. The parts of an
// input are split by a line "@@". Any files must give counts or nothing, without a crash or a
// hang.
#include "FuzzInput.h"

#include "kit/widgets/aiusage/claude/AIUsageClaudeCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageCopilotCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageDroidCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageGeminiCounter.h"
#include "kit/widgets/aiusage/counters/AIUsageOpenCodeCounter.h"

#include <QTimeZone>

namespace {

// The day of the test fixtures, so that their records fall inside the counted window.
const kit::Date now = kit::Date::fromIso8601(u"2024-05-06T12:00:00Z").value_or(kit::Date{});

template <typename Counter>
void count(Counter &counter)
{
    counter.setCalendar(kit::LocalCalendar{.locale = QLocale::c(), .zone = QTimeZone::utc()});
    const kit::AIUsageTokenUse use = counter.count(std::nullopt, now);
    static_cast<void>(use);
    // A second count reads only what changed, as the widget's later counts do.
    static_cast<void>(counter.count(QSet<QString>{}, now));
}

} // namespace

PELLMAR_FUZZ_TARGET(ai_counters)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 5);
    const QString home = fuzz::scratch();
    fuzz::place(QStringLiteral(".claude/projects/fuzz/session.jsonl"), input[0]);
    fuzz::place(QStringLiteral(".gemini/tmp/fuzz/chats/session.json"), input[1]);
    fuzz::place(QStringLiteral(".factory/sessions/fuzz/session.settings.json"), input[2]);
    const QString opencode = fuzz::place(QStringLiteral(".local/share/opencode/opencode.db"), input[3]);
    const QString copilot = fuzz::place(QStringLiteral(".copilot/session-store.db"), input[4]);

    kit::AIUsageClaudeCounter claude(home + QStringLiteral("/.claude/projects"));
    claude.setPaces(false);
    count(claude);
    kit::AIUsageGeminiCounter gemini(home + QStringLiteral("/.gemini/tmp"));
    gemini.setPaces(false);
    count(gemini);
    kit::AIUsageDroidCounter droid(home + QStringLiteral("/.factory/sessions"));
    count(droid);
    kit::AIUsageOpenCodeCounter openCode(opencode);
    count(openCode);
    kit::AIUsageCopilotCounter copilotCounter(copilot);
    count(copilotCounter);
    return 0;
}
