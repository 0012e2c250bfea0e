/*
 * Turns the shared focus document into a list of day maps that views can bind to. The constructor
 * fills the rows once, and each document change or call from a view rebuilds them.
 */
#include "kit/widgets/focus/qml/FocusWeekQml.h"

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/LocalCalendar.h"

using namespace Qt::StringLiterals;

namespace kit {

FocusWeekQml::FocusWeekQml(SharedDocument<SharedFocusDays> &document, const Clock &clock, CalendarSource calendar,
                           QObject *parent)
    : QObject(parent), m_document(document), m_clock(clock),
      m_calendar(calendar ? std::move(calendar) : CalendarSource(&LocalCalendar::current))
{
    connect(&document, &SharedDocumentBase::valueChanged, this, &FocusWeekQml::refresh);
    refresh();
}

FocusWeekQml::~FocusWeekQml() = default;

void FocusWeekQml::refresh()
{
    QVariantList days;
    // Clock and calendar are read anew here, so a refresh after midnight moves the today flag even
    // when the document is unchanged.
    for (const FocusWeekDay &day : m_document.value().week(m_clock.now(), m_calendar())) {
        days.append(QVariantMap{
            {u"date"_s, day.date.toDateTime()},
            {u"key"_s, day.key},
            {u"minutes"_s, day.total.minutes},
            {u"rounds"_s, day.total.rounds},
            {u"isToday"_s, day.isToday},
            {u"isAhead"_s, day.isAhead},
        });
    }
    // Comparing whole rows keeps views from rebuilding when nothing they show differs.
    if (days == m_days)
        return;
    m_days = std::move(days);
    Q_EMIT daysChanged();
}

} // namespace kit
