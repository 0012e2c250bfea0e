#include "app/panel/window/FirstShowWarmUp.h"

#include "app/panel/glass/PanelGlassShadow.h"
#include "core/texts/DateSkeleton.h"

#include <QFontDatabase>
#include <QLocale>
#include <QTimeZone>

#include <system_error>

namespace app {

std::future<void> warmUpForFirstShow(std::vector<FirstShowShadow> shadows)
{
    try {
        return std::async(std::launch::async, [shadows = std::move(shadows)] {
            QFontDatabase::families();
            // Any date will do: what is made is the locale's pattern generator, which the UI thread's
            // dates then share, and ICU's locale data is loaded on the way.
            vavi::dateSkeletonText(kit::Date::fromUnixSeconds(0), u"dMMM", QLocale(), QTimeZone::systemTimeZone());
            // The shadows are kept by what they are made of; the cards ask for the same ones.
            for (const FirstShowShadow &shadow : shadows)
                (void)PanelGlassShadow::tile(shadow.card, shadow.cornerRadius, shadow.wide, shadow.tight);
        });
    } catch (const std::system_error &) {
        // No thread to spare: the view loads all of it itself, as it would without this.
        return {};
    }
}

} // namespace app
