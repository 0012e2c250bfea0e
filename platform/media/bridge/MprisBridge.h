#pragma once

#include <QDBusPendingCall>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QVariantMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QDBusMessage;

class QDBusVariant;
class QSocketNotifier;
class QTimer;

namespace platform {

// The media bridge: follows every MPRIS player on the session bus and writes one JSON line
// each time something changes, a list of the players with the current one named, plus a line
// with the picture of each local cover art it has not sent yet. It takes "cmd" and "seek" lines
// on its standard input and ends at the end of that input. In its system mode it writes only the
// current player, as one object of twelve keys (an empty object when nothing plays), on change
// and at least every 10 s; in its query mode it writes that object once and ends. Its one-shot
// mode carries one command, or reads one player's fields, and ends.
class MprisBridge final : public QObject {
    Q_OBJECT
public:
    enum class Mode { players, system, query, once };

    // What a one-shot run does: a command or a seek, to the named player or else to the current
    // one (the value as the input lines carry it), or the five fields of the named player,
    // "title||artist||state||position||duration", the state in lower case and the times in
    // seconds, nothing when it is absent, stopped or has no title.
    struct OneShot {
        enum class Kind { command, seek, fields };
        Kind kind = Kind::command;
        QString player;
        QString value;
    };

    // Every call to a player gives up after this many milliseconds, so one that never answers
    // holds nothing up.
    static constexpr int callTimeout = 2000;
    // Cover art files larger than this are not sent.
    static constexpr qint64 largestArtwork = qint64{8} * 1024 * 1024;
    // Texts from players are cut to this many characters, so that no player can make a line huge.
    static constexpr qsizetype longestText = 4096;
    static constexpr int systemRewrite = 10000;

    explicit MprisBridge(Mode mode, QObject *parent = nullptr);
    MprisBridge(OneShot once, QObject *parent = nullptr);
    ~MprisBridge() override;

    // False when there is no session bus.
    bool start();

private Q_SLOTS:
    // Connected by name, as the bus's signal connections are.
    void propertiesChanged(const QDBusMessage &message);
    void seeked(const QDBusMessage &message);

private:
    struct Player {
        QString service;
        QString owner;
        QString identity;
        QString desktopEntry;
        QString status;
        QVariantMap metadata;
        std::optional<double> position;
        double stamp = 0;
        std::optional<double> rate;
        bool canPlay = false;
        bool canPause = false;
        bool canGoNext = false;
        bool canGoPrevious = false;
        bool canSeek = false;
        qint64 playingSince = -1;
    };

    void follow(const QString &service);
    void forget(const QString &service);
    void readAll(const QString &service);
    void readPosition(const QString &service);
    void applyProperties(Player &player, const QVariantMap &properties);
    void ownerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    void readInput();
    // The call made, when the line names a command for a known player.
    std::optional<QDBusPendingCall> command(const QString &line);
    void finishOnce();
    QString fields(const Player &player) const;
    void changed();
    void write();
    void finishQuery();
    QString currentKey() const;
    QJsonObject playerRecord(const QString &key, const Player &player);
    QJsonObject systemObject();
    void sendArtwork(const QString &key, const QString &url);
    Player *playerFor(const QString &ownerOrService);

    Mode m_mode;
    OneShot m_once;
    QHash<QString, Player> m_players;
    QStringList m_order;
    QSet<QString> m_sentArtwork;
    QTimer *m_writeSoon = nullptr;
    QTimer *m_rewrite = nullptr;
    QSocketNotifier *m_input = nullptr;
    QByteArray m_pendingInput;
    QString m_lastWritten;
    int m_pendingCalls = 0;
    qint64 m_startCounter = 0;
    bool m_onceDone = false;
};

// The key of a player: its bus name without "org.mpris.MediaPlayer2.".
QString mprisPlayerKey(const QString &service);

} // namespace platform
