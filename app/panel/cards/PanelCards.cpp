/*
 * Keeps a snapshot of what the two cards show and rebuilds it whole on each announcement connected
 * in the constructor. update() gathers the facts from the model and the engine, lets PanelBarLook
 * and PanelResultsLook turn them into looks, compares these with the stored ones group by group,
 * stores them, and then emits a signal for each group that differs. Most getters read that
 * snapshot, while menu entries are built when asked for. The views' edits go to the model or to
 * the engine's capture and leave the snapshot alone; what they changed comes back through the
 * announcements.
 */
#include "app/panel/cards/PanelCards.h"

#include "app/panel/cards/PanelMenus.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/foundation/UuidText.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Turns entries into maps whose names, "title" and "key", are what the views read. Order is kept,
// and separators pass through as entries too, so the views have to recognise them by their empty
// key.
QVariantList entriesForViews(const QList<PanelMenus::Entry> &entries)
{
    QVariantList list;
    for (const PanelMenus::Entry &entry : entries)
        list.append(QVariantMap{{u"title"_s, entry.title}, {u"key"_s, entry.key}});
    return list;
}

// `look` with the field's text `text`.
PanelBarLook withField(PanelBarLook look, const QString &text)
{
    // `look` is a copy, so the caller's stored bar keeps its own text.
    look.fieldText = text;
    return look;
}

} // namespace

