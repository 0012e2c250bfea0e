#pragma once

#include "app/panel/list/PanelModelBinding.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/records/VaviKind.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vavi {
class VaviPanelModel;
} // namespace vavi

namespace app {

// What the panel shows in place of an empty list: the engine's problem while it has one and
// nothing is held or searched (a history that stays closed is no first run: copies are not
// kept), the first-run face while nothing was ever copied and nothing is searched, the no-match face while a search (query or time word) finds
// nothing, else the face of the kind or application filter that leaves nothing. Its buttons
// widen or clear the search through the panel model. Made by the view over the model it is
// given (`panelModel`, a VaviPanelModel). Main thread only.
class PanelEmptyStateModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *panelModel READ panelModel WRITE setPanelModel NOTIFY panelModelChanged)
    // The face by case name: "problem", "firstRun", "noMatch" or "filter".
    Q_PROPERTY(QString face READ faceName NOTIFY changed)
    // The symbol of the icon disc (every face but the first run's).
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // No match under a filter other than All: "Search All" comes first and is the primary one.
    Q_PROPERTY(bool offersSearchAll READ offersSearchAll NOTIFY changed)

public:
    enum class Face { problem, firstRun, noMatch, filter };

    // What a face is chosen from.
    struct Facts {
        bool hasCopies = false;
        // The search as the user sees it: the time word's phrase and the query.
        QString search;
        vavi::VaviFilter filter = vavi::VaviFilter::all;
        bool appFiltered = false;
        // The engine's problem sentence, as the engine gives it.
        std::optional<QString> problem;
    };
    struct Look {
        Face face = Face::firstRun;
        QString symbol;
        QString title;
        QString message;
        bool offersSearchAll = false;

        friend bool operator==(const Look &, const Look &) = default;
    };
    // `matchesInAll` is asked only for a search that found nothing under a filter other than
    // All: it runs the search again.
    using MatchesInAll = std::function<QHash<vavi::VaviKind, qint64>()>;
    static Look look(const Facts &facts, const MatchesInAll &matchesInAll);

    explicit PanelEmptyStateModel(QObject *parent = nullptr);

    QObject *panelModel() const;
    void setPanelModel(QObject *model);

    QString faceName() const;
    const QString &symbol() const { return m_look.symbol; }
    const QString &title() const { return m_look.title; }
    const QString &message() const { return m_look.message; }
    bool offersSearchAll() const { return m_look.offersSearchAll; }

    // The filter goes back to All.
    Q_INVOKABLE void searchAll();
    // The query is emptied, then the time word removed.
    Q_INVOKABLE void clearSearch();
    // The kind filter goes back to All, then the application filter is dropped.
    Q_INVOKABLE void showAll();

Q_SIGNALS:
    void panelModelChanged();
    void changed();

private:
    void update();

    PanelModelBinding m_binding;
    // The followed model, none before one is given.
    vavi::VaviPanelModel *followed() const { return m_binding.model(); }
    Look m_look;
};

} // namespace app
