#pragma once

#include "core/capture/VaviSourceApp.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>

#include <optional>

namespace vavi {
class VaviEngine;
class VaviPanelModel;
} // namespace vavi

namespace app {

// The panel's pause menus and its application filter menu: their entries, built afresh each
// time they are asked for, their labels, and what each choice does to the engine or the panel
// model. Main thread only; the model and the engine must outlive it.
class PanelMenus {
public:
    // One entry; an entry without a key is a separator.
    struct Entry {
        QString title;
        QString key;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // The pause choices, by key: the search bar's menu offers resume, hour, tomorrow and
    // untilResumed; the paused banner's offers oneMoreHour, tomorrow and untilResumed.
    enum class Pause { resume, hour, oneMoreHour, tomorrow, untilResumed };

    // The application menu lists this many applications at most.
    static constexpr qsizetype appLimit = 14;
    // The key of "All Apps"; an application's key is its id after `appKeyPrefix`.
    static constexpr QLatin1StringView allAppsKey{"all"};
    static constexpr QLatin1StringView appKeyPrefix{"app:"};

    PanelMenus(vavi::VaviPanelModel &model, vavi::VaviEngine &engine);

    QList<Entry> pauseItems() const;
    QList<Entry> bannerPauseItems() const;
    QList<Entry> appItems() const;

    // "Paused · 45 min", from the engine's pause end and the model's clock.
    QString pauseLabel() const;
    // "All Apps", the filtered application's name, or "One App" when none of its copies is
    // left.
    QString appLabel() const;
    bool appFiltered() const;

    void choosePause(Pause choice);
    // By key; an unknown key does nothing.
    void choosePause(QStringView key);
    void chooseApp(QStringView key);

    // The end of a pause one hour longer than the current one: the hour is added to the end
    // (or to now when there is no end, or the end is past). An open pause, ending a year or
    // more from now, stays open: none.
    static std::optional<kit::Date> oneMoreHour(std::optional<kit::Date> pausedUntil, kit::Date now);
    // "All Apps", then, when there are any, a separator and the first applications.
    static QList<Entry> appEntries(const QList<vavi::VaviSourceApp> &apps);
    // The title of an application entry: "Name  (12)", on one line.
    static QString appTitle(const vavi::VaviSourceApp &app);
    // The label for a filter over a list of applications.
    static QString appLabel(const std::optional<QString> &filter, const QList<vavi::VaviSourceApp> &apps);

private:
    vavi::VaviPanelModel &m_model;
    vavi::VaviEngine &m_engine;
};

} // namespace app

template <>
struct kit::EnumNames<app::PanelMenus::Pause> {
    static constexpr std::array<std::string_view, 5> names{"resume", "hour", "oneMoreHour", "tomorrow",
                                                           "untilResumed"};
};
