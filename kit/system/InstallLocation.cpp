/*
 * Offers to move the running application file into the home folder's Applications folder, then
 * hands over to the installed copy. offerMove drives it: a stored refusal, an unknown source or a
 * file already inside an Applications folder ends it before a question is asked. Once the user
 * agrees, applicationsFolder makes the folder and install puts the file there, sending an existing
 * copy to the trash first. Failures travel back as InstallError values whose message offerMove
 * shows, so relaunch runs only with a path that install returned.
 */
#include "kit/system/InstallLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit::InstallLocation {

namespace {

const QString applicationsName = QStringLiteral("Applications");

// Compares text only, so both paths must be cleaned first. The added slash keeps a sibling out:
// "/ApplicationsOld/x" does not start with "/Applications/". The size test rejects the folder
// itself written with a trailing slash.
bool isInside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + u'/') && path.size() > folder.size() + 1;
}

InstallError failure(InstallError::Reason reason, const QString &path, const QString &message)
{
    return InstallError{reason, path, message};
}

QString quoted(const QString &name)
{
    return u'“' + name + u'”';
}

} // namespace

bool isInApplicationsFolder(const QString &path, const QString &home)
{
    // cleanPath folds ".." and doubled slashes but follows no symbolic links, so a link into the
    // folder counts by where the link lies.
    const QString clean = QDir::cleanPath(path);
    return isInside(clean, u'/' + applicationsName)
           || isInside(clean, QDir::cleanPath(home) + u'/' + applicationsName);
}

bool isOnDiskImage(const QString &path)
{
    struct statvfs volume {};
    if (statvfs(QFile::encodeName(path).constData(), &volume) != 0)
        return false;
    return (volume.f_flag & ST_RDONLY) != 0;
}

std::expected<QString, InstallError> applicationsFolder(const QString &home)
{
    const QString folder = QDir::cleanPath(home) + u'/' + applicationsName;
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return std::unexpected(failure(InstallError::Reason::folder, folder,
                                       u"The folder "_s + quoted(applicationsName) + u" couldn’t be created."_s));
    return folder;
}

std::expected<void, InstallError> trash(const QString &path)
{
    QFile file(path);
    if (!file.moveToTrash())
        return std::unexpected(failure(InstallError::Reason::trash, path,
                                       quoted(QFileInfo(path).fileName()) + u" couldn’t be moved to the trash."_s));
    return {};
}

std::expected<QString, InstallError> install(const QString &source, const QString &folder,
                                             const std::optional<QString> &identifier,
                                             const IdentifierReader &identifierOf)
{
    const QString name = QFileInfo(source).fileName();
    const QString destination = QDir::cleanPath(folder) + u'/' + name;

    const QFileInfo existing(destination);
    // exists() follows symbolic links and is false for a dangling one, which still occupies the
    // name; hence the second test.
    if (existing.exists() || existing.isSymLink()) {
        const std::optional<QString> existingIdentifier = identifierOf(destination);
        // Two unknown identifiers do not count as a match: both must be known and equal before
        // anything is replaced.
        if (!identifier || !existingIdentifier || *existingIdentifier != *identifier)
            return std::unexpected(failure(InstallError::Reason::exists, destination,
                                           u"The file "_s + quoted(name) + u" couldn’t be saved in the folder "_s
                                               + quoted(QFileInfo(folder).fileName())
                                               + u" because a file with the same name already exists."_s));
        // The name has to be free before the next step, as neither QFile::rename nor QFile::copy
        // overwrites an existing file.
        if (auto trashed = trash(destination); !trashed)
            return std::unexpected(trashed.error());
    }

    // Moving needs the source's folder to be writable; a source on a read-only medium, or in a
    // folder this user may not change, is copied and stays where it is.
    const QString sourceFolder = QFileInfo(source).absolutePath();
    const bool movable = !isOnDiskImage(source) && access(QFile::encodeName(sourceFolder).constData(), W_OK) == 0;
    // A source that cannot be moved goes straight to the copy, and a failed rename falls back to
    // it too; only a failed copy is an error.
    if (!(movable && QFile::rename(source, destination)) && !QFile::copy(source, destination))
        return std::unexpected(failure(InstallError::Reason::copy, destination,
                                       quoted(name) + u" couldn’t be copied to "_s
                                           + quoted(QFileInfo(folder).fileName()) + u'.'));

    // A download usually loses its execute permission; the new copy must start. A failure here
    // shows when it is started, so it does not fail the move.
    QFile::setPermissions(destination, QFile::permissions(destination) | QFile::ExeOwner);
    return destination;
}

void offerMove(const Offer &offer, Services services)
{
    // A key never written reads as false, so the offer is made until the user turns it off.
    if (services.defaults.value(declinedMoveKey).toBool() || !offer.source)
        return;
    const QString &source = *offer.source;
    if (isInApplicationsFolder(source, offer.home))
        return;

    InstallPrompt::Question question{
        .message = u"Move "_s + offer.appName + u" to Applications?"_s,
        .informative = isOnDiskImage(source)
                           ? u"It’s running from the disk image. In Applications, macOS keeps what you allow it, "
                             "and updates install in place. You can eject the disk image afterwards."_s
                           : u"In Applications, macOS keeps what you allow it, and updates install in place."_s,
        .moveButton = u"Move to Applications"_s,
        .notNowButton = u"Not Now"_s,
        .suppressionTitle = u"Don’t ask again"_s,
    };
    const InstallPrompt::Reply reply = services.prompt.askToMove(question);
    if (reply.answer != InstallPrompt::Answer::move) {
        // The choice not to be asked again is stored only along with a refusal; when the user
        // agrees to move, it is ignored.
        if (reply.suppression == InstallPrompt::Suppression::dontAskAgain) {
            services.defaults.setValue(declinedMoveKey, true);
            services.defaults.sync();
        }
        return;
    }

    // Holds the folder first and the installed file's path after install, so an error from either
    // step reaches the same failure message below.
    std::expected<QString, InstallError> destination = applicationsFolder(offer.home);
    if (destination)
        destination = install(source, *destination, offer.identifier, services.identifierOf);
    if (!destination) {
        services.prompt.showFailure(offer.appName + u" couldn’t be moved"_s,
                                    destination.error().message
                                        + u" You can drag it to Applications in the Finder instead."_s);
        return;
    }
    services.relaunch(*destination);
}

} // namespace kit::InstallLocation
