/*
 * Gives an owner its text key and a hash over the same two fields that equality compares.
 */
#include "kit/widgets/system/TopAppsOwner.h"

namespace kit {

QString TopAppsOwner::key() const
{
    return enumName(kind) + u':' + identity;
}

size_t qHash(const TopAppsOwner &owner, size_t seed)
{
    return qHashMulti(seed, static_cast<int>(owner.kind), owner.identity);
}

} // namespace kit
