/*
 * Builds the entries and labels of the pause and application menus and carries out the choice made
 * in them. Only an entry's key comes back from a view, so the methods that build entries and those
 * that take a choice must agree on it: a pause key is the case name of a Pause, an application key
 * is allAppsKey or appKeyPrefix followed by the app's id. Pauses go to the engine's capture, the
 * application filter to the search session.
 */
#include "app/panel/cards/PanelMenus.h"

#include "core/capture/engine/CaptureLoop.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// A pause ending this far away or further lasts until resumed, as its texts say.
constexpr double openPauseSeconds = 365.0 * 24 * 3600;

// One line of plain words: a menu entry never breaks, and a name from a desktop entry may
// hold line breaks or other control characters.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        // The line and paragraph separators have Unicode categories of their own, so the control
        // test alone would let them through. Each character is replaced by one space:
        // "Mail\nClient" becomes "Mail Client".
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

// The key is the case name, which choosePause(QStringView) turns back into the choice.
PanelMenus::Entry entry(const QString &title, PanelMenus::Pause choice)
{
    return {title, kit::enumName(choice)};
}

} // namespace

PanelMenus::PanelMenus(vavi::VaviPanelModel &model, vavi::VaviEngine &engine) : m_model(model), m_engine(engine)
{
}

QList<PanelMenus::Entry> PanelMenus::pauseItems() const
{
    // The empty entry is the separator below Resume.
    return {
        entry(u"Resume"_s, Pause::resume),
        {},
        entry(u"Pause for 1 Hour"_s, Pause::hour),
        entry(u"Pause Until Tomorrow"_s, Pause::tomorrow),
        entry(u"Pause Until I Resume"_s, Pause::untilResumed),
    };
}

QList<PanelMenus::Entry> PanelMenus::bannerPauseItems() const
{
    // The first entry extends the running pause, whereas Pause::hour would count its hour from now
    // and could shorten it.
    return {
        entry(u"Pause for 1 More Hour"_s, Pause::oneMoreHour),
        entry(u"Pause Until Tomorrow"_s, Pause::tomorrow),
        entry(u"Pause Until I Resume"_s, Pause::untilResumed),
    };
}

QList<PanelMenus::Entry> PanelMenus::appItems() const
{
    return appEntries(m_engine.sourceApps());
}

QList<PanelMenus::Entry> PanelMenus::appEntries(const QList<vavi::VaviSourceApp> &apps)
{
    QList<Entry> items{{u"All Apps"_s, QString(allAppsKey)}};
    // Returns before the separator is added, so it never ends the menu with nothing below it.
    if (apps.isEmpty())
        return items;
    items.append(Entry{});
    // Takes the apps in the order given and drops those past appLimit, so the menu has at most
    // appLimit + 2 entries.
    for (qsizetype i = 0; i < apps.size() && i < appLimit; ++i)
        items.append({appTitle(apps[i]), appKeyPrefix + apps[i].id});
    return items;
}

QString PanelMenus::pauseLabel() const
{
    return vavi::VaviPanelText::pausedText(m_engine.settings().pausedUntil, m_model.search().now()());
}

QString PanelMenus::appLabel() const
{
    const std::optional<QString> &filter = m_model.search().appFilter();
    // The history is only walked for a filter's name.
    return filter ? appLabel(filter, m_engine.sourceApps()) : appLabel(filter, {});
}

bool PanelMenus::appFiltered() const
{
    return m_model.search().appFilter().has_value();
}

void PanelMenus::choosePause(Pause choice)
{
    switch (choice) {
    case Pause::resume:
        m_engine.capture().resume();
        return;
    case Pause::hour:
        m_engine.capture().pauseFor(3600);
        return;
    // oneMoreHour() may answer no end, which pause() takes just as it does for untilResumed.
    case Pause::oneMoreHour:
        m_engine.capture().pause(oneMoreHour(m_engine.settings().pausedUntil, m_model.search().now()()));
        return;
    case Pause::tomorrow:
        m_engine.capture().pauseUntilTomorrow(m_model.search().calendar());
        return;
    case Pause::untilResumed:
        m_engine.capture().pause(std::nullopt);
        return;
    }
}

void PanelMenus::choosePause(QStringView key)
{
    // A key that names no Pause is ignored.
    if (const std::optional<Pause> choice = kit::enumFromName<Pause>(key))
        choosePause(*choice);
}

void PanelMenus::chooseApp(QStringView key)
{
    // Cutting off the prefix gives back the id that appEntries put behind it. A key of neither
    // form leaves the filter as it is.
    if (key == allAppsKey)
        m_model.search().setAppFilter(std::nullopt);
    else if (key.startsWith(appKeyPrefix))
        m_model.search().setAppFilter(key.mid(appKeyPrefix.size()).toString());
}

// Gives the end of a pause made one hour longer, or none for an open one. With now at 1000, an end
// at 4600 becomes 8200; an end at 500, or no end, gives 4600. NaN must be dropped first: it fails
// every comparison, and std::max would return it as the base.
std::optional<kit::Date> PanelMenus::oneMoreHour(std::optional<kit::Date> pausedUntil, kit::Date now)
{
    // A stored end that is no number counts as no end at all; an infinite one is open.
    const std::optional<kit::Date> end =
        pausedUntil && !std::isnan(pausedUntil->secondsSinceReference) ? pausedUntil : std::nullopt;
    // An infinite end minus now is still infinite, so it passes this test as well and the pause
    // stays open.
    if (end && end->secondsSinceReference - now.secondsSinceReference >= openPauseSeconds)
        return std::nullopt;
    // An end already past would pause into the past: the hour then starts now.
    const double base =
        end ? std::max(end->secondsSinceReference, now.secondsSinceReference) : now.secondsSinceReference;
    return kit::Date{base + 3600};
}

QString PanelMenus::appTitle(const vavi::VaviSourceApp &app)
{
    return oneLine(app.name) + u"  ("_s + QString::number(app.count) + u')';
}

QString PanelMenus::appLabel(const std::optional<QString> &filter, const QList<vavi::VaviSourceApp> &apps)
{
    if (!filter)
        return u"All Apps"_s;
    // Reaches the fallback below when the filter's app is not in the list, so the label still says
    // that a filter is on.
    for (const vavi::VaviSourceApp &app : apps) {
        if (app.id == *filter)
            return oneLine(app.name);
    }
    return u"One App"_s;
}

} // namespace app
