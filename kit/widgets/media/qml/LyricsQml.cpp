/*
 * Turns an asynchronous lyrics lookup into state that QML can read. A lookup drops the old content
 * and emits changed() for the cleared state, then again when the library's answer is stored. The
 * readers work from that content at each call and give -1 or an empty value while there is none.
 */
#include "kit/widgets/media/qml/LyricsQml.h"

#include "kit/widgets/media/lyrics/LyricsLibrary.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

LyricsQml::LyricsQml(PellmarLyrics::Library &library, QObject *parent) : QObject(parent), m_library(library) {}

void LyricsQml::lookUp(const QString &title, const QString &artist, double duration)
{
    const auto track = PellmarLyrics::Track::make(title, artist, duration);
    // The library keeps no failures, so a track whose lookup failed is asked for again.
    if (m_track == track && !m_failed)
        return;
    m_track = track;
    m_content.reset();
    m_failed = false;
    // A blank title ends here with cleared content and no request.
    m_loading = !track.title.isEmpty();
    // Ties the answer to this lookup: if a second track raises the count from 1 to 2 first, the
    // answer carrying 1 is dropped.
    const quint64 generation = ++m_generation;
    Q_EMIT changed();
    if (!m_loading)
        return;
    m_library.lyrics(track, this, [this, generation](const PellmarLyrics::Library::Answer &answer) {
        if (generation != m_generation)
            return;
        m_loading = false;
        if (answer)
            m_content = *answer;
        else
            m_failed = true;
        Q_EMIT changed();
    });
}

int LyricsQml::currentLine(double position) const
{
    if (!m_content)
        return -1;
    const auto index = PellmarLyrics::currentLineIndex(m_content->lines(), position);
    return index ? int(*index) : -1;
}

QString LyricsQml::kind() const
{
    // Empty while loading or after a failure, unlike "none", which is an answer the library gave.
    if (!m_content)
        return {};
    switch (m_content->kind()) {
    case PellmarLyrics::Content::Kind::synced: return u"synced"_s;
    case PellmarLyrics::Content::Kind::plain: return u"plain"_s;
    case PellmarLyrics::Content::Kind::instrumental: return u"instrumental"_s;
    case PellmarLyrics::Content::Kind::none: return u"none"_s;
    }
    return {};
}

QVariantList LyricsQml::lines() const
{
    QVariantList result;
    if (!m_content)
        return result;
    for (const PellmarLyrics::Line &line : m_content->lines())
        result.append(QVariantMap{{u"time"_s, line.time}, {u"text"_s, line.text}});
    return result;
}

} // namespace kit
