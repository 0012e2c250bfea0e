#include "app/library/detail/DetailActionsMenu.h"

#include "core/analysis/transforms/VaviTransform.h"
#include "core/records/VaviItem.h"

#include <QString>

#include <benchmark/benchmark.h>

// The Actions menu is built on the UI thread when it opens, and it tries each transform that
// suits the copy to leave out those that change nothing. A text at the length up to which
// transforms are still tried is the worst case; a frame is 16 ms.

namespace {

// Mixed-case prose with markdown, spaces, blank lines and repeated lines, so that every
// transform that suits a text is tried and changes it.
QString textOf(qsizetype units)
{
    const QString piece = QStringLiteral("# A heading\n\nSome **Bold** and *italic* words,  with `code`\n"
                                         "- an item\n- an item\n\tzebra apple Mango\n");
    return piece.repeated(units / piece.size() + 1).left(units);
}

void BM_BuildActionsMenu(benchmark::State &state)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const vavi::VaviItem item = vavi::VaviItem::make({.kind = vavi::VaviKind::text, .text = textOf(state.range(0))});
    const app::LibraryMenuState menu{.item = item,
                                     .pinned = false,
                                     .boards = {},
                                     .shownBoard = std::nullopt,
                                     .pasteTitle = QStringLiteral("Paste"),
                                     .browserName = {},
                                     .canShare = false};
    qsizetype offered = 0;
    for (auto _ : state) {
        const QList<vavi::VaviTransform> transforms = app::offeredTransforms(item, locale);
        offered = transforms.size();
        benchmark::DoNotOptimize(app::detailActionsMenu(menu, transforms));
    }
    state.counters["offered"] = static_cast<double>(offered);
    state.counters["suited"] = static_cast<double>(vavi::availableTransforms(item).size());
}
BENCHMARK(BM_BuildActionsMenu)->Arg(20'000)->Arg(app::triedTransformsUpTo)->Unit(benchmark::kMillisecond);

} // namespace
