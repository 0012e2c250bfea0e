/*
 * Supplies the sidebar with its pages, badges and texts. rows() takes the pages from matchList(),
 * adds each one's badge and title and hands views plain maps. Nothing is stored between calls.
 */
#include "app/settings/sidebar/SettingsPages.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace app {

QList<vavi::VaviSettingsPage> SettingsPages::matchList(QStringView search)
{
    QList<vavi::VaviSettingsPage> found;
    // Matches keep the order of allCases, so the first row of rows() is also the page
    // SettingsRouter::openFirstMatch() opens.
    for (const vavi::VaviSettingsPage page : kit::allCases<vavi::VaviSettingsPage>()) {
        if (vavi::matches(page, search))
            found.append(page);
    }
    return found;
}

QString SettingsPages::versionLine(const QString &version)
{
    // "2.1 (345)" splits into "2.1" and "(345)" and gives "Version 2.1"; empty pieces are skipped,
    // so leading blanks do no harm.
    const QStringList pieces = version.split(u' ', Qt::SkipEmptyParts);
    return u"Version "_s + (pieces.isEmpty() ? version : pieces.first());
}

SettingsPages::Badge SettingsPages::badge(vavi::VaviSettingsPage page)
{
    using Page = vavi::VaviSettingsPage;
    switch (page) {
    case Page::general: return {u"slider.horizontal.3"_s, QColor(142, 142, 147)};
    case Page::panel: return {u"rectangle.on.rectangle"_s, QColor(10, 108, 240)};
    case Page::capture: return {u"square.and.arrow.down"_s, QColor(52, 199, 89)};
    case Page::privacy: return {u"hand.raised.fill"_s, QColor(94, 92, 230)};
    case Page::history: return {u"clock"_s, QColor(255, 149, 0)};
    case Page::pinboards: return {u"pin.fill"_s, QColor(255, 45, 85)};
    case Page::shortcuts: return {u"keyboard"_s, QColor(48, 166, 198)};
    case Page::about: return {u"info"_s, QColor(142, 142, 147)};
    }
    // Reached only by a value outside the cases above: an empty symbol and an invalid colour.
    return {};
}

QVariantList SettingsPages::rows(const QString &search) const
{
    QVariantList list;
    for (const vavi::VaviSettingsPage page : matchList(search)) {
        const Badge look = badge(page);
        // The page travels as its case name, the form that title() and SettingsRouter::open() turn
        // back into a page.
        list.append(QVariantMap{{u"page"_s, kit::enumName(page)},
                                {u"title"_s, kit::enumTitle(page)},
                                {u"symbol"_s, look.symbol},
                                {u"colour"_s, look.colour}});
    }
    return list;
}

QString SettingsPages::title(const QString &page) const
{
    const std::optional<vavi::VaviSettingsPage> known = kit::enumFromName<vavi::VaviSettingsPage>(page);
    return known ? kit::enumTitle(*known) : QString();
}

} // namespace app
