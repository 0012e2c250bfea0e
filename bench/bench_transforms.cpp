/*
 * Times single text transforms through one shared loop. Each benchmark builds its input first and
 * hands it to `run` with the transform to apply, so building the text stays outside the timed
 * iterations. The text is passed by const reference, and every iteration starts from the same
 * input.
 */
#include "core/analysis/transforms/VaviTransform.h"

#include <QString>

#include <benchmark/benchmark.h>

// Transforms run on the UI thread when the panel previews them, and a copy can be many
// megabytes. These inputs are ten megabytes each, several of them shaped to make a
// backtracking pattern engine retry long runs from every position.

namespace {

using vavi::VaviTransform;

// Counts UTF-16 code units, not bytes: a QString of this length holds 20 MB.
constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;

// Makes one copy more than fits, then cuts to exactly `units`, possibly mid-piece. An empty
// `piece` would divide by zero.
QString repeatedTo(const QString &piece, qsizetype units)
{
    return piece.repeated(units / piece.size() + 1).left(units);
}

void run(benchmark::State &state, VaviTransform transform, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vavi::apply(transform, text));
    // Two bytes per UTF-16 unit, so throughput is that of the input as stored.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}

void BM_MarkdownProse(benchmark::State &state)
{
    run(state, VaviTransform::markdownToPlain,
        repeatedTo(QStringLiteral("# Title\n\nSome **bold** and *italic* text with `code` and a [link](https://x.org).\n"
                                  "> quoted\n- item\n~~gone~~\n"),
                   tenMegabytes));
}
BENCHMARK(BM_MarkdownProse)->Unit(benchmark::kMillisecond);

void BM_MarkdownOnlyLineBreaks(benchmark::State &state)
{
    run(state, VaviTransform::markdownToPlain, QString(tenMegabytes, u'\n'));
}
BENCHMARK(BM_MarkdownOnlyLineBreaks)->Unit(benchmark::kMillisecond);

void BM_MarkdownUnclosedLinks(benchmark::State &state)
{
    run(state, VaviTransform::markdownToPlain, repeatedTo(QStringLiteral("[a]("), tenMegabytes));
}
BENCHMARK(BM_MarkdownUnclosedLinks)->Unit(benchmark::kMillisecond);

// With no line break, a scan that stops at line ends has the whole input to cross.
void BM_MarkdownUnclosedBoldOneLine(benchmark::State &state)
{
    run(state, VaviTransform::markdownToPlain, repeatedTo(QStringLiteral("**a"), tenMegabytes));
}
BENCHMARK(BM_MarkdownUnclosedBoldOneLine)->Unit(benchmark::kMillisecond);

void BM_JsonFormat(benchmark::State &state)
{
    // The cut can leave a partial object, so `section` drops everything from the last `}` on, and
    // the suffix puts that brace back and closes the array.
    const QString text = QStringLiteral("[")
        + repeatedTo(QStringLiteral("{\"name\":\"item\",\"value\":12.5,\"tags\":[\"a\",\"b\"]},"), tenMegabytes)
              .section(u'}', 0, -2)
        + QStringLiteral("}]");
    run(state, VaviTransform::jsonFormat, text);
}
BENCHMARK(BM_JsonFormat)->Unit(benchmark::kMillisecond);

void BM_SortLines(benchmark::State &state)
{
    QString text;
    // Size is tested before each append, so the text ends on a whole line.
    for (int i = 0; text.size() < tenMegabytes; ++i)
        text += QStringLiteral("Item %1 of the list\n").arg((i * 7919) % 100000);
    run(state, VaviTransform::sortLines, text);
}
BENCHMARK(BM_SortLines)->Unit(benchmark::kMillisecond);

void BM_TitleCase(benchmark::State &state)
{
    run(state, VaviTransform::titleCase,
        repeatedTo(QStringLiteral("the lord of the rings: a tale of war and peace.\n"), tenMegabytes));
}
BENCHMARK(BM_TitleCase)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State &state)
{
    // Eight characters divide the length evenly, so no base64 group is cut and no padding is
    // needed.
    run(state, VaviTransform::base64Decode, repeatedTo(QStringLiteral("aGVsbG8g"), tenMegabytes));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

} // namespace
