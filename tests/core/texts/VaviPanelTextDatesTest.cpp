/*
 * Checks the panel's texts that depend on the clock: how long ago a copy was made, its full date,
 * the detail line that ends with that time, and the banner while saving is paused. Each call is
 * handed the present moment, a calendar and, where text comes out, a locale, so the results do not
 * depend on when or where the tests run. Most tables expect a US and a British form of the same
 * moment. One test ties detailLineChanges to detailLine by reading the line just before and at the
 * moment it names.
 */
#include "core/texts/VaviPanelText.h"

#include "tests/core/analysis/TextTestDates.h"
#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;

// The calendar day is looked at before the age. A copy from 23:59 seen at 00:01 is two minutes
// old, yet it shows its clock time, because it belongs to yesterday.
TEST(VaviPanelTextDates, RelativeTime)
{
    struct Case {
        const char *name;
        kit::Date date;
        // Carried by the row because the midnight case needs a moment of its own; the others use
        // the shared one.
        kit::Date now;
        QString us;
        QString gb;
    };
    // Pairs on either side of a limit fix where the wording turns: 59 s and 60 s, 3599 s and 3600
    // s. Units are rounded down, so 3599 s is 59 min. Five days back still gives a weekday, eight
    // days a date. Moments ahead of the clock count as just now, and a date that is not a number
    // gives empty text.
    const Case cases[] = {
        {"59 s", now.adding(-59), now, u"Just now"_s, u"Just now"_s},
        {"60 s", now.adding(-60), now, u"1 min ago"_s, u"1 min ago"_s},
        {"3599 s", now.adding(-3599), now, u"59 min ago"_s, u"59 min ago"_s},
        {"3600 s", now.adding(-3600), now, u"1 h ago"_s, u"1 h ago"_s},
        {"start of today", at(2023, 3, 15, 0, 0), now, u"14 h ago"_s, u"14 h ago"_s},
        {"in the future", now.adding(30), now, u"Just now"_s, u"Just now"_s},
        {"far in the future", now.adding(1e12), now, u"Just now"_s, u"Just now"_s},
        {"23:59 yesterday seen at 00:01", at(2023, 3, 14, 23, 59), at(2023, 3, 15, 0, 1), usTime("11:59", "PM"),
         u"23:59"_s},
        {"yesterday morning", at(2023, 3, 14, 9, 41), now, usTime("9:41", "AM"), u"09:41"_s},
        {"five days ago", at(2023, 3, 10, 9, 0), now, u"Fri"_s, u"Fri"_s},
        {"eight days ago", at(2023, 3, 7, 9, 0), now, u"Mar 7"_s, u"7 Mar"_s},
        {"unreadable date", kit::Date{std::numeric_limits<double>::quiet_NaN()}, now, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VaviPanelText::relativeTime(c.date, c.now, calendar, us), c.us) << c.name;
        EXPECT_EQ(VaviPanelText::relativeTime(c.date, c.now, calendar, gb), c.gb) << c.name;
    }
}

// The moment a row's detail line may next change: the line reads the same until just before it,
// and otherwise from it on, except where nothing changes but the day.
TEST(VaviPanelTextDates, DetailLineChangesNoLaterThanItsText)
{
    struct Case {
        const char *name;
        kit::Date date;
        std::optional<kit::Date> expiresAt;
        kit::Date now;
        kit::Date changes;
        // False where the line still reads the same at the moment given, as when only the day
        // turns over.
        bool changesThen = true;
    };
    const kit::Date lateEvening = at(2023, 3, 15, 23, 30);
    const kit::Date midnight = at(2023, 3, 16, 0, 0);
    // A copy 90 s old reads 1 min until it is 120 s old, so the change is 30 s away. At 23:30 a
    // copy from 21:30 would reach its third hour at 00:30, but midnight comes first and turns the
    // age into a clock time. An expiry replaces the age and rounds minutes up: 150 s left reads 3
    // min, and after 30 s it reads 2.
    const Case cases[] = {
        {"just now", now.adding(-30), std::nullopt, now, now.adding(30)},
        {"a little ahead of the clock", now.adding(30), std::nullopt, now, now.adding(90)},
        {"minutes", now.adding(-90), std::nullopt, now, now.adding(30)},
        {"the last minute before an hour", now.adding(-3599), std::nullopt, now, now.adding(1)},
        {"hours", now.adding(-7800), std::nullopt, now, now.adding(3000)},
        {"an hour past midnight", lateEvening.adding(-7200), std::nullopt, lateEvening, midnight},
        {"yesterday", at(2023, 3, 14, 9, 41), std::nullopt, now, midnight},
        {"forgets in 10 min", now.adding(-30), now.adding(600), now, now.adding(60)},
        {"forgets in 3 min", now.adding(-30), now.adding(150), now, now.adding(30)},
        {"forgotten any moment", now.adding(-30), now.adding(-5), now, midnight, false},
        {"unreadable date", kit::Date{std::numeric_limits<double>::quiet_NaN()}, std::nullopt, now, midnight, false},
    };
    for (const Case &c : cases) {
        VaviItem copy = item(VaviKind::text, u"note"_s);
        copy.date = c.date;
        // The rows with an expiry stand for sensitive copies, so both fields are set together.
        copy.isSensitive = c.expiresAt.has_value();
        copy.expiresAt = c.expiresAt;
        const auto line = [&](kit::Date at) { return VaviPanelText::detailLine(copy, std::nullopt, at, calendar, gb); };
        const kit::Date changes = VaviPanelText::detailLineChanges(copy, c.now, calendar);
        EXPECT_EQ(changes, c.changes) << c.name;
        // A hundredth of a second earlier the text must still be the old one, so the moment is not
        // named too late.
        EXPECT_EQ(line(changes.adding(-0.01)), line(c.now)) << c.name;
        if (c.changesThen) {
            EXPECT_NE(line(changes), line(c.now)) << c.name;
        }
    }
}

