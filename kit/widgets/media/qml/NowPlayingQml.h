#pragma once

#include "kit/widgets/media/NowPlayingSource.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <QtQml/qqmlregistration.h>

namespace kit {

class Clock;
class NowPlayingMonitor;

// The now-playing monitor for views: its sources as maps of the fields and values a view shows
// (id, title, subtitle, playing, position, symbols, the addresses of the artwork and the icon),
// the selection, and the tint of a source's artwork. Before anything plays the list is empty and
// nothing is selected. Views set `wantsMusic` while they are shown.
class NowPlayingQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NowPlaying)
    QML_UNCREATABLE("made by the host around its now-playing monitor")
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)
    Q_PROPERTY(QString selectedID READ selectedID WRITE select NOTIFY selectedIDChanged)
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool wantsMusic READ wantsMusic WRITE setWantsMusic NOTIFY wantsMusicChanged)
public:
    // `monitor` and `clock` must outlive this object.
    NowPlayingQml(NowPlayingMonitor &monitor, const Clock &clock, QObject *parent = nullptr);

    QVariantList sources() const;
    QString selectedID() const;
    void select(const QString &id);
    QVariantMap selected() const;
    bool wantsMusic() const { return m_wantsMusic; }
    void setWantsMusic(bool wanted);

    // The tint of the source's artwork for a dark or light appearance; an invalid colour when
    // there is none.
    Q_INVOKABLE QColor tint(const QString &id, bool dark) const;

    // Transport for views, on the source of that id, or the selected one for an empty id. An
    // id no source has does nothing.
    Q_INVOKABLE void togglePlayback(const QString &id = {});
    Q_INVOKABLE void forward(const QString &id = {});
    Q_INVOKABLE void backward(const QString &id = {});
    Q_INVOKABLE void seek(double position, const QString &id = {});
    Q_INVOKABLE void activate(const QString &id = {});
    Q_INVOKABLE void selectSource(int offset);

    static QVariantMap item(const NowPlayingSource &source, const Clock &clock);

Q_SIGNALS:
    void sourcesChanged();
    void selectedIDChanged();
    void selectedChanged();
    void wantsMusicChanged();

private:
    // Whether the id names a source, and which: none for the selected one.
    std::optional<std::optional<NowPlayingSource>> target(const QString &id) const;

    NowPlayingMonitor &m_monitor;
    const Clock &m_clock;
    bool m_wantsMusic = false;
};

} // namespace kit
