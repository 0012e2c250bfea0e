/*
 * Hands a view a text document at once and swaps in a better one later: a rich copy with RTF
 * starts with its plain text while a worker builds the rich version, then replaced() fires and
 * document() returns the new text. Views asking for the same copy share one pending build, and a
 * finished build is reused. The request is tied to the view object, so destroying it withdraws the
 * request. Tests read the first state before the event loop runs and then wait for the signal.
 */
#include "app/common/preview/text/PreviewTextSource.h"

#include "app/common/preview/text/PreviewTextDocument.h"
#include "tests/app/panel/PreviewTextTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using app::Appearance;
using app::PreviewTextDocument;
using app::PreviewTextSource;
using previewtest::formatAt;

namespace {

// A rich copy whose plain text and RTF differ, so the text shown tells which was built.
vavi::VaviItem boldCopy(const QString &word)
{
    return previewtest::textItem(vavi::VaviKind::richText, u"plain "_s + word,
                                 "{\\rtf1 rich {\\b " + word.toUtf8() + "}}");
}

bool isBold(const PreviewTextDocument &document, const QString &word)
{
    // False also when the word is absent, so callers check the text itself too.
    const auto format = formatAt(*document.document(), word);
    return format && format->font().bold();
}

// Waits for the worker's text to reach the document; the wait only bounds a hang.
bool replaced(PreviewTextDocument &document)
{
    // Made after document() returned, which catches the swap as long as this thread's event loop
    // delivers it, since that loop first runs inside wait().
    QSignalSpy spy(&document, &PreviewTextDocument::replaced);
    return spy.wait(10'000);
}

TEST(PreviewTextSource, ARichCopyShowsItsPlainTextUntilItsRichTextIsBuilt)
{
    PreviewTextSource source;
    QObject view;
    const vavi::VaviItem copy = boldCopy(u"word"_s);
    auto *document = source.document(copy, std::nullopt, Appearance::light, &view);
    EXPECT_EQ(document->document()->toPlainText(), u"plain word"_s);
    EXPECT_FALSE(isBold(*document, u"word"_s));

    ASSERT_TRUE(replaced(*document));
    EXPECT_EQ(document->document()->toPlainText(), u"rich word"_s);
    EXPECT_TRUE(isBold(*document, u"word"_s));
    EXPECT_EQ(source.pending(), 0);

    // Built once: the next view of the copy has its rich text at once.
    auto *again = source.document(copy, std::nullopt, Appearance::light, &view);
    EXPECT_EQ(again->document()->toPlainText(), u"rich word"_s);
    EXPECT_EQ(source.pending(), 0);
}

TEST(PreviewTextSource, TwoViewsOfOneCopyWaitForOneBuild)
{
    PreviewTextSource source;
    QObject views;
    const vavi::VaviItem copy = boldCopy(u"shared"_s);
    auto *first = source.document(copy, std::nullopt, Appearance::dark, &views);
    auto *second = source.document(copy, std::nullopt, Appearance::dark, &views);
    EXPECT_EQ(source.pending(), 1);
    // Must exist before the wait on the first document, since that wait may deliver the swap to
    // both.
    QSignalSpy secondReplaced(second, &PreviewTextDocument::replaced);
    ASSERT_TRUE(replaced(*first));
    EXPECT_EQ(secondReplaced.count(), 1);
    // Both views point at one shared text document, not at equal copies.
    EXPECT_EQ(second->document(), first->document());
}

TEST(PreviewTextSource, ATextWhoseViewWentIsDroppedAndTheNextCopyGetsItsOwn)
{
    PreviewTextSource source;
    auto moved = std::make_unique<QObject>();
    const vavi::VaviItem left = boldCopy(u"left"_s);
    QSignalSpy leftReplaced(source.document(left, std::nullopt, Appearance::light, moved.get()),
                            &PreviewTextDocument::replaced);
    // The selection moves on before the first copy's text is built: its view goes.
    moved.reset();
    // Checked before any event loop runs: destroying the view withdraws the request immediately.
    EXPECT_EQ(source.pending(), 0);

    QObject view;
    auto *shown = source.document(boldCopy(u"right"_s), std::nullopt, Appearance::light, &view);
    // This wait runs the loop that would also deliver a late result for the left copy.
    ASSERT_TRUE(replaced(*shown));
    EXPECT_EQ(shown->document()->toPlainText(), u"rich right"_s);
    EXPECT_TRUE(isBold(*shown, u"right"_s));
    EXPECT_EQ(leftReplaced.count(), 0);
    EXPECT_EQ(source.pending(), 0);
}

TEST(PreviewTextSource, OtherKindsAndRichTextWithoutRtfAreBuiltAtOnce)
{
    PreviewTextSource source;
    QObject view;
    vavi::VaviItem code = previewtest::textItem(vavi::VaviKind::code, u"let x = 1"_s);
    vavi::VaviItem richWithoutRtf = previewtest::textItem(vavi::VaviKind::richText, u"only text"_s);
    EXPECT_EQ(source.document(code, vavi::VaviCodeLanguage::swift, Appearance::light, &view)->document()->toPlainText(),
              u"let x = 1"_s);
    EXPECT_EQ(source.document(richWithoutRtf, std::nullopt, Appearance::light, &view)->document()->toPlainText(),
              u"only text"_s);
    EXPECT_EQ(source.pending(), 0);
}

} // namespace
