#pragma once

#include "kit/widgets/system/TopAppsOwner.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// The rules that tell whom a process's use belongs to. Pure; any thread.
namespace TopAppsGrouping {

// The owner of an executable path: the application bundle holding it (the deepest one listed in
// `appPaths`, else the outermost), an executable listed in `appPaths` itself, the framework
// or helper bundle holding it, or else the program of its file name.
TopAppsOwner owner(const QString &path, const QSet<QString> &appPaths);
// Whether an application path counts as one the user runs rather than a part of the system.
bool isUserApp(const QString &bundlePath, const QSet<QString> &appPaths);
// The longest candidate found in `name` as whole space-separated words; of equally long ones
// the first.
std::optional<QString> longestMatch(const QString &name, const QStringList &candidates);
// The last piece of a reverse-DNS name ("com.example.Notes" → "Notes"); any other name as it is.
QString shortName(const QString &name);

} // namespace TopAppsGrouping

} // namespace kit