// The notice fade borrows the paste stack's scheduler; if that is null, notices stay until
// something else clears them. The engine is held through a QPointer, which turns null when the
// engine is destroyed, so the methods here test it before use.
PanelCards::PanelCards(vavi::VaviPanelModel &model, vavi::VaviEngine &engine, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_engine(&engine),
      m_menus(std::make_unique<PanelMenus>(model, engine)),
      m_noticeFade(model, model.pasteStack().scheduler())
{
    // Every announcement the cards read may change what they show.
    using Search = vavi::PanelSearchSession;
    // Signals can share one loop only if their pointers have the same type, that is, the same
    // class and parameters. One that differs needs a connect of its own.
    for (auto signal : {&Search::queryChanged, &Search::filterChanged, &Search::appFilterChanged,
                        &Search::timeWordChanged, &Search::resultsChanged, &Search::selectedIDChanged})
        connect(&m_model.search(), signal, this, &PanelCards::update);
    connect(&m_model.pasteStack(), &vavi::PanelPasteStack::stackChanged, this, &PanelCards::update);
    for (auto signal : {&vavi::VaviPanelModel::noticeChanged, &vavi::VaviPanelModel::noticeFadesChanged})
        connect(&m_model, signal, this, &PanelCards::update);
    using Actions = vavi::PanelActionListState;
    for (auto signal : {&Actions::modeChanged, &Actions::actionQueryChanged, &Actions::actionCategoryChanged,
                        &Actions::actionsChanged, &Actions::actionItemChanged})
        connect(&m_model.actions(), signal, this, &PanelCards::update);
    for (auto signal : {&vavi::VaviEngine::historyChanged, &vavi::VaviEngine::pinsChanged,
                        &vavi::VaviEngine::accessChanged, &vavi::VaviEngine::pendingChanged,
                        &vavi::VaviEngine::settingsChanged, &vavi::VaviEngine::problemChanged})
        connect(&engine, signal, this, &PanelCards::update);
    // Fills the snapshot before any view can read it; without this the getters would give default
    // values until the first announcement.
    update();
}

// Defined here because the header only forward-declares PanelMenus, and unique_ptr needs the
// complete type to delete it.
PanelCards::~PanelCards() = default;

QString PanelCards::mode() const
{
    return kit::enumName(m_mode);
}

QString PanelCards::token() const
{
    return kit::enumName(m_bar.token);
}

QString PanelCards::trailing() const
{
    return kit::enumName(m_bar.trailing);
}

QVariantList PanelCards::pills() const
{
    QVariantList list;
    for (const PanelResultsLook::Pill &pill : m_results.pills)
        list.append(QVariantMap{
            {u"key"_s, pill.key}, {u"title"_s, pill.title}, {u"symbol"_s, pill.symbol}, {u"isOn"_s, pill.isOn}});
    return list;
}

QString PanelCards::banner() const
{
    // Unlike token() and previewColumn(), which spell out "none", no banner is an empty string.
    return m_results.banner == PanelResultsLook::Banner::none ? QString() : kit::enumName(m_results.banner);
}

QString PanelCards::mainArea() const
{
    return kit::enumName(m_results.mainArea);
}

QString PanelCards::previewColumn() const
{
    return kit::enumName(m_results.previewColumn);
}

QString PanelCards::selectedID() const
{
    // Read live from the search session; m_selectedID serves only to detect a change in update().
    const std::optional<QUuid> &id = m_model.search().selectedID();
    return id ? kit::uuidText(*id) : QString();
}

QObject *PanelCards::panelModel() const
{
    return &m_model;
}

QObject *PanelCards::engine() const
{
    return m_engine.data();
}

void PanelCards::setLocale(const QLocale &locale)
{
    // The counts and pause texts are formatted while the looks are built, so a new locale needs a
    // full rebuild. Texts that come out the same are not announced.
    m_locale = locale;
    update();
}

void PanelCards::perform(const vavi::VaviPanelEffect &effect)
{
    Q_EMIT effectRequested(effect);
}

void PanelCards::close()
{
    perform(vavi::VaviPanelEffect::close());
}

void PanelCards::setFieldText(const QString &text)
{
    // Asks the model for the mode rather than the stored m_mode, and picks the query by the same
    // rule as PanelBarLook::of, so the text typed is the text the field shows next.
    if (m_model.actions().mode() == vavi::VaviPanelMode::actions)
        m_model.actions().setActionQuery(text);
    else
        m_model.search().setQuery(text);
}

void PanelCards::clearTimeWord()
{
    m_model.search().setTimeWord(std::nullopt);
}

void PanelCards::back()
{
    m_model.actions().close();
}

void PanelCards::choosePill(const QString &key)
{
    // Pill keys are case names of a different enum in each mode. A key the current mode's enum
    // does not know is ignored.
    if (m_model.actions().mode() == vavi::VaviPanelMode::actions) {
        if (const auto category = kit::enumFromName<vavi::VaviActionCategory>(key))
            m_model.actions().setActionCategory(*category);
        // Returns even if the key named no category, so that it is never tried as a filter while
        // the action list is open.
        return;
    }
    if (const auto filter = kit::enumFromName<vavi::VaviFilter>(key))
        m_model.search().setFilter(*filter);
}

QVariantList PanelCards::pauseMenu() const
{
    return entriesForViews(m_menus->pauseItems());
}

QVariantList PanelCards::bannerPauseMenu() const
{
    return entriesForViews(m_menus->bannerPauseItems());
}

QVariantList PanelCards::appMenu() const
{
    return entriesForViews(m_menus->appItems());
}

void PanelCards::choosePause(const QString &key)
{
    m_menus->choosePause(key);
}

void PanelCards::chooseApp(const QString &key)
{
    m_menus->chooseApp(key);
}

void PanelCards::resume()
{
    if (m_engine)
        m_engine->capture().resume();
}

void PanelCards::capturePending()
{
    if (m_engine)
        m_engine->capture().capturePending();
}

// Does nothing until setOpenSettings has supplied a function, since calling an empty std::function
// throws.
void PanelCards::openSettings()
{
    // There is no system pane to open here: our own settings say how reading copies works.
    if (m_openSettings)
        m_openSettings(vavi::VaviSettingsPage::privacy);
}

void PanelCards::setRoom(const std::optional<QSizeF> &room)
{
    // Also covers no limit set again over no limit, which compares equal.
    if (room == m_room)
        return;
    m_room = room;
    update();
}

void PanelCards::update()
{
    // With the engine gone the snapshot stays as it was last worked out, and nothing is announced.
    if (!m_engine)
        return;
    const vavi::VaviEngine &engine = *m_engine;
    const vavi::VaviPanelSettings &panel = engine.settings().panel;
    const bool paused = engine.capture().isPaused();

    // Fitted to the room first, because the results look below takes its card width and preview
    // choice from these final metrics.
    const GlassStyle::Metrics metrics = GlassStyle::fitted(GlassStyle::metrics(panel.size, panel.showsPreview), m_room);
    const vavi::VaviPanelMode mode = m_model.actions().mode();

    PanelBarLook bar = PanelBarLook::of({
        .mode = mode,
        .actionItem = m_model.actions().actionItem(),
        .timeWord = m_model.search().timeWord(),
        .query = m_model.search().query(),
        .actionQuery = m_model.actions().actionQuery(),
        .filter = m_model.search().filter(),
        .stacked = m_model.pasteStack().stack().ids.size(),
        .paused = paused,
    });
    // PanelBarLook::of leaves these three at their defaults. They have to be set before the
    // comparison below, or the new bar would differ from the stored, filled one and barChanged
    // would fire without cause.
    bar.pauseLabel = m_menus->pauseLabel();
    bar.appLabel = m_menus->appLabel();
    bar.appFiltered = m_menus->appFiltered();

    PanelResultsLook results = PanelResultsLook::of({
        .mode = mode,
        .filter = m_model.search().filter(),
        .actionCategory = m_model.actions().actionCategory(),
        .notice = m_model.notice(),
        .actionCountText = mode == vavi::VaviPanelMode::actions ? m_model.actions().countLabel() : QString(),
        .stacked = m_model.pasteStack().stack().ids.size(),
        .results = m_model.search().results().size(),
        .searchText = m_model.search().timeWordToken(),
        .hasActionItem = m_model.actions().actionItem().has_value(),
        .hasSelected = m_model.search().selected().has_value(),
        .paused = paused,
        .access = engine.access(),
        .pending = engine.pending(),
        .problem = engine.problem(),
        .cardWidth = metrics.width,
        .showsPreview = metrics.showsPreview,
        .locale = m_locale,
    });
    // The message names the pause's end, so it needs the clock and calendar, which
    // PanelResultsLook::of is not given. now() returns the clock function and the second pair of
    // brackets calls it. A longer pause keeps the banner's kind but changes this text, which is
    // enough for bannerChanged.
    if (results.banner == PanelResultsLook::Banner::paused)
        results.bannerMessage = vavi::VaviPanelText::pausedMessage(
            engine.settings().pausedUntil, m_model.search().now()(), m_model.search().calendar(), m_locale);

    // All comparisons come before the moves below, which overwrite the old looks and empty the new
    // ones.
    const bool metricsDiffer = !(metrics == m_metrics);
    const bool modeDiffers = mode != m_mode;
    // Typing "c" after "ab" makes this true, while barDiffers compares both bars with "abc" in the
    // field and stays false, so only the field's text is announced.
    const bool fieldDiffers = bar.fieldText != m_bar.fieldText;
    // The rest of the bar, compared as if the field's text had not changed.
    const bool barDiffers = !(withField(m_bar, bar.fieldText) == bar);
    const bool pillsDiffer = results.pills != m_results.pills;
    const bool countDiffers =
        results.countLine != m_results.countLine || results.countIsNotice != m_results.countIsNotice;
    const bool bannerDiffers = results.banner != m_results.banner || results.bannerTitle != m_results.bannerTitle ||
                               results.bannerMessage != m_results.bannerMessage;
    // The selected copy moves the preview column without changing the area's kind.
    const bool mainDiffers = results.mainArea != m_results.mainArea ||
                             results.previewColumn != m_results.previewColumn ||
                             m_selectedID != m_model.search().selectedID();

    // Everything is stored before the first signal, so a handler that reads any getter sees one
    // consistent new state. The flags are locals: if a handler causes another update(), that one
    // compares against the values stored here and leaves the remaining signals of this run intact.
    m_metrics = metrics;
    m_mode = mode;
    m_bar = std::move(bar);
    m_results = std::move(results);
    m_selectedID = m_model.search().selectedID();

    if (metricsDiffer)
        Q_EMIT metricsChanged();
    if (modeDiffers)
        Q_EMIT modeChanged();
    if (fieldDiffers)
        Q_EMIT fieldTextChanged();
    if (barDiffers)
        Q_EMIT barChanged();
    if (pillsDiffer)
        Q_EMIT pillsChanged();
    if (countDiffers)
        Q_EMIT countChanged();
    if (bannerDiffers)
        Q_EMIT bannerChanged();
    if (mainDiffers)
        Q_EMIT mainChanged();
}

} // namespace app
