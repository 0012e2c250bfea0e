/*
 * Builds the objects that link, colour, image, file and text previews are drawn from. Calls from
 * views bring an id and at times an untyped model; they resolve these first, give null when that
 * fails, and otherwise pass on to the overloads that take a copy. The link, colour, image and file
 * builders start from the engine's present value of the copy, while the text preview uses the
 * value it is given. Long texts are counted on a worker, and the result returns to this object's
 * thread before the shared counts are touched.
 */
#include "app/common/preview/PreviewMaker.h"

#include "app/common/preview/kinds/FileFacts.h"
#include "app/common/preview/image/PreviewImageLoad.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/preview/PreviewColumnState.h"
#include "app/common/pictures/RowPicture.h"
#include "kit/concurrency/Worker.h"
#include "app/common/preview/PreviewCopy.h"
#include "app/common/preview/PreviewStatistics.h"
#include "app/common/ViewText.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PasteService.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"

#include <QLocale>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace app {

// With empty sources the maker still works: imageLoad() gives null, browserName() falls back to
// "Browser", and the copy mark gets no scheduler.
PreviewMaker::PreviewMaker(vavi::VaviEngine &engine, QObject *parent) : PreviewMaker(engine, Sources{}, parent) {}

PreviewMaker::PreviewMaker(vavi::VaviEngine &engine, Sources sources, QObject *parent)
    : QObject(parent), m_engine(&engine), m_sources(std::move(sources)),
      m_showsAppIcons(engine.settings().panel.showsAppIcons)
{
    // The signal does not say which setting changed, so the remembered flag is compared first and
    // views are notified only when this one differs. Flipping the flag is then the same as copying
    // the setting, since the two booleans are known to be unequal.
    connect(&engine, &vavi::VaviEngine::settingsChanged, this, [this] {
        if (!m_engine || m_engine->settings().panel.showsAppIcons == m_showsAppIcons)
            return;
        m_showsAppIcons = !m_showsAppIcons;
        Q_EMIT showsAppIconsChanged();
    });
}

PreviewMaker::~PreviewMaker() = default;

vavi::VaviEngine *PreviewMaker::engine() const
{
    return m_engine.data();
}

bool PreviewMaker::showsAppIcons() const
{
    return m_showsAppIcons;
}

QString PreviewMaker::browserName()
{
    // The optional tells "not asked yet" from "asked and got nothing": an empty answer is stored
    // as "Browser", so the source is not asked again.
    if (!m_browserName) {
        QString name = m_sources.browserName ? m_sources.browserName() : QString();
        m_browserName = name.isEmpty() ? u"Browser"_s : name;
    }
    return *m_browserName;
}

vavi::VaviItem PreviewMaker::current(const vavi::VaviItem &item) const
{
    if (m_engine) {
        if (std::optional<vavi::VaviItem> found = m_engine->item(item.id))
            return *found;
    }
    return item;
}

std::optional<vavi::VaviItem> PreviewMaker::byID(const QString &id) const
{
    // Text that is no UUID parses to the null UUID, so a malformed id ends here without a lookup.
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull() || !m_engine)
        return std::nullopt;
    return m_engine->item(uuid);
}

PreviewLinkFacts *PreviewMaker::link(const vavi::VaviItem &item, QObject *parent)
{
    // The edit callback holds its own guarded pointer and not the maker, so a preview owned by
    // someone else can outlive both; an edit after the engine has gone does nothing.
    QPointer<vavi::VaviEngine> engine = m_engine;
    auto *preview = new PreviewLinkFacts(
        current(item),
        [engine](const vavi::VaviItem &edited, const QString &text) {
            if (engine)
                engine->edits().edit(edited, text);
        },
        parent);
    if (!engine)
        return preview;
    // The copy as the engine has it after any change: an edit, a rename. A copy that went keeps
    // showing as it was until the view lets its preview go.
    const auto follow = [engine, preview] {
        if (!engine)
            return;
        const std::optional<vavi::VaviItem> now = engine->item(preview->item().id);
        // The signals concern the history or the pins as a whole, so the comparison keeps changes
        // to other copies from resetting this preview.
        if (now && *now != preview->item())
            preview->setItem(*now);
    };
    // The preview is the context object of both connections. Qt cuts them when it is destroyed,
    // which is what lets `follow` keep a plain pointer to it.
    connect(engine.data(), &vavi::VaviEngine::historyChanged, preview, follow);
    connect(engine.data(), &vavi::VaviEngine::pinsChanged, preview, follow);
    return preview;
}

