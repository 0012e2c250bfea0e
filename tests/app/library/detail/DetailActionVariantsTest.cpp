/*
 * Checks the detail pane's action buttons in three steps: which buttons a copy gets in each of its
 * variants, where a link's button leads, and which variant is chosen for a given room.
 * detailActionVariants orders its lists from fullest to barest, and DetailLayout::firstFitting
 * returns an index into such an order from widths alone. The two are tested apart, so the widths
 * here are made up and no text is measured.
 */
#include "app/library/detail/DetailActionVariants.h"

#include "app/library/detail/DetailLayout.h"

#include <gtest/gtest.h>

using app::DetailButton;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// A variant as one line: each button's title and hint, "|" between buttons.
QString line(const QList<DetailButton> &buttons)
{
    QStringList shown;
    // The hint is added only when there is one, so a variant that drops a hint differs from the
    // one before it by a missing suffix.
    for (const DetailButton &button : buttons)
        shown.append(button.key.isEmpty() ? button.entry.title : button.entry.title + u' ' + button.key);
    return shown.join(u'|');
}

TEST(DetailActionVariantsTest, VariantsDropHintsThenCommandsByKindAndTrust)
{
    struct Case {
        VaviKind kind;
        bool sensitive;
        bool trusted;
        // Six in each case, fullest first. Neighbours may be equal when a step has nothing to
        // drop, so a position means the same step for every kind.
        QStringList variants;
    };
    const QString paste = u"Paste in Kate ↩"_s;
    const QString copy = u"Copy ⌘C"_s;
    // The image that is not sensitive shows each step: all hints, then Quick Look without its
    // hint, then no Save as File, then only paste and Copy, then Copy without its hint, then paste
    // alone. A sensitive image has no Quick Look, and the untrusted file has no separate Copy
    // button.
    const Case cases[] = {
        {VaviKind::text, false, true,
         {paste + u"|Copy ⌘C|Paste as Plain Text ⇧↩"_s, paste + u"|Copy ⌘C|Paste as Plain Text"_s,
          paste + u"|Copy ⌘C|Paste as Plain Text"_s, paste + u"|Copy ⌘C"_s, paste + u"|Copy"_s, paste}},
        {VaviKind::color, false, true,
         {paste + u"|Copy ⌘C"_s, paste + u"|Copy ⌘C"_s, paste + u"|Copy ⌘C"_s, paste + u"|Copy ⌘C"_s,
          paste + u"|Copy"_s, paste}},
        {VaviKind::image, false, true,
         {paste + u"|Copy ⌘C|Quick Look Space|Save as File…"_s, paste + u"|Copy ⌘C|Quick Look|Save as File…"_s,
          paste + u"|Copy ⌘C|Quick Look"_s, paste + u"|Copy ⌘C"_s, paste + u"|Copy"_s, paste}},
        {VaviKind::image, true, true,
         {paste + u"|Copy ⌘C|Save as File…"_s, paste + u"|Copy ⌘C|Save as File…"_s, paste + u"|Copy ⌘C|Save as File…"_s,
          paste + u"|Copy ⌘C"_s, paste + u"|Copy"_s, paste}},
        {VaviKind::file, false, false,
         {u"Copy to Paste ↩|Quick Look Space|Show in Folder ⌘O"_s, u"Copy to Paste ↩|Quick Look|Show in Folder"_s,
          u"Copy to Paste ↩|Quick Look"_s, u"Copy to Paste ↩"_s, u"Copy to Paste ↩"_s, u"Copy to Paste ↩"_s}},
        {VaviKind::link, false, true,
         {paste + u"|Copy ⌘C|Open in Firefox ⌘O"_s, paste + u"|Copy ⌘C|Open in Firefox"_s,
          paste + u"|Copy ⌘C|Open in Firefox"_s, paste + u"|Copy ⌘C"_s, paste + u"|Copy"_s, paste}},
    };
    for (const Case &c : cases) {
        const vavi::VaviItem item = vavi::VaviItem::make({.kind = c.kind, .text = u"https://example.org/"_s, .isSensitive = c.sensitive});
        // The title is passed in beside the trust flag, and the expected lines show the ↩ hint
        // added to either title.
        const QString title = c.trusted ? u"Paste in Kate"_s : u"Copy to Paste"_s;
        QStringList variants;
        for (const QList<DetailButton> &variant : app::detailActionVariants(item, c.trusted, u"Firefox"_s, title))
            variants.append(line(variant));
        EXPECT_EQ(variants, c.variants) << static_cast<int>(c.kind) << c.sensitive << c.trusted;
    }
}

TEST(DetailActionVariantsTest, LinksOpenOnlyWebAndMailAddresses)
{
    struct Case {
        QString text;
        QString opened;
    };
    // A refused scheme keeps its button but gives it an empty address, so the size check below
    // holds for all four cases.
    const Case cases[] = {
        {u"https://example.org/a"_s, u"https://example.org/a"_s},
        {u"mailto:ada@example.org"_s, u"mailto:ada@example.org"_s},
        {u"javascript:alert(1)"_s, QString()},
        {u"file:///etc/passwd"_s, QString()},
    };
    for (const Case &c : cases) {
        const vavi::VaviItem item = vavi::VaviItem::make({.kind = VaviKind::link, .text = c.text});
        // With no browser name the button falls back to the title "Open in Browser".
        const QList<DetailButton> own = app::detailOwnActions(item, QString());
        ASSERT_EQ(own.size(), 1);
        EXPECT_EQ(own.first().entry.title, u"Open in Browser"_s);
        EXPECT_EQ(own.first().entry.url.toString(), c.opened) << c.text.toStdString();
    }
}

TEST(DetailActionVariantsTest, TheFirstVariantThatFitsElseTheLast)
{
    const QList<double> widths{400, 330, 300, 250, 200, 120};
    // A width equal to the room fits: 400 takes the first, 399 the second, and 260 passes over 300
    // to take 250 at index 3. Below the narrowest, 120, the last is still chosen.
    for (const auto &[room, chosen] : {std::pair{500.0, 0}, std::pair{400.0, 0}, std::pair{399.0, 1},
                                       std::pair{260.0, 3}, std::pair{119.0, 5}, std::pair{0.0, 5}})
        EXPECT_EQ(app::DetailLayout::firstFitting(widths, room), chosen) << room;
    // With no widths there is no last one to fall back on, so the result is -1 and must not be
    // used as an index.
    EXPECT_EQ(app::DetailLayout::firstFitting({}, 100), -1);
}

} // namespace
