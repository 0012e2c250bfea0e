/*
 * Checks the preview of a copied link, first as a plain object and then through its QML view in
 * light and dark. The object derives title, host, monogram and note from the item, counts tracking
 * parameters and, on strip, hands the shortened address to an edit callback. It does not store the
 * edit itself: the tests act as its owner and pass the changed item back through setItem, after
 * which the count and the view must follow. Counting and stripping are separate steps, so an
 * address can have a count and still offer no strip.
 */
#include "app/common/preview/kinds/PreviewLinkFacts.h"

#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/support/CaseName.h"

#include <QQuickTextDocument>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using app::PreviewLinkFacts;
using previewtest::item;
using vavi::VaviKind;

namespace {

// Title and app name are optional, so a test can tell a missing value from an empty one.
vavi::VaviItem link(const QString &text, std::optional<QString> title = std::nullopt,
                    std::optional<QString> appName = std::nullopt)
{
    vavi::VaviItem made = item(VaviKind::link, text);
    made.linkTitle = std::move(title);
    made.appName = std::move(appName);
    return made;
}

struct Edits {
    QList<std::pair<QUuid, QString>> made;
    PreviewLinkFacts::Edit edit()
    {
        // The callback holds a pointer to this struct, so the struct must stay in place for as
        // long as a strip can happen.
        return [this](const vavi::VaviItem &item, const QString &text) { made.append({item.id, text}); };
    }
};

TEST(PreviewLinkFacts, HeaderAndNote)
{
    const struct {
        vavi::VaviItem item;
        QString title, host, monogram, note;
    } cases[] = {
        {link(u"https://www.site.org/a"_s, u"A page"_s, u"Firefox"_s), u"A page"_s, u"site.org"_s, u"S"_s,
         u"Page title kept from Firefox. Nothing is fetched from the web."_s},
        {link(u"https://news.site.co.uk/"_s, u"News"_s), u"News"_s, u"news.site.co.uk"_s, u"C"_s,
         u"Page title kept from the browser. Nothing is fetched from the web."_s},
        {link(u"https://x.org/"_s, u""_s, u""_s), u"x.org"_s, u"x.org"_s, u"X"_s,
         u"No page title came with it. Nothing is fetched from the web."_s},
        {link(u"not an address"_s), u"not an address"_s, QString(), u"?"_s,
         u"No page title came with it. Nothing is fetched from the web."_s},
    };
    for (const auto &c : cases) {
        // An empty callback is enough here, since nothing is stripped.
        const PreviewLinkFacts preview(c.item, {});
        SCOPED_TRACE(c.item.plainText().toStdString());
        EXPECT_EQ(preview.title(), c.title);
        EXPECT_EQ(preview.host(), c.host);
        EXPECT_EQ(preview.monogram(), c.monogram);
        EXPECT_EQ(preview.note(), c.note);
    }
}

TEST(PreviewLinkFacts, TrackingCount)
{
    EXPECT_EQ(PreviewLinkFacts::trackingText(1), u"1 tracking parameter"_s);
    EXPECT_EQ(PreviewLinkFacts::trackingText(3), u"3 tracking parameters"_s);
    // The number is written without a thousands separator.
    EXPECT_EQ(PreviewLinkFacts::trackingText(1234), u"1234 tracking parameters"_s);
}

TEST(PreviewLinkFacts, StripHandsTheStrippedAddressToTheEdit)
{
    Edits edits;
    const vavi::VaviItem copy = link(u"https://x.org/a?utm_source=x&id=5"_s);
    PreviewLinkFacts preview(copy, edits.edit());
    EXPECT_EQ(preview.trackingCount(), 1);
    EXPECT_TRUE(preview.canStrip());
    preview.strip();
    ASSERT_EQ(edits.made.size(), 1);
    // The callback gets the item along with the text, so the owner can tell which copy to change.
    EXPECT_EQ(edits.made[0].first, copy.id);
    // utm_source goes and id=5 stays, with the question mark kept for what remains.
    EXPECT_EQ(edits.made[0].second, u"https://x.org/a?id=5"_s);

    // Given the edited copy, nothing is left to strip.
    preview.setItem(link(u"https://x.org/a?id=5"_s));
    EXPECT_EQ(preview.trackingCount(), 0);
    EXPECT_FALSE(preview.canStrip());
}

TEST(PreviewLinkFacts, NoStripWhenTheTransformWouldChangeNothing)
{
    // No scheme: the transform rejects the text. The encoded name is stripped but not counted;
    // the uncounted case never shows the row, so it offers nothing.
    for (const QString &text : {u"/a?utm_source=x"_s, u"https://x.org/a b?utm_source=x"_s, u"https://x.org/?%75tm_source=1"_s}) {
        // In the third text %75 is an encoded u, so the name decodes to utm_source.
        Edits edits;
        PreviewLinkFacts preview(link(text), edits.edit());
        EXPECT_FALSE(preview.canStrip()) << text.toStdString();
        // Called although canStrip is false: strip must hold to the same condition and not send an
        // edit.
        preview.strip();
        EXPECT_TRUE(edits.made.isEmpty());
    }
}

class PreviewLinkViewTest : public previewtest::ViewTest {
protected:
    QQuickItem *show(PreviewLinkFacts *preview)
    {
        return load(u"qrc:/Pellmar/Panel/PreviewLink.qml"_s, {{u"link"_s, QVariant::fromValue(preview)}});
    }

    // Gives null if the item or its document is missing, so callers can assert on it before
    // reading.
    static QTextDocument *address(QQuickItem *view)
    {
        QQuickItem *edit = child(view, u"address"_s);
        auto *quick = edit ? edit->property("textDocument").value<QQuickTextDocument *>() : nullptr;
        return quick ? quick->textDocument() : nullptr;
    }