// The time follows the day in each form. A date in another year gets its weekday, day and month
// but no year.
TEST(VaviPanelTextDates, DateText)
{
    struct Case {
        const char *name;
        kit::Date date;
        QString us;
        QString gb;
    };
    const Case cases[] = {
        {"today", at(2023, 3, 15, 9, 41), u"Today, "_s + usTime("9:41", "AM"), u"Today, 09:41"_s},
        {"yesterday", at(2023, 3, 14, 17, 5), u"Yesterday, "_s + usTime("5:05", "PM"), u"Yesterday, 17:05"_s},
        {"eight months ago, no year", at(2022, 7, 12, 8, 0), u"Tue, Jul 12, "_s + usTime("8:00", "AM"),
         u"Tue, 12 Jul, 08:00"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VaviPanelText::dateText(c.date, now, calendar, us), c.us) << c.name;
        EXPECT_EQ(VaviPanelText::dateText(c.date, now, calendar, gb), c.gb) << c.name;
    }
}

TEST(VaviPanelTextDates, DetailLineEndsWithTheTime)
{
    VaviItem secret = from(item(VaviKind::text, u"hunter2"_s), u"Vault"_s);
    secret.isSensitive = true;
    secret.expiresAt = now.adding(600);
    // Copied after the expiry was set, hence the reset below. What is left is a sensitive copy
    // that shows its age like any other.
    VaviItem secretWithoutExpiry = secret;
    secretWithoutExpiry.expiresAt.reset();
    secretWithoutExpiry.date = now.adding(-120);
    VaviItem link = from(item(VaviKind::link, u"https://www.example.com"_s), u"Safari"_s, u"com.apple.Safari"_s);
    link.date = at(2023, 3, 12, 10, 0);
    VaviItem bare = item(VaviKind::color, u"tomato"_s);
    bare.date = now;

    // The expiry takes the place of the age at the end of the line.
    EXPECT_EQ(VaviPanelText::detailLine(secret, std::nullopt, now, calendar, gb), u"Vault · forgets in 10 min"_s);
    EXPECT_EQ(VaviPanelText::detailLine(secretWithoutExpiry, std::nullopt, now, calendar, gb), u"Vault · 2 min ago"_s);
    // The browser's name is left out for a link, and 12 March 2023, three days back, is a Sunday.
    EXPECT_EQ(VaviPanelText::detailLine(link, std::nullopt, now, calendar, gb), u"example.com · Sun"_s);
    // “tomato” has no notation to name and there is no source, so the time stands alone without a
    // separator.
    EXPECT_EQ(VaviPanelText::detailLine(bare, std::nullopt, now, calendar, gb), u"Just now"_s);
}

TEST(VaviPanelTextDates, PausedBanner)
{
    const QString open = u"New copies aren’t saved until you resume. Everything already here still pastes."_s;
    EXPECT_EQ(VaviPanelText::pausedMessage(std::nullopt, now, calendar, us), open);
    // 31,536,000 s is 365 days. A pause that long reads like one with no end.
    EXPECT_EQ(VaviPanelText::pausedMessage(now.adding(31'536'000), now, calendar, us), open);
    EXPECT_EQ(VaviPanelText::pausedMessage(at(2023, 3, 15, 17, 30), now, calendar, us),
              u"New copies aren’t saved until "_s + usTime("5:30", "PM") + u". Everything already here still pastes."_s);
    EXPECT_EQ(VaviPanelText::pausedMessage(at(2023, 3, 15, 17, 30), now, calendar, gb),
              u"New copies aren’t saved until 17:30. Everything already here still pastes."_s);
    // The next day needs its weekday, since 9:00 alone would read as today.
    EXPECT_EQ(VaviPanelText::pausedMessage(at(2023, 3, 16, 9, 0), now, calendar, us),
              u"New copies aren’t saved until Thursday "_s + usTime("9:00", "AM")
                  + u". Everything already here still pastes."_s);
    EXPECT_EQ(VaviPanelText::pausedMessage(at(2023, 3, 16, 9, 0), now, calendar, gb),
              u"New copies aren’t saved until Thursday 09:00. Everything already here still pastes."_s);
}
