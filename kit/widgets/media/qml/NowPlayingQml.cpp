/*
 * Turns the monitor's sources into maps that QML can bind to, and passes the views' commands back
 * to the monitor. No map is kept: each read of the sources or the selection builds it anew, and
 * the monitor's signals are relayed so that bindings read again. Commands that take an id look it
 * up in the present sources first, so an id that has gone stops there.
 */
#include "kit/widgets/media/qml/NowPlayingQml.h"

#include "kit/foundation/Clock.h"
#include "kit/widgets/media/ArtworkTint.h"
#include "kit/widgets/media/NowPlayingMonitor.h"
#include "kit/widgets/media/qml/MediaQmlModule.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// An absent text becomes an invalid QVariant, which QML sees as undefined, so a view can tell it
// from an empty string.
QVariant optional(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QString address(QLatin1StringView kind, const QString &id)
{
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing: the id "a b"
    // gives an address ending in "artwork/a%20b".
    return u"image://"_s + MediaQmlModule::imageProviderName + u'/' + kind + u'/'
           + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace

NowPlayingQml::NowPlayingQml(NowPlayingMonitor &monitor, const Clock &clock, QObject *parent)
    : QObject(parent), m_monitor(monitor), m_clock(clock)
{
    connect(&m_monitor, &NowPlayingMonitor::sourcesChanged, this, &NowPlayingQml::sourcesChanged);
    // The selected map is built from the source's fields, so it must be read again when the
    // sources change as well as when the selection does.
    connect(&m_monitor, &NowPlayingMonitor::sourcesChanged, this, &NowPlayingQml::selectedChanged);
    // A new picture changes what the artwork address serves.
    connect(&m_monitor, &NowPlayingMonitor::artworksChanged, this, &NowPlayingQml::sourcesChanged);
    connect(&m_monitor, &NowPlayingMonitor::selectedIDChanged, this, &NowPlayingQml::selectedIDChanged);
    connect(&m_monitor, &NowPlayingMonitor::selectedIDChanged, this, &NowPlayingQml::selectedChanged);
}

QVariantMap NowPlayingQml::item(const NowPlayingSource &source, const Clock &clock)
{
    // The position is worked out for the clock's present reading, so the map is a snapshot: it
    // does not advance after it is built.
    const auto position = source.position(clock.now());
    return {
        {u"id"_s, source.id()},
        {u"title"_s, source.title},
        {u"artist"_s, optional(source.artist)},
        {u"appName"_s, optional(source.appName)},
        {u"subtitle"_s, source.subtitle()},
        {u"playing"_s, source.isPlaying},
        {u"duration"_s, source.duration ? QVariant(*source.duration) : QVariant()},
        {u"position"_s, position ? QVariant(*position) : QVariant()},
        {u"canGoBack"_s, source.canGoBack()},
        {u"canGoForward"_s, source.canGoForward()},
        {u"backSymbol"_s, source.backSymbol()},
        {u"forwardSymbol"_s, source.forwardSymbol()},
        {u"artwork"_s, source.artworkKey ? QVariant(address("artwork"_L1, source.id())) : QVariant()},
        {u"icon"_s, source.appID ? QVariant(address("icon"_L1, source.id())) : QVariant()},
    };
}

QVariantList NowPlayingQml::sources() const
{
    QVariantList items;
    for (const NowPlayingSource &source : m_monitor.sources())
        items.append(item(source, m_clock));
    return items;
}

QString NowPlayingQml::selectedID() const
{
    // No selection reads as an empty string, and select turns an empty string back into no
    // selection, so a view can write back what it read.
    return m_monitor.selectedID().value_or(QString());
}

void NowPlayingQml::select(const QString &id)
{
    m_monitor.setSelectedID(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

QVariantMap NowPlayingQml::selected() const
{
    const auto source = m_monitor.selected();
    return source ? item(*source, m_clock) : QVariantMap();
}

void NowPlayingQml::setWantsMusic(bool wanted)
{
    if (m_wantsMusic == wanted)
        return;
    m_wantsMusic = wanted;
    // The monitor keeps a function that reads the flag at each call, and the guarded pointer makes
    // it answer false once this object is gone. The flag is stored before the function is handed
    // over, so a call made at once already sees the new value.
    const QPointer<NowPlayingQml> self(this);
    m_monitor.setWantsMusic([self] { return self && self->m_wantsMusic; });
    Q_EMIT wantsMusicChanged();
}

// The outer optional says whether the command may go on, the inner one which source it is for. The
// empty id must return an explicit empty inner optional, because std::nullopt would empty the
// outer one and the command would be dropped.
std::optional<std::optional<NowPlayingSource>> NowPlayingQml::target(const QString &id) const
{
    if (id.isEmpty())
        return std::optional<NowPlayingSource>();
    for (const NowPlayingSource &source : m_monitor.sources()) {
        if (source.id() == id)
            return std::optional<NowPlayingSource>(source);
    }
    return std::nullopt;
}

void NowPlayingQml::togglePlayback(const QString &id)
{
    // The test is on the outer optional alone. An empty inner one passes it and goes to the
    // monitor as it is, standing for the selected source.
    if (const auto source = target(id))
        m_monitor.togglePlayback(*source);
}

void NowPlayingQml::forward(const QString &id)
{
    if (const auto source = target(id))
        m_monitor.forward(*source);
}

void NowPlayingQml::backward(const QString &id)
{
    if (const auto source = target(id))
        m_monitor.backward(*source);
}

void NowPlayingQml::seek(double position, const QString &id)
{
    if (const auto source = target(id))
        m_monitor.seek(position, *source);
}

void NowPlayingQml::selectSource(int offset)
{
    m_monitor.selectSource(offset);
}

void NowPlayingQml::activate(const QString &id)
{
    const auto source = target(id);
    if (!source)
        return;
    // Here the selected source is resolved before the call, so with an empty id and no selection
    // nothing is activated.
    if (const auto chosen = *source ? *source : m_monitor.selected())
        m_monitor.activate(*chosen);
}

QColor NowPlayingQml::tint(const QString &id, bool dark) const
{
    for (const NowPlayingSource &source : m_monitor.sources()) {
        if (source.id() != id)
            continue;
        // Each step needs the one before it: no artwork, no average or no tint all end in the
        // invalid colour. An empty id is compared like any other here and does not stand for the
        // selected source.
        const auto image = m_monitor.artwork(source);
        const auto average = image ? ArtworkTint::averageColor(*image) : std::nullopt;
        const auto tint = average ? ArtworkTint::tint(*average, dark) : std::nullopt;
        return tint.value_or(QColor());
    }
    return {};
}

} // namespace kit
