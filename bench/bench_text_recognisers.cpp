#include "core/analysis/code/CodeDetector.h"
#include "core/analysis/colour/ColorParser.h"
#include "core/analysis/text/SensitiveDetector.h"
#include "core/analysis/text/TextDetails.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace vavi;

// What detection asks of every textual copy: whether it is a secret, which details it has,
// whether it is code and whether it is a colour. Each looks at a bounded start of the text,
// so a 1 MB copy should cost about as much as a page (target: under 5 ms for all of them).

namespace {

constexpr qsizetype megabyte = 1024 * 1024;

QString filled(const QString &unit)
{
    QString text;
    text.reserve(megabyte + unit.size());
    while (text.size() < megabyte)
        text += unit;
    return text;
}

// The samples, passed as the benchmark argument.
enum Sample { prose, code, oneLine, accented };

const QString &sampleText(Sample sample)
{
    static const QString samples[] = {
        filled(QStringLiteral("The quick brown fox jumps over the lazy dog, again and again.\n")),
        filled(QStringLiteral("    if (value == limit) {\n        return handle(value);\n    }\n")),
        filled(QStringLiteral("a1B2c3D4e5")),
        filled(QStringLiteral("e\u0301te\u0301 a\u0300 la plage, c\u0327a va\n")),
    };
    return samples[sample];
}

void recognisers(benchmark::State &state)
{
    const QString &text = sampleText(static_cast<Sample>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vavi::SensitiveDetector::isSensitive(text));
        benchmark::DoNotOptimize(vavi::TextDetails::details(text));
        benchmark::DoNotOptimize(vavi::CodeDetector::looksLikeCode(text));
        benchmark::DoNotOptimize(vavi::ColorParser::parse(text));
    }
    state.SetLabel("1 MB");
}

} // namespace

BENCHMARK(recognisers)->ArgName("sample")->DenseRange(prose, accented)->Unit(benchmark::kMillisecond);
