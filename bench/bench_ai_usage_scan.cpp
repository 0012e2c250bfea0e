#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cstring>
#include <string_view>

// Reading a coding tool's transcript for its token counts: the byte scanner against a full
// parse of every line into a document, over the same 100 MB of generated lines.

namespace {

// Lines shaped like a transcript's: mostly long message texts the count never needs, with the
// timestamp and usage numbers it does.
const QByteArray &transcript()
{
    static const QByteArray text = [] {
        constexpr qsizetype target = 100 * 1024 * 1024;
        const QByteArray filler = QByteArray("Reading the file \\\"main.cpp\\\" [line 12] {brace} ").repeated(40);
        QByteArray out;
        out.reserve(target + 4096);
        for (int i = 0; out.size() < target; ++i) {
            out += "{\"type\":\"assistant\",\"uuid\":\"" + QByteArray::number(i) + "\",\"timestamp\":\"2024-05-06T07:"
                   + QByteArray::number(10 + i % 50) + ":09.250Z\",\"message\":{\"id\":\"msg_" + QByteArray::number(i)
                   + "\",\"content\":[{\"type\":\"text\",\"text\":\"" + filler
                   + "\"}],\"usage\":{\"input_tokens\":12,\"cache_read_input_tokens\":3400,\"output_tokens\":"
                   + QByteArray::number(i % 997) + "}},\"cwd\":\"/home/user/project\"}\n";
        }
        return out;
    }();
    return text;
}

// The sum of output tokens and of timestamps a line holds, read by the scanner.
qint64 scanLine(const char *line, qint64 size, double &stamps)
{
    kit::AIUsageJSONScanner scanner(line, size);
    qint64 tokens = 0;
    if (!scanner.beginObject())
        return 0;
    while (const auto key = scanner.readKey()) {
        const std::string_view name = scanner.text(*key);
        if (name == "timestamp") {
            if (const auto value = scanner.readStringValue())
                stamps += kit::AIUsageValue::timestamp(line + value->start, value->size()).value_or(0);
        } else if (name == "message" && scanner.beginObject()) {
            while (const auto inner = scanner.readKey()) {
                if (scanner.text(*inner) == "usage" && scanner.beginObject()) {
                    while (const auto field = scanner.readKey()) {
                        scanner.skipWhitespace();
                        const qint64 start = scanner.position();
                        if (!scanner.skipValue())
                            break;
                        if (scanner.text(*field) == "output_tokens") {
                            qint64 number = 0;
                            std::from_chars(line + start, line + scanner.position(), number);
                            tokens += number;
                        }
                        if (!scanner.nextElement())
                            break;
                    }
                } else if (!scanner.skipValue()) {
                    break;
                }
                if (!scanner.nextElement())
                    break;
            }
        } else if (!scanner.skipValue()) {
            break;
        }
        if (!scanner.nextElement())
            break;
    }
    return tokens;
}

template <typename ReadLine>
void forEachLine(benchmark::State &state, ReadLine readLine)
{
    const QByteArray &text = transcript();
    for (auto _ : state) {
        qint64 tokens = 0;
        double stamps = 0;
        const char *at = text.constData();
        const char *end = at + text.size();
        while (at < end) {
            const char *newline = static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char *lineEnd = newline ? newline : end;
            tokens += readLine(at, lineEnd - at, stamps);
            at = lineEnd + 1;
        }
        benchmark::DoNotOptimize(tokens);
        benchmark::DoNotOptimize(stamps);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

void scanTranscript(benchmark::State &state)
{
    forEachLine(state, scanLine);
}

void parseTranscript(benchmark::State &state)
{
    forEachLine(state, [](const char *line, qint64 size, double &stamps) -> qint64 {
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromRawData(line, static_cast<qsizetype>(size))).object();
        stamps += kit::AIUsageValue::date(object.value(QLatin1StringView("timestamp"))).value_or(kit::Date{}).unixSeconds();
        return object.value(QLatin1StringView("message"))
            .toObject()
            .value(QLatin1StringView("usage"))
            .toObject()
            .value(QLatin1StringView("output_tokens"))
            .toInteger();
    });
}

} // namespace

BENCHMARK(scanTranscript)->Unit(benchmark::kMillisecond);
BENCHMARK(parseTranscript)->Unit(benchmark::kMillisecond);
