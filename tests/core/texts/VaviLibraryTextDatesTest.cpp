/*
 * Checks the dates and detail rows shown for a library item: how often and when it was pasted, its
 * short and long dates, and the list of labelled facts for its kind. Expected values are relative
 * to the helpers' fixed now, which falls on 15 March 2023, and do not depend on the real clock.
 * Rows are compared in order, because each kind of item has its own sequence of rows.
 */
#include "core/texts/VaviLibraryText.h"

#include "tests/core/analysis/TextTestDates.h"
#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;

namespace {

using Kind = VaviLibraryText::InfoRow::Kind;

// Sets count and date independently, so a test can pair a count of zero with a date, or a count of
// one with none.
VaviItem pasted(qint64 times, std::optional<kit::Date> last)
{
    VaviItem made = item(VaviKind::text, u"x"_s);
    made.timesPasted = times;
    made.lastPasted = last;
    return made;
}

// The rows of a file copy made today at 14:05 from no known application, never pasted.
QList<VaviLibraryText::InfoRow> fileRows(const QString &where, const QString &size)
{
    return {{u"Where"_s, where, Kind::plain},
            {u"Size"_s, size, Kind::plain},
            {u"Source"_s, u"Unknown"_s, Kind::source},
            {u"Copied"_s, u"Today at 14:05"_s, Kind::plain},
            {u"Pasted"_s, u"Not yet"_s, Kind::plain},
            {u"Pinboards"_s, u""_s, Kind::pinboards}};
}

// Joins key, value and kind number of every row in order, so one comparison catches a missing,
// extra, moved or mistyped row and a failure prints the whole list.
std::string describe(const QList<VaviLibraryText::InfoRow> &rows)
{
    std::string text;
    for (const auto &row : rows)
        text += row.key.toStdString() + "=" + row.value.toStdString() + "/" + std::to_string(int(row.kind)) + "; ";
    return text;
}

} // namespace

TEST(VaviLibraryTextDates, PasteTexts)
{
    struct Case {
        const char *name;
        VaviItem item;
        QString us;
        QString gb;
    };
    // The count decides first: zero or less reads Not yet, even with a date. One reads Once, and
    // larger counts are written as plain digits without grouping, as in 12345 times. The last
    // paste adds a time for today, the word yesterday for the day before, and day and month for
    // older ones; the 2021 date shows no year.
    const Case cases[] = {
        {"never pasted, despite a date", pasted(0, now), u"Not yet"_s, u"Not yet"_s},
        {"negative count", pasted(-4, std::nullopt), u"Not yet"_s, u"Not yet"_s},
        {"once without a date", pasted(1, std::nullopt), u"Once"_s, u"Once"_s},
        {"once today", pasted(1, at(2023, 3, 15, 9, 41)), u"Once · last at "_s + usTime("9:41", "AM"),
         u"Once · last at 09:41"_s},
        {"four times yesterday", pasted(4, at(2023, 3, 14, 23, 0)), u"4 times · last yesterday"_s,
         u"4 times · last yesterday"_s},
        {"long ago", pasted(12345, at(2021, 11, 3, 8, 0)), u"12345 times · last Nov 3"_s,
         u"12345 times · last 3 Nov"_s},
    };
    // The count and the words stay the same in both locales; only the time format and the order of
    // day and month change.
    for (const Case &c : cases) {
        EXPECT_EQ(VaviLibraryText::pasteText(c.item, now, calendar, us), c.us) << c.name;
        EXPECT_EQ(VaviLibraryText::pasteText(c.item, now, calendar, gb), c.gb) << c.name;
    }
}

TEST(VaviLibraryTextDates, ShortAndDetailDates)
{
    // The form depends on the distance from 15 March: that day and the 14th give a time, the 10th,
    // five days back, a weekday, and the 7th, eight days back, day and month in the locale's
    // order.
    EXPECT_EQ(VaviLibraryText::shortDate(at(2023, 3, 15, 9, 41), now, calendar, us), usTime("9:41", "AM"));
    EXPECT_EQ(VaviLibraryText::shortDate(at(2023, 3, 14, 9, 41), now, calendar, gb), u"09:41"_s);
    EXPECT_EQ(VaviLibraryText::shortDate(at(2023, 3, 10, 9, 41), now, calendar, gb), u"Fri"_s);
    EXPECT_EQ(VaviLibraryText::shortDate(at(2023, 3, 7, 9, 41), now, calendar, us), u"Mar 7"_s);
    EXPECT_EQ(VaviLibraryText::shortDate(at(2023, 3, 7, 9, 41), now, calendar, gb), u"7 Mar"_s);

    // Unlike the short form, this one names the day even when it is today or yesterday, and adds
    // the time after it.
    EXPECT_EQ(VaviLibraryText::detailDateText(at(2023, 3, 15, 14, 5), now, calendar, gb), u"Today at 14:05"_s);
    EXPECT_EQ(VaviLibraryText::detailDateText(at(2023, 3, 14, 14, 5), now, calendar, us),
              u"Yesterday at "_s + usTime("2:05", "PM"));
    // The date part has its own ", "; only the last one turns into " at ".
    EXPECT_EQ(VaviLibraryText::detailDateText(at(2023, 3, 7, 14, 5), now, calendar, gb), u"Tue, 7 Mar at 14:05"_s);
}

