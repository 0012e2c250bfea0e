#include "app/panel/window/FirstShowWarmUp.h"

#include "app/common/OwnAppIcon.h"
#include "app/common/pictures/DesktopIconIndex.h"
#include "app/panel/glass/PanelGlassShadow.h"
#include "core/texts/DateSkeleton.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
#include <QLocale>
#include <QTimeZone>

#include <sys/resource.h>
#include <unistd.h>

#include <system_error>

namespace app {

namespace {

// As the background workers' threads: the warm-up yields to the UI thread whenever both want
// a core.
constexpr int warmUpNiceness = 10;

void loadDates()
{
    // Any date will do: what is made is the locale's pattern generator, which the UI thread's
    // dates then share, and ICU's locale data is loaded on the way.
    vavi::dateSkeletonText(kit::Date::fromUnixSeconds(0), u"dMMM", QLocale(), QTimeZone::systemTimeZone());
}

// Asking the format of bytes no format claims makes the reader ask every picture plugin in
// turn, which opens each plugin's library and what it links; nothing is decoded.
void loadPictureFormats()
{
    QByteArray nothing(16, '\0');
    QBuffer bytes(&nothing);
    if (bytes.open(QIODevice::ReadOnly))
        (void)QImageReader::imageFormat(&bytes);
}

} // namespace

std::future<void> warmUpAfterStart(std::shared_ptr<const platform::DesktopEntryIndex> entries,
                                   platform::IconThemeLookup::Setting theme,
                                   std::function<void(StartWarmUpDrawn)> done)
{
    try {
        return std::async(std::launch::async, [entries = std::move(entries), theme = std::move(theme),
                                               done = std::move(done)] {
            // A failure leaves the thread at the UI thread's priority, which only makes it sooner.
            (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), warmUpNiceness);
            QFontDatabase::families();
            loadPictureFormats();
            if (entries)
                DesktopIconIndex::prepare(entries, theme);
            StartWarmUpDrawn drawn;
            for (const int side : windowIconSizes)
                drawn.windowIcon.push_back(drawnOwnAppIcon({side, side}));
            if (done)
                done(std::move(drawn));
        });
    } catch (const std::system_error &) {
        // No thread to spare: the first show loads all of it itself.
        return {};
    }
}

std::future<void> warmUpForFirstShow(std::vector<FirstShowShadow> shadows)
{
    try {
        return std::async(std::launch::async, [shadows = std::move(shadows)] {
            // Quick when the warm-up after the start has loaded it already.
            QFontDatabase::families();
            loadDates();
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
