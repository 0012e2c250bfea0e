// libFuzzer target for the iCalendar reader, through libical as the calendar reads: any file
// must give a bounded list of events inside the asked window, without a crash or a hang.
#include "FuzzInput.h"

#include "platform/calendar/IcsEventStore.h"

PELLMAR_FUZZ_TARGET(icalendar)
{
    const QByteArray text = fuzz::bytes(data, size).toByteArray();
    // A year around 2026, as the agenda and the month views ask.
    const kit::Date from = kit::Date::fromUnixSeconds(1'767'225'600);
    const kit::Date to = kit::Date::fromUnixSeconds(1'798'761'600);
    const platform::IcsEventStore::CalendarInfo info{.title = std::nullopt, .colour = std::nullopt,
                                                     .fileTitle = QStringLiteral("fuzz")};
    const QList<kit::CalendarEvent> events =
        platform::IcsEventStore::parse(text, from, to, {QStringLiteral("me@example.org")}, info);
    fuzz::require(events.size() <= qsizetype{platform::IcsEventStore::maxOccurrences} * 1000);
    static_cast<void>(platform::IcsEventStore::colourFrom(QString::fromUtf8(text)));
    return 0;
}
