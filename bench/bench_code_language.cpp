#include "core/analysis/code/VaviCodeHighlighter.h"
#include "core/analysis/code/VaviCodeLanguage.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace vavi;

// The language guess and the highlighter run when a code copy is first shown in the panel or
// the library window, on the UI thread: each should stay well inside one frame.

namespace {

using vavi::VaviCodeLanguage;

// A piece of ordinary Swift with comments, strings, numbers and calls.
const QString swiftPiece = QStringLiteral(
    "// Loads the settings and keeps them fresh.\n"
    "@MainActor final class SettingsStore: ObservableObject {\n"
    "    @Published private(set) var values: [String: Int] = [:]\n"
    "    private let key = \"vaviSettings\"\n"
    "    func load(from defaults: UserDefaults) -> Bool {\n"
    "        guard let data = defaults.data(forKey: key) else { return false }\n"
    "        /* decode in one go */ values = (try? JSONDecoder().decode([String: Int].self, from: data)) ?? [:]\n"
    "        return values.count > 0x10 && 3.14 < 42\n"
    "    }\n"
    "}\n");

// Markup with many tags, attributes and quoted values.
const QString htmlPiece = QStringLiteral(
    "<div class=\"row\" data-id='42'><span>Hello <b>World</b></span><!-- note --><a href=\"/x\">x</a></div>\n");

// Accented letters written with combining marks, so every character is two units and the
// sample must be found by the grapheme finder rather than the ASCII shortcut.
const QString accentedPiece = QStringLiteral("let caf\u0065\u0301 = \"na\u0131\u0308ve\" // r\u0065\u0301sum\u0065\u0301\n");

QString repeatedTo(const QString &piece, qsizetype units)
{
    return piece.repeated(units / piece.size() + 1).left(units);
}

void BM_GuessSwift8000(benchmark::State &state)
{
    const QString text = repeatedTo(swiftPiece, 8000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::guessCodeLanguage(text));
}
BENCHMARK(BM_GuessSwift8000)->Unit(benchmark::kMicrosecond);

void BM_GuessAccented8000(benchmark::State &state)
{
    const QString text = repeatedTo(accentedPiece, 16000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::guessCodeLanguage(text));
}
BENCHMARK(BM_GuessAccented8000)->Unit(benchmark::kMicrosecond);

// A megabyte copy: only its sample is scored.
void BM_GuessSwiftMegabyte(benchmark::State &state)
{
    const QString text = repeatedTo(swiftPiece, 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::guessCodeLanguage(text));
}
BENCHMARK(BM_GuessSwiftMegabyte)->Unit(benchmark::kMicrosecond);

// The largest text the JSON test parses: about 200,000 bytes.
void BM_GuessJson200k(benchmark::State &state)
{
    const QString entry = QStringLiteral("{\"id\": 12345, \"name\": \"pellmar\", \"ok\": true},\n");
    const QString text = u'[' + entry.repeated(199000 / entry.size()) + QStringLiteral("null]");
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::guessCodeLanguage(text));
}
BENCHMARK(BM_GuessJson200k)->Unit(benchmark::kMicrosecond);

void BM_HighlightSwift40000(benchmark::State &state)
{
    const QString text = repeatedTo(swiftPiece, 40000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::VaviCodeHighlighter::tokens(text, VaviCodeLanguage::swift));
}
BENCHMARK(BM_HighlightSwift40000)->Unit(benchmark::kMicrosecond);

void BM_HighlightHtml40000(benchmark::State &state)
{
    const QString text = repeatedTo(htmlPiece, 40000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::VaviCodeHighlighter::tokens(text, VaviCodeLanguage::html));
}
BENCHMARK(BM_HighlightHtml40000)->Unit(benchmark::kMicrosecond);

// A megabyte copy: only the first 40,000 units are coloured.
void BM_HighlightSqlMegabyte(benchmark::State &state)
{
    const QString text = repeatedTo(QStringLiteral("SELECT id, 'a' FROM t -- x\n"), 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::VaviCodeHighlighter::tokens(text, VaviCodeLanguage::sql));
}
BENCHMARK(BM_HighlightSqlMegabyte)->Unit(benchmark::kMicrosecond);

} // namespace
