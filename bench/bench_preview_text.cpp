#include "app/common/preview/text/PreviewText.h"
#include "app/common/preview/text/PreviewTextCut.h"
#include "app/common/preview/text/PreviewTextDocument.h"
#include "app/common/preview/text/PreviewTextSource.h"
#include "app/panel/window/PanelQmlModule.h"
#include "bench/BenchApplication.h"
#include "bench/LibraryFixture.h"
#include "core/analysis/text/RtfReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The preview reads a rich copy's RTF and builds its text on a worker thread the first time the
// copy is shown; the reader must stay linear, and the builders are measured on the longest
// text the preview shows. What the UI thread itself spends on a preview is measured last.

namespace {

using namespace Qt::StringLiterals;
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

void BM_PreviewPlain(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(app::PreviewText::plain(prose, app::Appearance::light));
}

void BM_PreviewCode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(app::PreviewText::code(swiftCode, vavi::VaviCodeLanguage::swift, app::Appearance::dark));
}

void BM_PreviewRich(benchmark::State &state)
{
    vavi::VaviItem item;
    item.kind = vavi::VaviKind::richText;
    item.rtf = kit::PackedBytes(heavy);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::PreviewText::rich(item, app::Appearance::dark));
}

BENCHMARK(BM_PreviewPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRich)->Unit(benchmark::kMillisecond);

// What a preview costs the UI thread, from the copy being asked for until the text view shows
// its last text and a frame is drawn: the processor time of the UI thread alone, so the work a
// worker does meanwhile is not counted, while the UI thread sleeps waiting for it. A frame is
// 16 ms; a preview must fit in one, all its parts together (ui_max_ms), the first text shown
// included (ui_first_max_ms).

// A font table of 2,000 families no machine has, the body naming each in turn with a letter
// of text, at least once each and until the document is `size` bytes.
QByteArray manyFamilies(qsizetype size)
{
    constexpr int families = 2'000;
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < families; ++i)
        rtf += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    rtf += '}';
    for (int i = 0; i < families || rtf.size() < size - 1; ++i)
        rtf += "\\f" + QByteArray::number(i % families) + " x ";
    return rtf + '}';
}

vavi::VaviItem richItem(QByteArray rtf)
{
    vavi::VaviItem item;
    item.kind = vavi::VaviKind::richText;
    item.text = u"word"_s;
    item.rtf = kit::PackedBytes(rtf);
    return item;
}

// One line of tab-separated values, 120 KB.
vavi::VaviItem tabSeparatedLine()
{
    vavi::VaviItem item;
    item.kind = vavi::VaviKind::text;
    item.text = u"cell\t12345\tvalue\t"_s.repeated(120'000 / 17 + 1).left(120'000);
    return item;
}

// The largest rich copies of the 10,000-copy corpus.
std::vector<vavi::VaviItem> largestRichCopies(std::size_t count)
{
    const vavi::VaviLibrary library = makeBenchLibrary(10'000);
    std::vector<std::pair<qsizetype, qsizetype>> sizes; // RTF bytes and the copy's place
    for (qsizetype i = 0; i < library.items.size(); ++i) {
        const vavi::VaviItem &item = library.items[i];
        if (item.kind == vavi::VaviKind::richText && item.rtf)
            sizes.emplace_back(item.rtf->size(), i);
    }
    std::sort(sizes.rbegin(), sizes.rend());
    std::vector<vavi::VaviItem> largest;
    for (std::size_t i = 0; i < std::min(count, sizes.size()); ++i)
        largest.push_back(library.items[sizes[i].second]);
    return largest;
}

double uiThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The preview's text view in an offscreen window of the preview column's size.
struct TextViewFixture {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    app::PreviewTextSource texts;
    // What the body's card is to the text it shows: its owner, made anew for each copy.
    std::unique_ptr<QObject> card;
    int shown = 0;

    TextViewFixture()
    {
        app::PanelQmlModule::install(engine);
        QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Panel/PreviewTextView.qml"_s));
        view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"inset"_s, QSizeF(16, 14)}, {u"identity"_s, u"none"_s}})));
        if (!view)
            return;
        window.resize(420, 360);
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(420, 360));
        window.show();
        QCoreApplication::processEvents();
    }

    // Runs what the change queued (the view looks at its text a turn later) and draws a frame.
    void frame()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grabWindow());
    }

    // Shows the copy as the panel's body does; returns the UI thread's time until the first
    // text is drawn and until the last is.
    std::pair<double, double> show(vavi::VaviItem item)
    {
        // A copy the preview has not built yet.
        item.id = QUuid::createUuid();
        auto owner = std::make_unique<QObject>();
        const double start = uiThreadMs();
        auto *document = texts.document(item, std::nullopt, app::Appearance::light, owner.get());
        view->setProperty("document", QVariant::fromValue(document));
        view->setProperty("identity", QString::number(++shown));
        frame();
        card = std::move(owner);
        const double first = uiThreadMs() - start;
        // The UI thread sleeps while a worker builds the rest; taking its result counts.
        while (texts.pending() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        frame();
        return {first, uiThreadMs() - start};
    }
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

void showPreviews(benchmark::State &state, const std::vector<vavi::VaviItem> &items)
{
    // Made once and kept until the benchmarks end: its window must go before the application.
    static TextViewFixture &fixture = benchapp::keep(std::make_unique<TextViewFixture>());
    if (!fixture.view) {
        state.SkipWithError("the text view could not be made");
        return;
    }
    std::vector<double> firsts;
    std::vector<double> totals;
    for (auto _ : state) {
        double spent = 0;
        for (const vavi::VaviItem &item : items) {
            const auto [first, total] = fixture.show(item);
            firsts.push_back(first);
            totals.push_back(total);
            spent += total;
        }
        state.SetIterationTime(spent / 1e3);
    }
    state.counters["ui_p50_ms"] = median(totals);
    state.counters["ui_max_ms"] = totals.empty() ? 0 : *std::max_element(totals.begin(), totals.end());
    state.counters["ui_first_max_ms"] = firsts.empty() ? 0 : *std::max_element(firsts.begin(), firsts.end());
    state.counters["rtf_bytes"] = items.front().rtf ? static_cast<double>(items.front().rtf->size()) : 0;
}

void BM_PreviewUiFamilies40K(benchmark::State &state) { showPreviews(state, {richItem(manyFamilies(40'000))}); }
void BM_PreviewUiFamilies800K(benchmark::State &state) { showPreviews(state, {richItem(manyFamilies(800'000))}); }
void BM_PreviewUiTabSeparatedLine(benchmark::State &state) { showPreviews(state, {tabSeparatedLine()}); }
void BM_PreviewUiLargestRichCopies(benchmark::State &state) { showPreviews(state, largestRichCopies(8)); }

BENCHMARK(BM_PreviewUiFamilies40K)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PreviewUiFamilies800K)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PreviewUiTabSeparatedLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PreviewUiLargestRichCopies)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
