#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

class KeepAwakeHold;
class KeepAwakeShare;

// The shared keep-awake session for views: whether one runs, its mode ("display" or
// "system"), its length in minutes and its end (both undefined without an end). With a hold,
// this process keeps awake what the session names for as long as it runs, and `refused` says
// when the system would not, once it has answered. A mode name that does not read changes nothing.
class KeepAwakeQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeepAwake)
    QML_UNCREATABLE("made by the host around its keep-awake share")
    Q_PROPERTY(bool active READ active NOTIFY sessionChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY sessionChanged)
    Q_PROPERTY(QVariant minutes READ minutes NOTIFY sessionChanged)
    Q_PROPERTY(QVariant until READ until NOTIFY sessionChanged)
    Q_PROPERTY(bool refused READ refused NOTIFY sessionChanged)
public:
    // `share` and `hold` (when given) must outlive this object.
    explicit KeepAwakeQml(KeepAwakeShare &share, KeepAwakeHold *hold = nullptr, QObject *parent = nullptr);

    bool active() const;
    QString mode() const;
    QVariant minutes() const;
    QVariant until() const;
    bool refused() const { return m_refused; }

    // Minutes of 0 or fewer start a session without end.
    Q_INVOKABLE void start(int minutes, const QString &mode);
    Q_INVOKABLE void setMode(const QString &mode);
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void sessionChanged();

private:
    void follow();
    void noteAnswer();

    KeepAwakeShare &m_share;
    KeepAwakeHold *m_hold;
    bool m_refused = false;
    bool m_following = false;
};

} // namespace kit
