#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/search/DayBounds.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/texts/VaviPanelRow.h"
#include "core/analysis/search/VaviSearchSession.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "core/models/panel/VaviPanelRowList.h"
#include "core/models/panel/PanelKeepSelection.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviKind.h"
#include "kit/foundation/Date.h"
#include "kit/concurrency/Worker.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

class VaviEngine;

// The panel's browse side: the search text and its time-word token, the kind and application
// filters, the copies they find, their rows and the selected one. It searches the engine's
// copies through a session that keeps what the last keystrokes found until `forgetHistory`,
// and lets go of a replaced long list on a thread of its own. Main thread only; the engine must
// outlive it.
//
// Each property announces every set, also of an equal value; a set searches again only when
// the value changed.
class PanelSearchSession final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(vavi::VaviFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(std::optional<QString> appFilter READ appFilter WRITE setAppFilter NOTIFY appFilterChanged)
    Q_PROPERTY(std::optional<vavi::VaviTimeWord> timeWord READ timeWord WRITE setTimeWord NOTIFY timeWordChanged)
    Q_PROPERTY(vavi::VaviResults results READ results NOTIFY resultsChanged)
    Q_PROPERTY(QList<vavi::VaviPanelRow> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(std::optional<QUuid> selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    // The rows as a list model, for the views' list view.
    Q_PROPERTY(QAbstractListModel *rowList READ rowList CONSTANT)

public:
    // The clock of the row groups, the relative times and the time words.
    using Now = std::function<kit::Date()>;

    // A time word found in a search text, and the text without it.
    struct TimeWordSplit {
        VaviTimeWord word;
        QString remainder;

        friend bool operator==(const TimeWordSplit &, const TimeWordSplit &) = default;
    };

    // Searches nothing until the first `refresh`. `calendar` decides where the days of the row
    // groups start.
    PanelSearchSession(VaviEngine &engine, Now now, Calendar calendar, QObject *parent = nullptr);

    const QString &query() const { return m_query; }
    // Reads a time-word phrase followed by a space out of the text into the token and searches.
    void setQuery(const QString &query);
    VaviFilter filter() const { return m_filter; }
    void setFilter(VaviFilter filter);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    void setAppFilter(const std::optional<QString> &appFilter);
    std::optional<VaviTimeWord> timeWord() const { return m_timeWord; }
    void setTimeWord(std::optional<VaviTimeWord> timeWord);
    const VaviResults &results() const { return m_results; }
    const QList<VaviPanelRow> &rows() const { return m_rows; }
    const std::optional<QUuid> &selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid> &selectedID);
    // The rows as a list model, for the views' list view.
    QAbstractListModel *rowList() { return &m_rowList; }

    const Now &now() const { return m_now; }
    void setNow(Now now) { m_now = std::move(now); }
    const Calendar &calendar() const { return m_calendar; }
    void setCalendar(const Calendar &calendar) { m_calendar = calendar; }

    // The search as the user sees it, token and field together: the time word's phrase and the
    // query, the non-empty ones joined by one space. Empty when nothing is searched. The engine
    // reads the time word back out of the same text.
    QString timeWordToken() const;
    // The first phrase, longest phrases first, that starts the text or follows a space and is
    // itself followed by a space; none when there is none, or when lower-casing the text
    // changes its number of characters.
    static std::optional<TimeWordSplit> splitTimeWord(const QString &text);

    // Whether a refresh searches again when what it would find is known.
    enum class Rebuild {
        always,
        // Keeps the results and rows when the refresh before searched the same held history
        // with no text, and the pins, filters, calendar and day boundaries are still those it
        // searched with: the lists would come out the same, each copy copied again.
        whenStale,
    };
    // Searches again, rebuilds the rows and settles the selection. When the search finds the
    // very results held, on the same basis, those and their rows stay as they are.
    void refresh(PanelKeepSelection keep, Rebuild rebuild = Rebuild::always);
    // Lets go of the history the searches kept. The owner calls this whenever the engine
    // announces a change, and again before it searches the changed history.
    void forgetHistory()
    {
        m_search.forget();
        m_builtFrom.reset();
    }

    // Readies the history held for the first keystroke's search. The owner calls this at a
    // moment nobody waits on, such as right after a show has drawn; without a history held
    // it does nothing.
    void prepareForTyping() { m_search.prepare(); }

    // The place of a copy among the results.
    std::optional<qsizetype> indexOf(const QUuid &id) const;
    std::optional<qsizetype> selectedIndex() const;
    // The selected copy among the results.
    std::optional<VaviItem> selected() const;
    // Moves the selection by -1 or +1 over the results, without wrapping; with nothing selected
    // either way selects the first.
    void moveSelection(int delta);
    // Selects the copy at `index`, or the last when the results end before it; nothing without
    // results.
    void selectNear(qsizetype index);
    // How many copies of each kind the current search finds with the kind filter set aside;
    // kinds without a match have no entry.
    QHash<VaviKind, qint64> matchesInAll() const;

Q_SIGNALS:
    void queryChanged();
    void filterChanged();
    void appFilterChanged();
    void timeWordChanged();
    void resultsChanged();
    void rowsChanged();
    void selectedIDChanged();

private:
    // Each returns the list it replaced, for `release`. The results are taken unannounced,
    // the rows are announced.
    VaviResults adoptResults(VaviResults results);
    QList<VaviPanelRow> setRows(QList<VaviPanelRow> rows);
    // Lets go of the results and rows a search replaced on the release thread when they, or
    // the history they share, are many: freeing thousands of copies' shared texts would
    // otherwise hold up the keystroke. Called once the new ones are built, so the two threads
    // do not touch the same texts.
    void release(VaviResults results, QList<VaviPanelRow> rows);

    // What the last refresh's lists were made of besides the search's own words.
    struct Basis {
        QSet<QUuid> pinned;
        VaviFilter filter = VaviFilter::all;
        std::optional<QString> app;
        Calendar calendar;
        DayBounds bounds;
        // Whether a search text chose the copies; without one the rest decides them.
        bool searched = false;
        friend bool operator==(const Basis &, const Basis &) = default;
    };

    // Published, in this order.
    QString m_query;
    VaviFilter m_filter = VaviFilter::all;
    std::optional<QString> m_appFilter;
    std::optional<VaviTimeWord> m_timeWord;
    VaviResults m_results;
    QList<VaviPanelRow> m_rows;
    std::optional<QUuid> m_selectedID;
    // Where the selected copy stands in the results, once looked for: several views ask on
    // every keystroke, and each asking walked thousands of results. Let go whenever the
    // results or the selection change.
    mutable std::optional<std::optional<qsizetype>> m_selectedAt;

    VaviEngine &m_engine;
    Now m_now;
    Calendar m_calendar;
    // The engine's history as the searches of the last keystrokes saw it.
    VaviSearchSession m_search;
    VaviPanelRowList m_rowList;
    // None after the history was let go.
    std::optional<Basis> m_builtFrom;
    // Last, so it is emptied and ended first, before anything its lists point into.
    kit::Worker m_releases{QStringLiteral("panel releases"), kit::Worker::finish};
};

} // namespace vavi