PreviewColourTone *PreviewMaker::colour(const vavi::VaviItem &item, QObject *parent)
{
    // The value and its tone are taken once, here. Unlike link(), nothing is connected to follow
    // later changes.
    const vavi::VaviItem shown = current(item);
    const ColourTone tone = PictureRules::isDarkColour(shown) ? ColourTone::dark : ColourTone::light;
    return new PreviewColourTone(shown, tone, parent);
}

ColourCopyMark *PreviewMaker::copyMark(QObject *parent)
{
    QPointer<vavi::VaviEngine> engine = m_engine;
    return new ColourCopyMark(
        [engine](const QString &text) {
            // Only the pasteboard: no target, so nothing is typed, the answer comes at once and the
            // history keeps no entry.
            bool wrote = false;
            // `wrote` lives in this call's frame and is captured by reference, so the outcome must
            // arrive before pasteText() returns. It starts as false, so a missing engine reports
            // that nothing was written.
            if (engine)
                engine->pasting().pasteText(text, std::nullopt, engine, [&wrote](vavi::PasteOutcome outcome) {
                    wrote = outcome != vavi::PasteOutcome::failed;
                });
            return wrote;
        },
        m_sources.scheduler, parent);
}

PreviewCopy *PreviewMaker::copy(const vavi::VaviItem &item, vavi::VaviPanelModel &model, const QLocale &locale,
                                  QObject *parent)
{
    const std::optional<vavi::VaviCodeLanguage> language = model.language(item);
    QString time = vavi::VaviPanelText::dateText(item.date, model.search().now()(), model.search().calendar(), locale);
    // Code names its source beside the time, as the language pill takes the application's place.
    if (item.kind == vavi::VaviKind::code && item.appName) {
        const QString today = u"Today, "_s;
        // The source takes the place of the word "Today": a time of "Today, 14:05" becomes the
        // application's name, the separator and "14:05", while a text with any other start is kept
        // whole.
        time = *item.appName + vavi::VaviPanelText::factSeparator + (time.startsWith(today) ? time.sliced(today.size()) : time);
    }
    // Only a text that is both marked for later counting and not yet in the remembered counts is
    // deferred. Shown again while its counts are remembered, it gets its statistics straight away.
    const bool countsLater = PreviewTextCounts::countsLater(item) && !m_counts.contains(item);
    PreviewCopy::Facts facts{
        .language = language,
        .timeText = std::move(time),
        .stats = countsLater ? QStringList() : statistics(item, language, locale),
    };
    // The preview has to exist before countLater(), which needs it as the receiver; until the
    // answer comes it shows an empty list of statistics.
    auto *made = new PreviewCopy(item, std::move(facts), this, parent);
    if (countsLater)
        countLater(item, language, locale, made);
    return made;
}

QStringList PreviewMaker::statistics(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                                     const QLocale &locale)
{
    QStringList stats = PreviewStatistics::of(item, language, m_counts, locale);
    for (QString &stat : stats)
        stat = viewText(stat);
    return stats;
}

