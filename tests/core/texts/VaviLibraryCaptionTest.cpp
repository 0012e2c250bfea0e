/*
 * Checks the short captions that describe a library item, one for rows and one for cards. Both
 * join their parts with a middle dot and fall back to other facts when one is lacking. The row
 * caption returns facts and date apart, while the card caption is a single string that takes the
 * date at its end on request. Items come from the shared test helpers and get one fixed date, so
 * the date part reads Fri throughout.
 */
#include "core/texts/VaviLibraryText.h"

#include "tests/core/analysis/TextTestDates.h"
#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;
using VaviLibraryText::ShowsDate;

namespace {

// Takes the item by value, so the caller's own copy keeps its date.
VaviItem dated(VaviItem made)
{
    made.date = at(2023, 3, 10, 9, 0); // a Friday, within the last week
    return made;
}

} // namespace

TEST(VaviLibraryCaption, RowLines)
{
    VaviItem secret = dated(from(item(VaviKind::text, u"hunter2"_s), u"Vault"_s));
    secret.isSensitive = true;
    // Copied once isSensitive is set, so the two items differ only in their expiry, 300 seconds
    // after now, which the row writes as 5 min.
    VaviItem expiring = secret;
    expiring.expiresAt = now.adding(300);
    struct Case {
        const char *name;
        VaviItem item;
        QString facts;
    };
    // The sensitive rows name the application and the state but nothing of the copied text. The
    // link row shows the host without its www prefix.
    const Case cases[] = {
        {"sensitive without expiry", secret, u"Vault · hidden"_s},
        {"sensitive with expiry", expiring, u"Vault · forgets in 5 min"_s},
        {"facts after the application", dated(from(item(VaviKind::link, u"https://www.kde.org"_s), u"Konsole"_s)),
         u"Konsole · kde.org"_s},
        {"facts alone", dated(item(VaviKind::code, u"a\nb"_s)), u"Go · 2 lines"_s},
        // A picture past the decoding limit has no thumbnail: the row says why first.
        {"a picture too large to decode", dated(from(image(u"public.png"_s, 20000, 20000), u"GIMP"_s)),
         u"Too large to preview · GIMP · 20000 × 20000 · PNG"_s},
        {"a picture at the decoding limit", dated(image(u"public.png"_s, 8192, 8192)), u"8192 × 8192 · PNG"_s},
    };
    for (const Case &c : cases) {
        // Go is passed for all rows, yet only the code row may mention it; the expected facts of
        // the others would fail if the language leaked in.
        const VaviLibraryText::RowLine line =
            VaviLibraryText::rowLine(c.item, VaviCodeLanguage::go, std::nullopt, now, calendar, gb);
        EXPECT_EQ(line.facts, c.facts) << c.name;
        EXPECT_EQ(line.date, u"Fri"_s) << c.name;
    }
}

TEST(VaviLibraryCaption, CardLines)
{
    const VaviItem address = withDetails(item(VaviKind::text, u"ada@example.com"_s), {VaviDetail::email});
    // Copies the address with its email detail, so the sensitive card shows that the detail is
    // withheld: it reads Mail instead of Email address.
    VaviItem secretAddress = from(address, u"Mail"_s);
    secretAddress.isSensitive = true;
    struct Case {
        const char *name;
        VaviItem item;
        std::optional<VaviCodeLanguage> language;
        std::optional<qint64> fileSize;
        QString grid;
        QString board;
    };
    // Each row gives the grid text with the date, then the board text without it. The two can
    // differ in more than the date: an image shows its size in the grid but its application on the
    // board. A link in the grid falls back from host to application to the word Link. Widths lose
    // their fraction, 640.5 becoming 640, and 2000 bytes make 2 KB because a KB is 1000 bytes.
    const Case cases[] = {
        {"short address", dated(from(address, u"Mail"_s)), std::nullopt, std::nullopt, u"Email address · Fri"_s,
         u"Email address"_s},
        {"sensitive address", dated(secretAddress), std::nullopt, std::nullopt, u"Mail · Fri"_s, u"Mail"_s},
        {"plain text without app", dated(item(VaviKind::text, u"hello"_s)), std::nullopt, std::nullopt, u"Fri"_s,
         u""_s},
        {"image", dated(from(image(u"public.png"_s, 640.5, 480), u"Shutter"_s)), std::nullopt, std::nullopt,
         u"640 × 480 · Fri"_s, u"Shutter"_s},
        {"image without size", dated(from(image(u"public.png"_s, 0, 0), u"Shutter"_s)), std::nullopt, std::nullopt,
         u"Shutter · Fri"_s, u"Shutter"_s},
        {"link", dated(from(item(VaviKind::link, u"https://www.kde.org/x"_s), u"Konsole"_s)), std::nullopt,
         std::nullopt, u"kde.org · Fri"_s, u"Konsole · link"_s},
        {"link without host", dated(from(item(VaviKind::link, u"nothing"_s), u"Konsole"_s)), std::nullopt,
         std::nullopt, u"Konsole · Fri"_s, u"Konsole · link"_s},
        {"bare link", dated(item(VaviKind::link, u"nothing"_s)), std::nullopt, std::nullopt, u"Link · Fri"_s,
         u"link"_s},
        {"file with size", dated(files({u"/a/b.zqx9"_s})), std::nullopt, 2000, u"2 KB · Fri"_s, u"ZQX9 file · 2 KB"_s},
        {"file without size", dated(files({u"/a/"_s})), std::nullopt, std::nullopt, u"Folder · Fri"_s, u"Folder"_s},
        {"code", dated(from(item(VaviKind::code, u"x"_s), u"Kate"_s)), VaviCodeLanguage::kotlin, std::nullopt,
         u"Kotlin · Kate · Fri"_s, u"Kotlin · Kate"_s},
        {"code of no language", dated(item(VaviKind::code, u"x"_s)), std::nullopt, std::nullopt, u"Fri"_s, u""_s},
        {"colour", dated(from(item(VaviKind::color, u"#fff"_s), u"Picker"_s)), std::nullopt, std::nullopt,
         u"Picker · Fri"_s, u"Picker"_s},
    };
    for (const Case &c : cases) {
        // The same item is written twice with only ShowsDate changed, so any difference between
        // the two texts comes from that argument.
        EXPECT_EQ(VaviLibraryText::cardLine(c.item, c.language, c.fileSize, now, ShowsDate::yes, calendar, gb), c.grid)
            << c.name;
        EXPECT_EQ(VaviLibraryText::cardLine(c.item, c.language, c.fileSize, now, ShowsDate::no, calendar, gb), c.board)
            << c.name;
    }
}
