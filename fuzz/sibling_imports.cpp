// libFuzzer target for what this program reads of its siblings' and other programs' own files:
// the widget app's widget list (its colours, timers and records), the colour picker's recent
// colours and its timers, Claude's ~/.claude.json, its settings and the status-line bridge's
// limits file, mimeapps.list, an icon theme's index.theme and the program's own autostart
// entry. The input's parts (split by a line "@@") are those files' contents. Any contents must
// give values or nothing, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/documents/colours/SharedColorsImport.h"
#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/documents/timers/SharedTimersImport.h"
#include "kit/json/Json.h"
#include "kit/widgets/aiusage/claude/AIUsageClaudeConfig.h"
#include "kit/widgets/aiusage/claude/AIUsageStatusLine.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/desktop/DefaultBrowser.h"
#include "platform/desktop/IconThemeLookup.h"

#include <QUuid>

PELLMAR_FUZZ_TARGET(sibling_imports)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 10);
    const QByteArray &widgets = input[0];
    const QString corvel = QString::fromUtf8(input[1]);
    const kit::Date now = kit::Date::fromUnixSeconds(1'767'000'000);

    fuzz::require(kit::SharedColorsImport::interleave(kit::SharedColorsImport::ostrelWidgetColors(widgets)).size()
                  <= 12);
    static_cast<void>(kit::SharedColorsImport::imported(widgets, corvel));
    static_cast<void>(kit::SharedColorsImport::corvelColors(corvel));
    static_cast<void>(kit::OstrelWidgetRecord::records(widgets));
    static_cast<void>(kit::SharedTimersImport::convertLegacy(widgets, input[1], now));
    static_cast<void>(kit::SharedTimersImport::timerFromOstrelRun(QString::fromUtf8(input[9]), QUuid(), now));

    static_cast<void>(kit::AIUsageClaudeConfig::parse(input[2]));
    static_cast<void>(kit::AIUsageStatusLine::statusLineCommand(input[3]));
    const QJsonDocument limits = kit::json::parseDocumentOrNull(input[4]);
    if (limits.isObject())
        static_cast<void>(kit::AIUsageStatusLine::readLimits(limits.object(), now));
    const kit::AIUsageHome home{fuzz::scratch() + QStringLiteral("/home"), fuzz::scratch() + QStringLiteral("/support")};
    fuzz::place(QStringLiteral("home/.claude.json"), input[2]);
    fuzz::place(QStringLiteral("home/.claude/settings.json"), input[3]);
    fuzz::place(QStringLiteral("support/claude-limits.json"), input[4]);
    static_cast<void>(kit::AIUsageClaudeConfig::read(home));
    static_cast<void>(kit::AIUsageStatusLine::state(home));

    static_cast<void>(platform::DefaultBrowser::defaultsIn(input[5], platform::DefaultBrowser::scheme));
    fuzz::place(QStringLiteral("icons/fuzzed/index.theme"), input[6]);
    fuzz::place(QStringLiteral("icons/fuzzed/48x48/apps/editor.png"), "png");
    fuzz::place(QStringLiteral("icons/fuzzed/scalable/apps/editor-beta.svg"), "svg");
    platform::IconThemeLookup lookup({QStringLiteral("fuzzed"), {fuzz::scratch() + QStringLiteral("/icons")}, {}});
    for (const QString &name : {QStringLiteral("editor"), QStringLiteral("editor-beta-2"), QString::fromUtf8(input[8])})
        static_cast<void>(lookup.file(name));
    static_cast<void>(platform::AutostartLoginItem::readsOn(fuzz::place(QStringLiteral("autostart.desktop"), input[7])));
    return 0;
}