void PreviewMaker::countLater(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                              const QLocale &locale, PreviewCopy *copy)
{
    if (!m_counter)
        m_counter = std::make_unique<kit::Worker>(u"PreviewCounts"_s, kit::Worker::drop, QThread::NormalPriority);
    // The worker ends with the maker, so the maker outlives the count; the answer is a queued
    // call to it, which Qt drops should the maker go first, and the preview may have gone.
    m_counter->post([maker = this, copy = QPointer<PreviewCopy>(copy), item, language, locale] {
        // This runs on the worker, on captured copies of the item, language and locale. The shared
        // counts are left to the queued call below, which runs on the maker's thread, so they need
        // no lock.
        const vavi::TextCounts counted = vavi::TextCounts::of(item.plainText());
        QMetaObject::invokeMethod(
            maker,
            [maker, copy, item, language, locale, counted] {
                // The counts are stored before statistics() runs, because that asks m_counts about
                // the same copy. They are stored even when the preview has gone, for the next
                // preview of this text.
                maker->m_counts.remember(PreviewTextCounts::key(item), counted);
                if (copy)
                    copy->setStats(maker->statistics(item, language, locale));
            },
            Qt::QueuedConnection);
    });
}

PreviewImageLoad *PreviewMaker::imageLoad(const vavi::VaviItem &item, QObject *parent)
{
    // Without pictures there is no thumbnail cache to draw on, and without the engine nothing can
    // read the full image, so no load is made.
    if (!m_sources.pictures || !m_engine)
        return nullptr;
    if (!m_decoder)
        m_decoder = std::make_unique<kit::Worker>(u"PreviewPictures"_s, kit::Worker::drop, QThread::NormalPriority);
    // The load keeps references to the thumbnail cache, the engine and the decoder, so all three
    // must outlive it. Every load made here shares the one decoder.
    auto *load = new PreviewImageLoad(m_sources.pictures->thumbnails(), PreviewImageLoad::engineReader(*m_engine),
                                      *m_decoder, parent);
    load->show(current(item));
    return load;
}

FileFacts *PreviewMaker::fileFacts(const vavi::VaviItem &item, QObject *parent)
{
    return new FileFacts(current(item), m_sources.home, FileFacts::systemLook, parent);
}

PreviewLinkFacts *PreviewMaker::linkPreview(const QString &id, QObject *owner)
{
    const std::optional<vavi::VaviItem> item = byID(id);
    return item ? link(*item, owner) : nullptr;
}

PreviewColourTone *PreviewMaker::colourPreview(const QString &id, QObject *owner)
{
    const std::optional<vavi::VaviItem> item = byID(id);
    return item ? colour(*item, owner) : nullptr;
}

ColourCopyMark *PreviewMaker::colourCopyMark(QObject *owner)
{
    return copyMark(owner);
}

PreviewImageLoad *PreviewMaker::imageLoad(const QString &id, QObject *owner)
{
    const std::optional<vavi::VaviItem> item = byID(id);
    return item ? imageLoad(*item, owner) : nullptr;
}

FileFacts *PreviewMaker::fileFacts(const QString &id, QObject *owner)
{
    const std::optional<vavi::VaviItem> item = byID(id);
    return item ? fileFacts(*item, owner) : nullptr;
}

PreviewColumnState *PreviewMaker::column(QObject *model, QObject *owner)
{
    // Views hand the model over as a plain QObject; the cast gives null for null or for another
    // type, and the result is then null too.
    auto *panelModel = qobject_cast<vavi::VaviPanelModel *>(model);
    return panelModel ? new PreviewColumnState(*panelModel, *this, QLocale(), owner) : nullptr;
}

PreviewCopy *PreviewMaker::copyOf(QObject *model, const QString &id, QObject *owner)
{
    auto *panelModel = qobject_cast<vavi::VaviPanelModel *>(model);
    const std::optional<vavi::VaviItem> item = byID(id);
    // Both the cast and the lookup must have succeeded before either is dereferenced.
    return panelModel && item ? copy(*item, *panelModel, QLocale(), owner) : nullptr;
}

} // namespace app
