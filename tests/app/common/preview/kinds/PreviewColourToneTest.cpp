/*
 * Checks how the text of a copied colour becomes a swatch, a caption, a list of notations and the
 * format it pastes as. A preview is built from one item and a tone, and the tests read the results
 * straight from it, with no view loaded. The paste format follows the way the copy was written,
 * the caption is in hex, and the tone decides the caption's colour. Texts that are no colour must
 * leave the preview empty but usable.
 */
#include "app/common/preview/kinds/PreviewColourTone.h"

#include "tests/app/panel/PreviewViewTestSupport.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;
using app::PreviewColourTone;
using app::ColourTone;
using previewtest::item;
using vavi::VaviKind;

namespace {

// Joins title and value of a row into one string, such as "HEX #0A141E", so that order, label and
// text are compared together.
QStringList values(const PreviewColourTone &preview)
{
    QStringList all;
    for (const QVariant &row : preview.notations())
        all.append(row.toMap().value(u"title"_s).toString() + u" "_s + row.toMap().value(u"value"_s).toString());
    return all;
}

TEST(PreviewColourTone, RedAtHalfOpacity)
{
    const PreviewColourTone preview(item(VaviKind::color, u"#FF000080"_s), ColourTone::dark);
    EXPECT_TRUE(preview.hasColour());
    EXPECT_EQ(preview.caption(), u"#FF000080"_s);
    EXPECT_EQ(preview.pasteFormatName(), u"hex"_s);
    EXPECT_EQ(preview.pastesAs(), u"Pastes as HEX"_s);
    // The last hex pair is the opacity: 80 is 128 of 255, or 0.502, which the RGB row writes as
    // 0.50.
    EXPECT_EQ(preview.swatch(), QColor(255, 0, 0, 128));
    const QStringList rows = values(preview);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], u"HEX #FF000080"_s);
    EXPECT_EQ(rows[1], u"RGB rgba(255, 0, 0, 0.50)"_s);
    EXPECT_EQ(rows[2], u"HSL hsl(0, 100%, 50%)"_s);
    // Only the start and the opacity are compared, which leaves the rounding of the OKLCH numbers
    // open. The row is printed on failure.
    EXPECT_TRUE(rows[3].startsWith(u"OKLCH oklch("_s)) << rows[3].toStdString();
    EXPECT_TRUE(rows[3].endsWith(u"/ 0.50)"_s)) << rows[3].toStdString();
    EXPECT_EQ(preview.notations().front().toMap().value(u"format"_s), u"hex"_s);
}

TEST(PreviewColourTone, RgbCopyPastesAsRgb)
{
    const PreviewColourTone preview(item(VaviKind::color, u"rgb(10, 20, 30)"_s), ColourTone::dark);
    EXPECT_EQ(preview.pastesAs(), u"Pastes as RGB"_s);
    EXPECT_EQ(preview.pasteFormatName(), u"rgb"_s);
    // The caption is hex even for an rgb copy: 10, 20 and 30 are 0A, 14 and 1E.
    EXPECT_EQ(preview.caption(), u"#0A141E"_s);
    EXPECT_EQ(values(preview).mid(0, 2), (QStringList{u"HEX #0A141E"_s, u"RGB rgb(10, 20, 30)"_s}));
}

TEST(PreviewColourTone, CaptionPrefersTheCopysOwnHexAndFollowsTheTone)
{
    vavi::VaviItem copy = item(VaviKind::color, u"hsl(120, 50%, 50%)"_s);
    copy.colorHex = u"#40BF40"_s;
    const PreviewColourTone light(copy, ColourTone::light);
    EXPECT_EQ(light.caption(), u"#40BF40"_s);
    EXPECT_EQ(light.pastesAs(), u"Pastes as HSL"_s);
    // The caption is near black in the light tone and white in the dark one.
    EXPECT_EQ(light.captionColour(), QColor(29, 29, 31));
    EXPECT_EQ(PreviewColourTone(copy, ColourTone::dark).captionColour(), QColor(Qt::white));
}

TEST(PreviewColourTone, TextsThatAreNoColour)
{
    // One # and 1,048,576 digits: a valid start must not be enough to make a colour.
    const QString megabyte = u"#"_s + QString(1024 * 1024, u'f');
    const struct {
        const char *name;
        QString text;
        QString pastesAs;
    } cases[] = {
        {"words", u"not a colour"_s, u"Pastes as HEX"_s},
        {"huge number", u"rgb(1e999, 0, 0)"_s, u"Pastes as RGB"_s},
        {"a megabyte of hex digits", megabyte, u"Pastes as HEX"_s},
        {"lone surrogate", u"oklch("_s + QChar(0xD800) + u")"_s, u"Pastes as OKLCH"_s},
        {"empty", QString(), u"Pastes as HEX"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewColourTone preview(item(VaviKind::color, c.text), ColourTone::light);
        EXPECT_FALSE(preview.hasColour());
        // Without a colour the swatch is fully transparent.
        EXPECT_EQ(preview.swatch().alpha(), 0);
        EXPECT_EQ(preview.caption(), QString());
        // The format is read from how the text begins, even if the rest fails: 1e999 is too large
        // for a double, yet the text still counts as RGB. Text with no known start falls back to
        // HEX.
        EXPECT_EQ(preview.pastesAs(), c.pastesAs);
        EXPECT_TRUE(preview.notations().isEmpty());
    }
}

} // namespace
