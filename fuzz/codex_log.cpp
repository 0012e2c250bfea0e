// libFuzzer target for the reader of Codex's session log: a log as Codex wrote it (the first
// part of the input), then read again after Codex appended to it (the second part), as the
// widget follows it, without a crash or a hang. The limits' reader is also given every object
// of the input's lines directly.
#include "FuzzInput.h"

#include "kit/widgets/aiusage/codex/AIUsageCodexLog.h"
#include "kit/widgets/aiusage/AIUsageHome.h"

#include <QJsonDocument>
#include <QJsonObject>

PELLMAR_FUZZ_TARGET(codex_log)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 2);
    const kit::AIUsageHome home{.home = fuzz::scratch(), .applicationSupport = fuzz::scratch() + QStringLiteral("/data")};
    const QString relative = QStringLiteral(".codex/sessions/2024/05/06/rollout.jsonl");
    const QString path = fuzz::place(relative, input[0]);
    kit::AIUsageCodexLog log;
    log.update(home, path);
    fuzz::place(relative, QByteArray(input[0] + input[1]));
    log.update(home, path);
    for (const QByteArray &line : input[1].split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        for (const bool camelCase : {false, true})
            static_cast<void>(kit::AIUsageCodexLog::parseLimits(object, std::nullopt, kit::AIUsageSource::log, camelCase));
    }
    return 0;
}
