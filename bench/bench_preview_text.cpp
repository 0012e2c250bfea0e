#include "app/panel/preview/text/PreviewText.h"
#include "app/panel/preview/text/PreviewTextCut.h"
#include "core/analysis/text/RtfReader.h"

#include <QByteArray>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <limits>

// The preview reads a rich copy's RTF and builds its text on the UI thread the first time the
// copy is shown, so the reader must stay well inside a frame for the text the preview lays out,
// and linear beyond it; the builders are measured on the longest text the preview shows.

namespace {

using vavi::RtfReader;

constexpr qsizetype oneMegabyte = 1'000'000;

QByteArray documentOf(const QByteArray &header, const QByteArray &piece)
{
    QByteArray body = piece.repeated(oneMegabyte / piece.size() + 1);
    body.truncate(oneMegabyte - header.size() - 1);
    return header + body + '}';
}

// Mostly words, a paragraph now and then: what a plain letter or an article saved as RTF is.
const QByteArray light = documentOf(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 ",
    "The quick brown fox jumps over the lazy dog while the clipboard keeps every copy safe. \\par\n");

// A format change every few words, escapes, Unicode with fallbacks, fields and skipped
// destinations: what a styled web page or a word processor's table gives.
const QByteArray heavy = documentOf(
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
    "{\\colortbl;\\red200\\green30\\blue30;\\red255\\green255\\blue0;\\red102\\green102\\blue102;}",
    "{\\b\\cf1 Bold red} {\\i\\highlight2 marked} \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\u8364?\\uc0\\u55357 \\u56832 "
    "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt\\ul link}} "
    "{\\*\\bkmkstart x}{\\f1\\fs18 code\\tab x}\\line{\\pict\\pngblip 89504e470d0a}\\plain\\cf3 grey\\cell\\row\n");

void readWhole(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        auto read = RtfReader::read(rtf, std::numeric_limits<qsizetype>::max());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

// What the preview does: read until the text it shows is complete.
void readForPreview(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        auto read = RtfReader::read(rtf);
        benchmark::DoNotOptimize(read);
    }
}

void BM_RtfReaderLight(benchmark::State &state) { readWhole(state, light); }
void BM_RtfReaderHeavy(benchmark::State &state) { readWhole(state, heavy); }
void BM_RtfReaderLightPreviewCut(benchmark::State &state) { readForPreview(state, light); }
void BM_RtfReaderHeavyPreviewCut(benchmark::State &state) { readForPreview(state, heavy); }

BENCHMARK(BM_RtfReaderLight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfReaderHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfReaderLightPreviewCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfReaderHeavyPreviewCut)->Unit(benchmark::kMillisecond);

// Each builder on a text of the length the preview shows at most.
const QString prose = QStringLiteral("The quick brown fox jumps over the lazy dog; caf\u00e9, na\u00efve, \u00fcber.\n")
                          .repeated(app::PreviewTextCut::shownLength / 60 + 1)
                          .left(app::PreviewTextCut::shownLength);
const QString swiftCode = QStringLiteral("let total = values.reduce(0) { $0 + $1 } // \"sum\" of 42 values\n")
                              .repeated(app::PreviewTextCut::shownLength / 60 + 1)
                              .left(app::PreviewTextCut::shownLength);

// Documents and fonts need a GUI application; the offscreen platform is enough.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_preview_text";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
}

void BM_PreviewPlain(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state)
        benchmark::DoNotOptimize(app::PreviewText::plain(prose, app::Appearance::light));
}

void BM_PreviewCode(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state)
        benchmark::DoNotOptimize(app::PreviewText::code(swiftCode, vavi::VaviCodeLanguage::swift, app::Appearance::dark));
}

void BM_PreviewRich(benchmark::State &state)
{
    ensureApplication();
    vavi::VaviItem item;
    item.kind = vavi::VaviKind::richText;
    item.rtf = heavy;
    for (auto _ : state)
        benchmark::DoNotOptimize(app::PreviewText::rich(item, app::Appearance::dark));
}

BENCHMARK(BM_PreviewPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRich)->Unit(benchmark::kMillisecond);

} // namespace
