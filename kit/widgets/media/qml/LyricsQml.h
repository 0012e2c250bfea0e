#pragma once

#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kit {

namespace PellmarLyrics {
class Library;
}

// The lyrics of one track for views: a view asks for a track and binds to what comes, the kind
// ("synced", "plain", "instrumental", "none", or empty while nothing is known), the timed lines
// as maps of time and text, the plain text, and whether the lookup is under way or failed. Only
// the last track asked for is shown; answers for earlier ones are dropped.
class LyricsQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Lyrics)
    QML_UNCREATABLE("made by the host around its lyrics library")
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
public:
    // `library` must outlive this object.
    explicit LyricsQml(PellmarLyrics::Library &library, QObject *parent = nullptr);

    // A duration of 0 or less means unknown.
    Q_INVOKABLE void lookUp(const QString &title, const QString &artist, double duration);
    // The index of the line to show at the position, -1 for none.
    Q_INVOKABLE int currentLine(double position) const;

    QString kind() const;
    QVariantList lines() const;
    QString text() const { return m_content ? m_content->text() : QString(); }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

Q_SIGNALS:
    void changed();

private:
    PellmarLyrics::Library &m_library;
    std::optional<PellmarLyrics::Track> m_track;
    std::optional<PellmarLyrics::Content> m_content;
    bool m_loading = false;
    bool m_failed = false;
    quint64 m_generation = 0;
};

} // namespace kit
