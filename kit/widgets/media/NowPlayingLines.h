#pragma once

#include "kit/widgets/media/NowPlayingSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace kit {

// The JSON lines the media bridge writes: one object a line, told apart by their keys. An
// artwork message carries a picture, a player list the bridge's players, anything else is the
// system's current item (an empty object when nothing plays).
namespace NowPlayingLines {

// An application's display name for its desktop id, when one is installed.
using AppNames = std::function<std::optional<QString>(const QString &appID)>;

struct Artwork {
    QString key;
    QString base64;
};

struct PlayerList {
    QList<NowPlayingSource> players;
    std::optional<QString> current;
};

// What one batch of lines comes to: every artwork message, and only the last state line.
struct Batch {
    QList<Artwork> artworks;
    std::optional<PlayerList> players;
    // Set when the last state line was a system object; the inner value is empty when that
    // object names no item.
    std::optional<std::optional<NowPlayingSource>> system;

    bool hasState() const { return players || system; }
};

// Lines that are no JSON object are skipped.
Batch read(const QStringList &lines, const AppNames &appNames);

// One element of "players"; none without a text "key" and "title".
std::optional<NowPlayingSource> playerSource(const QJsonObject &record, const AppNames &appNames);
// None when the object has no text "title".
std::optional<NowPlayingSource> systemSource(const QJsonObject &object, const AppNames &appNames);

} // namespace NowPlayingLines

// Splits a child's output into lines as chunks arrive. A line longer than `maxLine` is dropped
// up to its newline, so a child that never ends a line cannot make the buffer grow without end.
// Any thread.
class NowPlayingLineReader {
public:
    static constexpr qsizetype defaultMaxLine = qsizetype{32} * 1024 * 1024;

    explicit NowPlayingLineReader(qsizetype maxLine = defaultMaxLine) : m_maxLine(maxLine) {}

    // Every line the chunk completes, decoded as UTF-8 with invalid bytes replaced.
    QStringList take(QByteArrayView chunk);

private:
    std::mutex m_lock;
    QByteArray m_pending;
    // The rest of an over-long line is being skipped up to its newline.
    bool m_skipping = false;
    qsizetype m_maxLine;
};

} // namespace kit
