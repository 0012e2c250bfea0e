/*
 * Runs programs for their text output and builds script texts. The script form of `run` makes its
 * arguments with `scriptArguments` and goes through the program form, which calls `runNow` in the
 * background, so all of them share one rule for what counts as an answer.
 */
#include "kit/widgets/media/Automation.h"

#include "kit/concurrency/BackgroundRun.h"
#include "kit/process/ChildProcess.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace kit::Automation {

std::optional<QString> runNow(const QString &program, const QStringList &arguments, double timeout)
{
    ChildProcess::Request request;
    request.program = program;
    request.arguments = arguments;
    request.timeout = timeout;
    request.outputCap = outputCap;
    const auto result = ChildProcess::run(request);
    if (!result || result->signalled || result->timedOut || result->trimmed || result->status != 0)
        return std::nullopt;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The named QString type matters: `decode` returns a lazy object that converts only when
    // assigned to a string, and `hasError` means something only after that.
    QString text = decoder.decode(result->output);
    if (decoder.hasError())
        return std::nullopt;
    return text.trimmed();
}

void run(QObject *context, const QString &program, const QStringList &arguments,
         std::function<void(std::optional<QString>)> done, double timeout)
{
    // The lambda holds copies, because it runs after this call has returned.
    runInBackground<std::optional<QString>>(
        context, [program, arguments, timeout] { return runNow(program, arguments, timeout); }, std::move(done));
}

QStringList scriptArguments(const QString &script, bool javaScript)
{
    QStringList arguments;
    if (javaScript)
        arguments << u"-l"_s << u"JavaScript"_s;
    arguments << u"-e"_s << script;
    return arguments;
}

void run(QObject *context, const QString &script, bool javaScript, std::function<void(std::optional<QString>)> done)
{
    run(context, QString(scriptHost), scriptArguments(script, javaScript), std::move(done));
}

std::optional<QString> tellIfRunning(const QString &appID, qint64 seconds, const QString &body)
{
    static const QRegularExpression safeID(u"^[A-Za-z0-9._-]+$"_s);
    if (!safeID.match(appID).hasMatch())
        return std::nullopt;
    // The checked identifier needs no escaping, but `body` goes in as it is, so text values inside
    // it must pass through `quoted` first.
    const QString quotedID = u'"' + appID + u'"';
    return QStringList{
        u"if application id "_s + quotedID + u" is running then"_s,
        u"    with timeout of "_s + QString::number(seconds) + u" seconds"_s,
        u"        tell application id "_s + quotedID,
        u"            "_s + body,
        u"        end tell"_s,
        u"    end timeout"_s,
        u"end if"_s,
    }
        .join(u'\n');
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes go first; otherwise those added before quotes would be doubled in turn. The text
    // a"b becomes "a\"b".
    escaped.replace(u"\\"_s, u"\\\\"_s);
    escaped.replace(u"\""_s, u"\\\""_s);
    return u'"' + escaped + u'"';
}

std::optional<bool> permission(const QString &)
{
    return true;
}

} // namespace kit::Automation
