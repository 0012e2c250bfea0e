/*
 * Checks the list of colour notations, the detection of a notation from the start of a text, and
 * the writing of one colour in each notation. Detection is separate from parsing: it names the
 * notation a text seems to use even when the text holds no valid colour.
 */
#include "core/analysis/colour/VaviColorFormat.h"

#include "tests/core/analysis/HostileTexts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::VaviColorFormat;

namespace {

TEST(VaviColorFormat, NamesTitlesAndOrder)
{
    const auto all = kit::allCases<VaviColorFormat>();
    // The order is checked as well as the members, and the name and title arrays below follow it
    // by index.
    const std::array expected{VaviColorFormat::hex, VaviColorFormat::rgb, VaviColorFormat::hsl, VaviColorFormat::oklch};
    EXPECT_EQ(all, expected);
    const char *names[] = {"hex", "rgb", "hsl", "oklch"};
    const char *titles[] = {"HEX", "RGB", "HSL", "OKLCH"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(kit::enumName(all[i]).toStdString(), names[i]);
        EXPECT_EQ(vavi::title(all[i]).toStdString(), titles[i]);
        EXPECT_EQ(kit::enumFromName<VaviColorFormat>(QString::fromLatin1(names[i])), all[i]);
        // Titles are the names in capitals, and lookup by name must not accept them.
        EXPECT_EQ(kit::enumFromName<VaviColorFormat>(QString::fromLatin1(titles[i])), std::nullopt);
    }
}

TEST(VaviColorFormat, Detect)
{
    // Only the beginning counts, after trimming and without regard to case. So "#not a colour at
    // all" is hex and a bare "rgb" is rgb, while "color: #fff" is nothing because its colour comes
    // later.
    const std::pair<QString, std::optional<VaviColorFormat>> cases[] = {
        {u"  #ff0000\n"_s, VaviColorFormat::hex},
        {u"#not a colour at all"_s, VaviColorFormat::hex},
        {u"RGBA(1,2,3,0.5)"_s, VaviColorFormat::rgb},
        {u"rgb"_s, VaviColorFormat::rgb},
        {u"hsla(0, 0%, 0%, 1)"_s, VaviColorFormat::hsl},
        {u"oklch(50% 0.1 120)"_s, VaviColorFormat::oklch},
        {u"\u2028 OKLCH"_s, VaviColorFormat::oklch},
        {u"red"_s, std::nullopt},
        {u"color: #fff"_s, std::nullopt},
        {u"lch(50% 0.1 120)"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vavi::detectColorFormat(text), expected) << text.toStdString();
    // Over ten million characters must still be detected as hex, so the 64-character limit of the
    // parser does not apply here.
    const QString longHex = u"#"_s + QString(10 * 1024 * 1024, u'f');
    EXPECT_EQ(vavi::detectColorFormat(longHex), VaviColorFormat::hex);
    for (const auto &[name, text] : hostiletexts::texts()) {
        // The expected answer comes from the first characters of each hostile text, so texts added
        // to the shared list need no entry here.
        std::optional<VaviColorFormat> expected;
        if (text.startsWith(u'#'))
            expected = VaviColorFormat::hex;
        else if (text.startsWith(u"rgb"_s))
            expected = VaviColorFormat::rgb;
        EXPECT_EQ(vavi::detectColorFormat(text), expected) << name;
    }
}

TEST(VaviColorFormat, StringsInEveryNotation)
{
    const vavi::ColorParser::RGBA red{1, 0, 0, 0.5};
    // The list is compared in order, so it must follow the enum. Opacity 0.5 appears as 80 in hex
    // (127.5 rounded up to 128) and as 0.50 in rgb and oklch, but the hsl text leaves it out.
    const QList<std::pair<VaviColorFormat, QString>> expected{
        {VaviColorFormat::hex, u"#FF000080"_s},
        {VaviColorFormat::rgb, u"rgba(255, 0, 0, 0.50)"_s},
        {VaviColorFormat::hsl, u"hsl(0, 100%, 50%)"_s},
        {VaviColorFormat::oklch, u"oklch(62.8% 0.258 29.2 / 0.50)"_s},
    };
    EXPECT_EQ(vavi::colorStrings(red), expected);
    for (const auto &[format, text] : expected)
        EXPECT_EQ(vavi::colorString(format, red), text);
}

} // namespace
