#include "app/panel/window/FirstShowWarmUp.h"

#include "core/texts/DateSkeleton.h"

#include <QFontDatabase>
#include <QLocale>
#include <QTimeZone>

#include <system_error>

namespace app {

std::future<void> warmUpForFirstShow()
{
    try {
        return std::async(std::launch::async, [] {
            QFontDatabase::families();
            // Any date will do: what is loaded is the locale's patterns, not a text.
            vavi::dateSkeletonText(kit::Date::fromUnixSeconds(0), u"dMMM", QLocale(), QTimeZone::systemTimeZone());
        });
    } catch (const std::system_error &) {
        // No thread to spare: the view loads both itself, as it would without this.
        return {};
    }
}

} // namespace app
