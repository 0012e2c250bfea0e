/*
 * Words a copy's dates relative to `now`. `pasteText` and `shortDate` both take the day boundaries
 * from `DayBounds` and test the nearest days first, falling through to day and month;
 * `detailDateText` instead reshapes the panel's own date text.
 */
#include "core/texts/VaviLibraryText.h"

#include "core/texts/DateSkeleton.h"
#include "core/analysis/search/DayBounds.h"
#include "core/texts/VaviPanelText.h"

using namespace Qt::StringLiterals;

namespace vavi::VaviLibraryText {

QString pasteText(const VaviItem &item, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    // A count of zero or less wins over a stored paste date.
    if (item.timesPasted <= 0)
        return u"Not yet"_s;
    const QString count = item.timesPasted == 1 ? u"Once"_s : QString::number(item.timesPasted) + u" times"_s;
    // Without a date the count stands alone, as in "3 times".
    if (!item.lastPasted)
        return count;
    const DayBounds bounds = DayBounds::around(now, calendar);
    const kit::Date last = *item.lastPasted;
    // Today is tested first because `isSinceYesterday` also holds for today; swapped, a paste from
    // this morning would read "last yesterday".
    if (bounds.isToday(last))
        return count + u" · last at "_s + dateSkeletonText(last, u"jm", locale, calendar.timeZone);
    if (bounds.isSinceYesterday(last))
        return count + u" · last yesterday"_s;
    return count + u" · last "_s + dateSkeletonText(last, u"dMMM", locale, calendar.timeZone);
}

QString shortDate(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    const DayBounds bounds = DayBounds::around(now, calendar);
    // Today's and yesterday's rows both show the time alone.
    if (bounds.isSinceYesterday(date))
        return dateSkeletonText(date, u"jm", locale, calendar.timeZone);
    if (bounds.isWithinWeek(date))
        return dateSkeletonText(date, u"E", locale, calendar.timeZone);
    return dateSkeletonText(date, u"dMMM", locale, calendar.timeZone);
}

QString detailDateText(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    QString text = VaviPanelText::dateText(date, now, calendar, locale);
    // The time always follows the last ", "; the date part may hold its own.
    const qsizetype comma = text.lastIndexOf(u", "_s);
    // Replaces both characters of ", ", so "Today, 9:41 AM" becomes "Today at 9:41 AM"; text
    // without that separator is returned unchanged.
    if (comma >= 0)
        text.replace(comma, 2, u" at "_s);
    return text;
}

} // namespace vavi::VaviLibraryText
