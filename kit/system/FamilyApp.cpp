/*
 * Builds the identifier from the word through Brand, then asks the platform's installedPath or
 * runningProcess for it. An empty answer passes through as nothing; a found path becomes a file
 * URL.
 */
#include "kit/system/FamilyApp.h"

#include "kit/system/Brand.h"

namespace kit {

std::optional<QUrl> FamilyApp::installedUrl(const QString &word) const
{
    const std::optional<QString> path = installedPath(Brand::bundleIdentifier(word));
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

std::optional<FamilyApp::Running> FamilyApp::running(const QString &word) const
{
    const QString identifier = Brand::bundleIdentifier(word);
    const std::optional<qint64> process = runningProcess(identifier);
    if (!process)
        return std::nullopt;
    return Running{identifier, *process};
}

} // namespace kit
