#pragma once

#include "core/analysis/search/VaviFilter.h"
#include "core/capture/VaviPasteboardAccess.h"
#include "core/models/VaviActionCategory.h"
#include "core/models/panel/VaviPanelMode.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace app {

// What the panel's results card shows, worked out from the panel's state so the view only
// binds: the pills of the header, its count line, the capture banner and which main area and
// preview column fill the rest.
struct PanelResultsLook {
    // The engine has a problem the user must see (copies not kept or not saved, the history
    // moved aside), capture is paused, a copy waits to be read, or reading copies is refused.
    enum class Banner { none, problem, paused, pending, denied };
    // The action list of one copy, the result list, or the empty state.
    enum class MainArea { actions, results, empty };
    // Beside the result list: nothing, the paste stack, or the selected copy.
    enum class PreviewColumn { none, stack, copy };

    struct Pill {
        QString key; // the filter's or the action category's case name
        QString title;
        QString symbol;
        bool isOn = false;

        friend bool operator==(const Pill &, const Pill &) = default;
    };

    // What the card is worked out from.
    struct Facts {
        vavi::VaviPanelMode mode = vavi::VaviPanelMode::browse;
        vavi::VaviFilter filter = vavi::VaviFilter::all;
        vavi::VaviActionCategory actionCategory = vavi::VaviActionCategory::all;
        std::optional<QString> notice;
        QString actionCountText;
        qsizetype stacked = 0;
        qsizetype results = 0;
        // The time word and the query as typed, together.
        QString searchText;
        bool hasActionItem = false;
        bool hasSelected = false;
        bool paused = false;
        vavi::VaviPasteboardAccess access = vavi::VaviPasteboardAccess::allowed;
        bool pending = false;
        // The engine's problem sentence, as the engine gives it.
        std::optional<QString> problem;
        double cardWidth = 0;
        bool showsPreview = false;
        QLocale locale;
    };

    // Panels at least this wide show the filter pills' symbols.
    static constexpr double pillSymbolWidth = 700;

    QList<Pill> pills;
    QString countLine;
    bool countIsNotice = false;
    Banner banner = Banner::none;
    // The banner's symbol, title and sentence; the paused banner's sentence is filled in by
    // whoever knows the pause's end.
    QString bannerSymbol;
    QString bannerTitle;
    QString bannerMessage;
    MainArea mainArea = MainArea::empty;
    PreviewColumn previewColumn = PreviewColumn::none;

    static PanelResultsLook of(const Facts &facts);

    static QList<Pill> pillsFor(const Facts &facts);
    // The first of: the notice, the action count, the stacked count, the result count,
    // "No results" for a search, the zero count of the filter.
    static QString countLineFor(const Facts &facts);
    // The problem over paused over denied over pending; never in actions mode.
    static Banner bannerFor(const Facts &facts);
    // The symbol, title and (but for paused) sentence of a banner; the problem banner's title is
    // the problem sentence.
    static void fillBanner(PanelResultsLook &look, const Facts &facts);
    static MainArea mainAreaFor(const Facts &facts);
    static PreviewColumn previewColumnFor(const Facts &facts);
    // The pill title of a filter and of an action category.
    static QString pillTitle(vavi::VaviFilter filter);
    static QString pillSymbol(vavi::VaviFilter filter);

    friend bool operator==(const PanelResultsLook &, const PanelResultsLook &) = default;
};

} // namespace app

template <>
struct kit::EnumNames<app::PanelResultsLook::Banner> {
    static constexpr std::array<std::string_view, 5> names{"none", "problem", "paused", "pending", "denied"};
};

template <>
struct kit::EnumNames<app::PanelResultsLook::MainArea> {
    static constexpr std::array<std::string_view, 3> names{"actions", "results", "empty"};
};

template <>
struct kit::EnumNames<app::PanelResultsLook::PreviewColumn> {
    static constexpr std::array<std::string_view, 3> names{"none", "stack", "copy"};
};
