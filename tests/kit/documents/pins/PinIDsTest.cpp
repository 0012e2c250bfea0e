/*
 * Checks the ids derived from a pin's key and the test that decides whether a text is a link.
 * Expected ids are fixed values computed elsewhere, so a change to the key or the hashing shows up
 * as a mismatch. The link cases cover length, white space, scheme and host.
 */
#include "kit/documents/pins/PinIDs.h"
#include "kit/documents/pins/PinRecord.h"
#include "kit/foundation/UuidText.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

using kit::PinIDs;
using kit::PinRecord;

TEST(PinIDs, StableIDMatchesTheNameBasedUuidOfTheSha256)
{
    // Computed with Python's hashlib and uuid.
    const std::pair<QString, const char *> cases[] = {
        {u"text\0hello\0\0\0" u"726000000.0"_s, "D5162275-F164-5C2B-BFE4-3675E3B0173F"},
        {u"\0\0\0\0-63114076800.0"_s, "90428D7F-405D-5B0B-AC7E-758386635019"},
        {u"files\0\0/a\n/b\0\0" u"726000000.5"_s, "4AF6DF46-DAEF-5BFE-A5BC-9A5A4477F1B0"},
        {u"ostrel-pin\0Grüße"_s, "A80C6064-4F3D-55A5-B5AD-0358B390F2CF"},
    };
    for (const auto &[key, id] : cases)
        EXPECT_EQ(kit::uuidText(PinIDs::stableID(key)), QLatin1StringView(id));

    // An empty object is still a valid record. Its fields are empty and its date is -63114076800,
    // which gives the second key above, so records without fields share one id.
    const PinRecord noFields = PinRecord::fromJson(QJsonObject{}).value_or(PinRecord{});
    EXPECT_EQ(kit::uuidText(noFields.id), u"90428D7F-405D-5B0B-AC7E-758386635019"_s);
}

TEST(PinIDs, LinkURLAcceptsOnlyOneWholeWebAddress)
{
    const QString base = u"https://example.com/"_s;
    // The base is 20 characters long, so 2027 more make 2047, which is accepted, and 2028 make
    // 2048, which is refused.
    const std::pair<QString, bool> cases[] = {
        {base + QString(2047 - base.size(), u'a'), true},
        {base + QString(2048 - base.size(), u'a'), false},
        {u"  \n https://example.com/x \t"_s, true},
        {u"HTTPS://example.com"_s, true},
        {u"http://exa mple.com"_s, false},
        {u"mailto:someone@example.com"_s, false},
        {u"someone@example.com"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"ftp://example.com"_s, false},
        {u"http://"_s, false},
        {u"http:///path"_s, false},
        {u"https://example.com/a\u00a0b"_s, false},
    };
    for (const auto &[text, isLink] : cases)
        EXPECT_EQ(PinIDs::linkURL(text).has_value(), isLink) << qPrintable(text.left(60));
    // 2047 characters, each of two code units.
    const QString wide = base + QString(2047 - base.size(), u'\u00e9').normalized(QString::NormalizationForm_D);
    // This text has 20 + 2 * 2027 = 4074 code units yet is accepted, so the limit must count an
    // "e" and its combining accent as one character and not use QString::size().
    EXPECT_TRUE(PinIDs::linkURL(wide).has_value());
}

} // namespace
