/*
 * Splits a day's applications into the first few and a remainder, relying on the list already
 * being ranked by seconds.
 */
#include "kit/widgets/screentime/MacScreenTimeDay.h"

#include <algorithm>

namespace kit {

MacScreenTimeDay::Top MacScreenTimeDay::top(qsizetype count) const
{
    // With 3 applications, a count of 5 shows all 3 and a negative one shows none.
    const qsizetype shown = std::clamp<qsizetype>(count, 0, apps.size());
    Top result{apps.first(shown), apps.size() - shown, 0};
    for (qsizetype i = shown; i < apps.size(); ++i)
        result.otherSeconds += apps[i].seconds;
    return result;
}

} // namespace kit