    // The struck runs of the address, in order.
    static QStringList struck(QTextDocument *document)
    {
        QStringList runs;
        // Walks the blocks and the fragments in them. A fragment is a stretch of one format, so
        // two tracking parameters side by side come back as a single run.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().fontStrikeOut())
                    runs.append(it.fragment().text());
            }
        }
        return runs;
    }
};

TEST_P(PreviewLinkViewTest, StrikesTrackingAndStrips)
{
    Edits edits;
    // Parented to the fixture's owner, so the test does not delete it and the view can go on
    // reading it.
    auto *preview = new PreviewLinkFacts(link(u"https://x.org/a?id=5&utm_source=x&fbclid=y#top"_s, u"Title"_s), edits.edit(), &owner);
    QQuickItem *view = show(preview);
    ASSERT_TRUE(view);

    QTextDocument *document = address(view);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->toPlainText(), u"https://x.org/a?id=5&utm_source=x&fbclid=y#top"_s);
    // Both parameters are struck together with the ampersands before them, while id=5 and #top are
    // not.
    EXPECT_EQ(struck(document), (QStringList{u"&utm_source=x&fbclid=y"_s}));
    // Checks that colour and strike go together: struck text has the tertiary colour and the rest
    // the primary one. The address is a single block, so the first block covers it.
    for (auto it = document->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        EXPECT_EQ(format.foreground().color(), token(format.fontStrikeOut() ? u"tertiaryText" : u"primaryText"));
    }

    EXPECT_EQ(child(view, u"monogramLetter"_s)->property("text").toString(), u"X"_s);
    EXPECT_EQ(child(view, u"title"_s)->property("text").toString(), u"Title"_s);
    EXPECT_EQ(child(view, u"host"_s)->property("text").toString(), u"x.org"_s);
    EXPECT_TRUE(child(view, u"trackingRow"_s)->isVisible());
    EXPECT_EQ(child(view, u"trackingText"_s)->property("text").toString(), u"2 tracking parameters"_s);
    EXPECT_EQ(child(view, u"note"_s)->property("text").toString(),
              u"Page title kept from the browser. Nothing is fetched from the web."_s);

    QQuickItem *button = child(view, u"stripButton"_s);
    // Short-circuits on a missing button, and must hold before its centre is used for the click.
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    ASSERT_EQ(edits.made.size(), 1);
    // Removing both parameters keeps the #top part at the end.
    EXPECT_EQ(edits.made[0].second, u"https://x.org/a?id=5#top"_s);

    // The edited copy arrives: the address is rebuilt and the row goes.
    preview->setItem(link(edits.made[0].second, u"Title"_s));
    // Lets the view take up the new item before it is read. The document is then fetched again
    // instead of reusing the earlier pointer.
    settle();
    EXPECT_EQ(address(view)->toPlainText(), u"https://x.org/a?id=5#top"_s);
    EXPECT_TRUE(struck(address(view)).isEmpty());
    EXPECT_FALSE(child(view, u"trackingRow"_s)->isVisible());
}

// The count finds utm_source even without a scheme, but the transform rejects such a text. The row
// is therefore shown with its count and without the button.
TEST_P(PreviewLinkViewTest, RowWithoutButtonWhenTheStripFails)
{
    auto *preview = new PreviewLinkFacts(link(u"/a?id=5&utm_source=x"_s), {}, &owner);
    QQuickItem *view = show(preview);
    ASSERT_TRUE(view);
    EXPECT_TRUE(child(view, u"trackingRow"_s)->isVisible());
    EXPECT_EQ(child(view, u"trackingText"_s)->property("text").toString(), u"1 tracking parameter"_s);
    EXPECT_FALSE(child(view, u"stripButton"_s)->isVisible());
    EXPECT_EQ(child(view, u"monogramLetter"_s)->property("text").toString(), u"?"_s);
    EXPECT_EQ(child(view, u"host"_s)->property("text").toString(), QString());
}

TEST_P(PreviewLinkViewTest, AddressShowsAtMostFiveLines)
{
    // A 64 KB address with a tracking piece far past what is shown.
    const QString text = u"https://x.org/?q="_s + QString(64 * 1024, u'a') + u"&si=1"_s;
    auto *preview = new PreviewLinkFacts(link(text), {}, &owner);
    QQuickItem *view = show(preview);
    ASSERT_TRUE(view);
    QQuickItem *edit = child(view, u"address"_s);
    QQuickItem *box = child(view, u"addressBox"_s);
    const int lines = edit->property("lineCount").toInt();
    // Makes sure that the text really overflows; with five lines or fewer the height check would
    // prove nothing.
    ASSERT_GT(lines, 5);
    // The average over the laid-out lines, so the check does not depend on the font.
    const double lineHeight = edit->property("contentHeight").toDouble() / lines;
    EXPECT_NEAR(box->height(), 5 * lineHeight + 20, 1);
    const QString shown = address(view)->toPlainText();
    // The view gets just the first shownUnits of the address, which keeps the layout small for a
    // huge link.
    EXPECT_EQ(shown.size(), PreviewLinkFacts::shownUnits);
    EXPECT_TRUE(text.startsWith(shown));
    // The tracking piece sits after 64 KB of text, beyond the cut, so nothing is struck. The count
    // below still finds it because it is taken from the whole address.
    EXPECT_TRUE(struck(address(view)).isEmpty());
    EXPECT_EQ(child(view, u"trackingText"_s)->property("text").toString(), u"1 tracking parameter"_s);
    EXPECT_TRUE(child(view, u"note"_s)->isVisible());
}

// Runs the view tests once per appearance, so the colour checks cover both light and dark.
INSTANTIATE_TEST_SUITE_P(Appearances, PreviewLinkViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
