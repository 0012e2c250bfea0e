/*
 * Checks how a copy is turned into the map of values that its card's picture is drawn from. The
 * tests build a copy, pass it through facts::of() and read single keys: "kind" chooses the
 * drawing, and the other keys depend on it. Excerpt lines and code markup are also called
 * directly, to test their splitting, escaping and cutting. Several tests feed in huge texts,
 * because the work and the result must stay small however long the copy is.
 */
#include "app/library/cards/CardPictureFacts.h"

#include <gtest/gtest.h>

#include <QColor>

using vavi::VaviKind;
using namespace Qt::StringLiterals;
namespace facts = app::CardPictureFacts;

namespace {

// The date is a parameter so that an expiry caption can be worked out against a chosen moment.
QVariantMap pictureOf(vavi::VaviItem::Content content, kit::Date now = kit::Date{})
{
    return facts::of(vavi::VaviItem::make(std::move(content)), std::nullopt, now);
}

TEST(CardPictureFacts, ExcerptLinesSplitAtEveryBreakAndDropBlankOnes)
{
    // The first text has nine lines, but h and i fall past the limit of seven. Ordinary blanks are
    // trimmed from both ends of a line, while no-break spaces stay, even at the end.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {u"a\nb\vc\fd\re\r\nf"_s + QChar(0x85) + u"g"_s + QChar(0x2028) + u"h"_s + QChar(0x2029) + u"i"_s,
         {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}},
        {u"  \t \n\n \r\n\t"_s, {}},
        {u"\t one long paragraph that goes on  "_s, {u"one long paragraph that goes on"_s}},
        {u"first\n\n  second  \n\nthird"_s, {u"first"_s, u"second"_s, u"third"_s}},
        {u"keeps\u00a0no-break spaces\u00a0"_s, {u"keeps\u00a0no-break spaces\u00a0"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(facts::excerptLines(c.text), c.lines) << c.text.toStdString();

    // A very long text is read only as far as its first lines.
    const QString many = u"line\n"_s.repeated(2'000'000);
    // The text has ten million characters, of which seven short lines are wanted.
    EXPECT_EQ(facts::excerptLines(many).size(), facts::excerptLineCount);

    const QVariantMap one = pictureOf({.kind = VaviKind::text, .text = u"just one line of words here"_s});
    EXPECT_TRUE(one.value(u"single"_s).toBool());
    const QVariantMap lines = pictureOf({.kind = VaviKind::text, .text = u"head\n1\n2\n3\n4\n5\n6\n7\n8"_s,
                                         .appID = u"com.apple.Notes"_s});
    // The first line is given apart from the rest. With seven lines in all, six are left to join,
    // so "7" and "8" are dropped.
    EXPECT_EQ(lines.value(u"first"_s), u"head"_s);
    EXPECT_EQ(lines.value(u"rest"_s), u"1\n2\n3\n4\n5\n6"_s);
    EXPECT_EQ(lines.value(u"tint"_s), u"notes"_s);
}

TEST(CardPictureFacts, EachKindGetsItsPictureAndASensitiveCopyOnlyTheHiddenOne)
{
    // A detail picture needs the address to be the whole text once the blanks are trimmed. The
    // same address inside a sentence leaves an excerpt, although the copy carries the email detail
    // too.
    const QVariantMap email = pictureOf(
        {.kind = VaviKind::text, .text = u" mia@example.org\n"_s, .details = {vavi::VaviDetail::email}});
    EXPECT_EQ(email.value(u"kind"_s), u"detail"_s);
    EXPECT_EQ(email.value(u"value"_s), u"mia@example.org"_s);
    EXPECT_EQ(pictureOf({.kind = VaviKind::text, .text = u"write to mia@example.org about it"_s,
                         .details = {vavi::VaviDetail::email}})
                  .value(u"kind"_s),
              u"excerpt"_s);
    EXPECT_EQ(pictureOf({.kind = VaviKind::text, .text = u"+442079460000"_s, .details = {vavi::VaviDetail::phone}})
                  .value(u"caption"_s),
              u"Phone number"_s);

    // The letter is taken from the label before the last, b in a.b.c, or from the only label, as
    // in localhost. A link without a host gets a question mark.
    const struct {
        QString url;
        QString monogram;
    } links[] = {{u"https://a.b.c/x"_s, u"B"_s}, {u"http://localhost:8080/"_s, u"L"_s}, {u"mailto:"_s, u"?"_s}};
    for (const auto &link : links) {
        const QVariantMap tile = pictureOf({.kind = VaviKind::link, .text = link.url});
        EXPECT_EQ(tile.value(u"kind"_s), u"link"_s);
        EXPECT_EQ(tile.value(u"monogram"_s), link.monogram) << link.url.toStdString();
    }
    // A host of over 600 characters must still lead to the label before the last, "example".
    const QString longHost = u"https://"_s + u"a."_s.repeated(300) + u"example.org/"_s;
    EXPECT_EQ(pictureOf({.kind = VaviKind::link, .text = longHost}).value(u"monogram"_s), u"E"_s);

    for (const VaviKind kind : {VaviKind::text, VaviKind::image, VaviKind::file, VaviKind::code}) {
        const QVariantMap hidden = pictureOf({.kind = kind, .text = u"hunter2 secret"_s,
                                              .filePaths = QStringList{u"/home/mia/secret.txt"_s},
                                              .isSensitive = true});
        // The whole map is compared, so a key that gave away the text or the path would fail here,
        // whatever its name.
        EXPECT_EQ(hidden, (QVariantMap{{u"kind"_s, u"hidden"_s}, {u"caption"_s, u"Hidden"_s}}));
    }
    const QVariantMap expiring = pictureOf(
        {.kind = VaviKind::image, .isSensitive = true, .expiresAt = kit::Date{3600}}, kit::Date{});
    EXPECT_TRUE(expiring.value(u"caption"_s).toString().startsWith(u"Hidden · "_s));
    // The expiry is added to the caption and not under a key of its own, so the map still has just
    // two entries.
    EXPECT_EQ(expiring.size(), 2);

    EXPECT_EQ(pictureOf({.kind = VaviKind::file}).value(u"path"_s), QString());
}

TEST(CardPictureFacts, ColourSwatchesLabelByLengthAndAnUnreadableColourIsClear)
{
    // The label shrinks from 15 to 13 between nine characters and ten. "#1e90ff  x" has ten, and
    // its tail makes it unreadable as a colour, hence the transparent fill.
    const QVariantMap nine = pictureOf({.kind = VaviKind::color, .text = u"#00000000"_s});
    EXPECT_EQ(nine.value(u"labelSize"_s).toInt(), 15);
    const QVariantMap ten = pictureOf({.kind = VaviKind::color, .text = u"#1e90ff  x"_s});
    EXPECT_EQ(ten.value(u"labelSize"_s).toInt(), 13);
    EXPECT_EQ(ten.value(u"fill"_s).value<QColor>(), QColor(Qt::transparent));
    const QVariantMap dark = pictureOf({.kind = VaviKind::color, .text = u"#101010"_s});
    EXPECT_EQ(dark.value(u"fill"_s).value<QColor>(), QColor(0x10, 0x10, 0x10));
    EXPECT_TRUE(dark.value(u"labelDark"_s).toBool());
    const QVariantMap big = pictureOf({.kind = VaviKind::color, .text = u"#"_s + QString(1'000'000, u'f')});
    EXPECT_LE(big.value(u"label"_s).toString().size(), 1000);
}

TEST(CardPictureFacts, CodeIsEscapedColouredAndCutAtTheExcerpt)
{
    const QString markup = facts::codeMarkup(u"<b>x</b> & \"y\"\n\tz"_s, vavi::VaviCodeLanguage::html, app::Appearance::light);
    EXPECT_FALSE(markup.contains(u"<b>"_s)) << markup.toStdString();
    EXPECT_TRUE(markup.contains(u"&lt;"_s));
    EXPECT_TRUE(markup.contains(u"&amp;"_s));
    // A tab becomes four no-break spaces, since rich text would fold ordinary ones together.
    EXPECT_TRUE(markup.contains(u"<br>&nbsp;&nbsp;&nbsp;&nbsp;"_s));
    EXPECT_TRUE(markup.contains(u"<font color=\"#9b2393\">"_s)) << "the tag's colour";

    // Only the excerpt is shown, and a surrogate pair at its edge is not halved.
    const QString code = u"let a = 1\n"_s + QString(589, u'a') + QString::fromUcs4(U"\U0001F600") + u"ZZZ"_s;
    // The first line and its break are 10 characters and the a's 589, so the emoji's two halves
    // are units 600 and 601. A plain cut after 600 would part them.
    const QString cut = facts::codeMarkup(code, vavi::VaviCodeLanguage::swift, app::Appearance::dark);
    EXPECT_TRUE(cut.contains(u"#fc5fa3"_s)) << "keywords coloured";
    EXPECT_FALSE(cut.contains(u'Z'));
    EXPECT_FALSE(cut.back().isHighSurrogate());

    const QVariantMap huge = pictureOf({.kind = VaviKind::code, .text = u"<i>"_s.repeated(400'000)});
    // 1.2 million characters go in; the bound allows eight characters of markup for each of the
    // 600 in the excerpt, which leaves room for escapes and colour tags.
    EXPECT_LT(huge.value(u"light"_s).toString().size(), 600 * 8);
}

} // namespace