TEST(VaviLibraryTextDates, InfoRowsByKind)
{
    const QString home = u"/home/alice"_s;
    VaviItem text = from(item(VaviKind::code, u"x"_s), u"Kate"_s);
    text.date = at(2023, 3, 15, 14, 5);
    // A count above one is appended to the Copied row; the link below leaves its count alone, and
    // its row shows the date only.
    text.timesCopied = 3;
    VaviItem anonymous = item(VaviKind::link, u"https://example.com"_s);
    anonymous.date = at(2023, 3, 15, 14, 5);

    // Carries 1500 bytes, which the File row rounds to 2 KB. Its date is left alone because the
    // rows expected for images contain no Copied row.
    VaviItem picture = from(image(u"public.png"_s, 640, 480, 1500), u"Shutter"_s);
    VaviItem file = files({u"/home/alice/Documents/report.pdf"_s});
    file.date = at(2023, 3, 15, 14, 5);
    // The folder /home/alicea starts with the same characters as the home folder but lies beside
    // it. Shortening by bare prefix would turn it into ~a, so the match must end at a folder
    // boundary.
    VaviItem lookalike = files({u"/home/alicea/x.txt"_s});
    lookalike.date = file.date;
    // Several files show their number in place of a size, so the 99 passed with this item must not
    // appear in its rows.
    VaviItem three = files({u"/a"_s, u"/b"_s, u"/c"_s});
    three.date = file.date;

    struct Case {
        const char *name;
        VaviItem item;
        VaviLibraryText::SharedPin shared;
        std::optional<qint64> fileSize;
        QList<VaviLibraryText::InfoRow> expected;
    };
    // Images and files put their own facts first and have neither a Kind nor a Shared row, while
    // code and links start with Source and end with Shared. A missing value becomes a word and its
    // row stays: Unknown for an image's size, file facts or application, Not found for a file
    // without a size. Sizes use powers of ten, so 2400000 bytes read 2.4 MB.
    const Case cases[] = {
        {"code copied three times",
         text,
         VaviLibraryText::SharedPin::yes,
         std::nullopt,
         {{u"Source"_s, u"Kate"_s, Kind::source},
          {u"Copied"_s, u"Today at 14:05 · 3 times"_s, Kind::plain},
          {u"Pasted"_s, u"Not yet"_s, Kind::plain},
          {u"Kind"_s, u"Code · Rust"_s, Kind::plain},
          {u"Pinboards"_s, u""_s, Kind::pinboards},
          {u"Shared"_s, u"Also in Pellmar Corvel"_s, Kind::plain}}},
        {"no application",
         anonymous,
         VaviLibraryText::SharedPin::no,
         std::nullopt,
         {{u"Source"_s, u"Unknown"_s, Kind::source},
          {u"Copied"_s, u"Today at 14:05"_s, Kind::plain},
          {u"Pasted"_s, u"Not yet"_s, Kind::plain},
          {u"Kind"_s, u"Link"_s, Kind::plain},
          {u"Pinboards"_s, u""_s, Kind::pinboards},
          {u"Shared"_s, u"No"_s, Kind::plain}}},
        {"image",
         picture,
         VaviLibraryText::SharedPin::no,
         std::nullopt,
         {{u"Size"_s, u"640 × 480 pixels"_s, Kind::plain},
          {u"File"_s, u"2 KB · PNG"_s, Kind::plain},
          {u"Source"_s, u"Shutter"_s, Kind::source},
          {u"Pinboards"_s, u""_s, Kind::pinboards}}},
        {"image without facts",
         item(VaviKind::image),
         VaviLibraryText::SharedPin::no,
         std::nullopt,
         {{u"Size"_s, u"Unknown"_s, Kind::plain},
          {u"File"_s, u"Unknown"_s, Kind::plain},
          {u"Source"_s, u"Unknown"_s, Kind::source},
          {u"Pinboards"_s, u""_s, Kind::pinboards}}},
        {"file under home",
         file,
         VaviLibraryText::SharedPin::no,
         2'400'000,
         fileRows(u"~/Documents"_s, u"2.4 MB"_s)},
        {"missing file beside home",
         lookalike,
         VaviLibraryText::SharedPin::no,
         std::nullopt,
         fileRows(u"/home/alicea"_s, u"Not found"_s)},
        {"three files",
         three,
         VaviLibraryText::SharedPin::no,
         99,
         fileRows(u"/"_s, u"3 items"_s)},
    };
    for (const Case &c : cases) {
        // Rust is passed for every item, but only the code item may show it, in its Kind row.
        const auto rows = VaviLibraryText::infoRows(c.item, c.shared, VaviCodeLanguage::rust, c.fileSize, home, now,
                                                    calendar, gb);
        EXPECT_EQ(describe(rows), describe(c.expected)) << c.name;
    }

    // The file lies directly in the home folder, so the whole path of its folder is replaced by ~.
    VaviItem homeItself = files({u"/home/alice/notes.txt"_s});
    // Home is given with a trailing slash here and without one in the table above; both must match
    // the same folder. The first row is Where, so first() picks out the folder text.
    EXPECT_EQ(VaviLibraryText::infoRows(homeItself, VaviLibraryText::SharedPin::no, std::nullopt, 1, u"/home/alice/",
                                        now, calendar, gb)
                  .first()
                  .value,
              u"~"_s);
    EXPECT_EQ(VaviLibraryText::infoRows(homeItself, VaviLibraryText::SharedPin::no, std::nullopt, 1, u"", now,
                                        calendar, gb)
                  .first()
                  .value,
              u"/home/alice"_s);
    // Even an item with no files must give rows, since first() requires a list that is not empty.
    EXPECT_EQ(VaviLibraryText::infoRows(files({}), VaviLibraryText::SharedPin::no, std::nullopt, 1, home, now,
                                        calendar, gb)
                  .first()
                  .value,
              u""_s);
}
