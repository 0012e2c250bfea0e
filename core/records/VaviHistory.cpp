#include "core/records/VaviHistory.h"

QString title(VaviHistory::ClearRange range)
{
    switch (range) {
    case VaviHistory::ClearRange::lastHour: return QStringLiteral("The last hour");
    case VaviHistory::ClearRange::today: return QStringLiteral("Today");
    case VaviHistory::ClearRange::everything: return QStringLiteral("Everything");
    }
    return {};
}
