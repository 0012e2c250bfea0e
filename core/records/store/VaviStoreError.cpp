/*
 * Builds the fixed text for a store error from a constant domain and the kind's number, leaving
 * the keyring status out.
 */
#include "core/records/store/VaviStoreError.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString VaviStoreError::domain()
{
    return u"PellmarVaviCore.VaviStoreError"_s;
}

QString VaviStoreError::description() const
{
    return u"The operation couldn’t be completed. ("_s + domain() + u" error "_s + QString::number(code()) + u".)"_s;
}

} // namespace vavi
