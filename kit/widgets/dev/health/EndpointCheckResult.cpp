/*
 * Gives a check failure its display text and decides which failures earn a retry.
 */
#include "kit/widgets/dev/health/EndpointCheckResult.h"

namespace kit {

QString label(EndpointCheckFailure failure)
{
    return enumTitle(failure);
}

bool isTransient(EndpointCheckFailure failure)
{
    switch (failure) {
    case EndpointCheckFailure::noHost:
    case EndpointCheckFailure::refused:
    case EndpointCheckFailure::lost:
    case EndpointCheckFailure::other:
        return true;
    // Time-outs, TLS errors, plain-http refusals, offline and bad responses stand as they are.
    default:
        return false;
    }
}

} // namespace kit
