#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kit {

class Clock;
struct LocalCalendar;
struct SharedFocusDays;
template <typename T>
class SharedDocument;

// The seven days of the current week with the focus of all the maker's applications, from the
// shared "focus-days" document, for views: each day a map of its "date", "key", "minutes",
// "rounds", "isToday" and "isAhead". The rows follow the document's changes; a view calls
// `refresh` when the day may have changed.
class FocusWeekQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusWeek)
    QML_UNCREATABLE("made by the host around its focus-days document")
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
public:
    using CalendarSource = std::function<LocalCalendar()>;

    // `document` and `clock` must outlive this object. The calendar is the user's, read anew
    // at each refresh, unless a source is given.
    FocusWeekQml(SharedDocument<SharedFocusDays> &document, const Clock &clock, CalendarSource calendar = {},
                 QObject *parent = nullptr);
    ~FocusWeekQml() override;

    QVariantList days() const { return m_days; }
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void daysChanged();

private:
    SharedDocument<SharedFocusDays> &m_document;
    const Clock &m_clock;
    CalendarSource m_calendar;
    QVariantList m_days;
};

} // namespace kit
