#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kit {

class FamilyCamera;

// The camera claims of the maker's applications for views: the respected claimants that hold
// the camera now (sorted), and this process's own holds by claimant word.
class FamilyCameraQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FamilyCamera)
    QML_UNCREATABLE("made by the host around its camera keeper")
    Q_PROPERTY(QStringList claimants READ claimants NOTIFY claimantsChanged)
    Q_PROPERTY(bool claimed READ claimed NOTIFY claimantsChanged)
public:
    // `camera` must outlive this object.
    explicit FamilyCameraQml(FamilyCamera &camera, QObject *parent = nullptr);

    QStringList claimants() const;
    bool claimed() const;

    Q_INVOKABLE void hold(const QString &claimant);
    Q_INVOKABLE void release(const QString &claimant);
    Q_INVOKABLE void settleReleases();

Q_SIGNALS:
    void claimantsChanged();

private:
    FamilyCamera &m_camera;
};

} // namespace kit
