/*
 * Checks how editing the text of a stored copy and undoing that edit change the copy. The tests
 * take a captured copy, run applyEdit or restoreOriginal on a second one and compare the two as
 * whole values. The first real edit stores the captured content in original, later edits leave
 * that alone, and a return to the captured text clears it.
 */
#include "core/records/VaviItem.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

VaviItem richCopy()
{
    return VaviItem::make({.id = QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                           .kind = VaviKind::richText,
                           .text = u"Bold words"_s,
                           .rtf = QByteArray("{\\rtf1 \\b Bold\\b0  words}"),
                           .html = QByteArray("<b>Bold</b> words"),
                           .date = kit::Date{700000000}});
}

VaviItem copyOf(VaviKind kind, const QString &text)
{
    VaviItem item = VaviItem::make(
        {.id = QUuid(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), .kind = kind, .text = text, .date = kit::Date{700000000}});
    // The hex is no input to makeFingerprint, so setting it after make leaves the fingerprint
    // valid.
    if (kind == VaviKind::color)
        item.colorHex = u"#FF0000"_s;
    return item;
}

TEST(VaviItemEditTest, AnEditKeepsTheCapturedContentAndARevertBringsItBack)
{
    const VaviItem captured = richCopy();
    VaviItem item = captured;
    item.applyEdit(u"Plain words"_s);
    EXPECT_EQ(item.kind, VaviKind::text);
    EXPECT_EQ(item.text, u"Plain words"_s);
    EXPECT_EQ(item.rtf, std::nullopt);
    EXPECT_EQ(item.html, std::nullopt);
    EXPECT_EQ(item.original,
              (VaviOriginal{.kind = VaviKind::richText, .text = captured.text, .rtf = captured.rtf, .html = captured.html}));
    // The new text alone causes this, as text and richText give equal fingerprints for equal text.
    EXPECT_NE(item.fingerprint, captured.fingerprint);
    EXPECT_EQ(item.fingerprint, item.contentFingerprint());

    item.restoreOriginal();
    // Whole-value equality also demands that original is empty again and the old fingerprint is
    // back.
    EXPECT_EQ(item, captured);
}

TEST(VaviItemEditTest, LaterEditsKeepTheFirstContentAndEditingBackReverts)
{
    const VaviItem captured = richCopy();
    VaviItem item = captured;
    item.applyEdit(u"second"_s);
    item.applyEdit(u"third"_s);
    ASSERT_TRUE(item.original);
    EXPECT_EQ(item.original->text, captured.text);
    EXPECT_EQ(item.text, u"third"_s);
    // Typing the first text again must bring back the rich kind, rtf and html, not leave a plain
    // copy with the same words.
    item.applyEdit(u"Bold words"_s);
    EXPECT_EQ(item, captured);
}

TEST(VaviItemEditTest, EditingToTheSameTextOrRestoringANeverEditedCopyChangesNothing)
{
    const VaviItem captured = richCopy();
    VaviItem item = captured;
    // An edit without a change must not strip the formatting or fill original.
    item.applyEdit(u"Bold words"_s);
    EXPECT_EQ(item, captured);
    item.restoreOriginal();
    EXPECT_EQ(item, captured);
}

struct KindCase {
    VaviKind kind;
    QString text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase.
void PrintTo(const KindCase &row, std::ostream *out)
{
    *out << kit::enumName(row.kind).toStdString();
}

class VaviItemEditKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(VaviItemEditKindTest, EveryKindButRichTextKeepsItsKindAndItsOtherFields)
{
    const VaviItem captured = copyOf(GetParam().kind, GetParam().text);
    VaviItem item = captured;
    item.customTitle = u"Mine"_s;
    // Neither a link nor a colour, so an edit that worked out the kind anew from the text would
    // fail here.
    item.applyEdit(u"no address, no colour"_s);
    EXPECT_EQ(item.kind, captured.kind);
    EXPECT_EQ(item.colorHex, captured.colorHex);
    EXPECT_EQ(item.customTitle, u"Mine"_s);
    EXPECT_EQ(item.date, captured.date);
    EXPECT_EQ(item.fingerprint, VaviItem::makeFingerprint(captured.kind, kit::textOf(item.text), std::nullopt, std::nullopt));
}

// Rich text is left out because an edit turns it into plain text.
INSTANTIATE_TEST_SUITE_P(Kinds, VaviItemEditKindTest,
                         ::testing::Values(KindCase{VaviKind::text, u"plain"_s},
                                           KindCase{VaviKind::link, u"https://example.com"_s},
                                           KindCase{VaviKind::color, u"#ff0000"_s},
                                           KindCase{VaviKind::code, u"int main() {}"_s}), testenv::caseName);

} // namespace
