/*
 * Passes a view's holds and releases on to the one camera keeper it wraps and relays that keeper's
 * change signal, storing no claim of its own.
 */
#include "kit/widgets/focus/qml/FamilyCameraQml.h"

#include "kit/widgets/focus/FamilyCamera.h"

namespace kit {

FamilyCameraQml::FamilyCameraQml(FamilyCamera &camera, QObject *parent) : QObject(parent), m_camera(camera)
{
    connect(&camera, &FamilyCamera::claimantsChanged, this, &FamilyCameraQml::claimantsChanged);
    // Opens the document, so other processes' claims reach the view from now on.
    m_camera.refresh();
}

QStringList FamilyCameraQml::claimants() const
{
    // The keeper's set is already ordered and free of duplicates, so copying it in order gives the
    // sorted list.
    const std::set<QString> &holding = m_camera.claimants();
    return QStringList(holding.begin(), holding.end());
}

bool FamilyCameraQml::claimed() const
{
    return !m_camera.claimants().empty();
}

void FamilyCameraQml::hold(const QString &claimant)
{
    m_camera.hold(claimant);
}

void FamilyCameraQml::release(const QString &claimant)
{
    m_camera.release(claimant);
}

void FamilyCameraQml::settleReleases()
{
    m_camera.settleReleases();
}

} // namespace kit
