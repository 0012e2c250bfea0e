/*
 * Builds identifiers from the shared prefix and tests for it; an absent identifier never matches.
 */
#include "kit/system/Brand.h"

namespace kit::Brand {

QString bundleIdentifier(const QString &word)
{
    return bundlePrefix + word;
}

bool isFamily(const std::optional<QString> &bundleIdentifier)
{
    return bundleIdentifier && bundleIdentifier->startsWith(bundlePrefix, Qt::CaseSensitive);
}

} // namespace kit::Brand
