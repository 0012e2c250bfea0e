#include "core/analysis/PasteStack.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

QUuid id(int n)
{
    return QUuid(static_cast<uint>(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

VaviItem textItem(int n, std::optional<QString> text, VaviKind kind = VaviKind::text)
{
    VaviItem item;
    item.id = id(n);
    item.kind = kind;
    item.text = std::move(text);
    return item;
}

PasteStack stackOf(const std::vector<int> &numbers)
{
    PasteStack stack;
    for (const int n : numbers)
        stack.ids.append(id(n));
    return stack;
}

struct JoinCase {
    const char *name;
    std::vector<int> stacked;
    PasteStack::Separator separator;
    QString expected;
};

class PasteStackJoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(PasteStackJoinTest, JoinsTheTextsOfTheStackedCopies)
{
    // 1-3: plain texts; 4: an image without text; 5: an empty text; 6, 7: texts ending in a
    // line feed; 8: a duplicate id whose first copy must win; 9: never in the history.
    const QList<VaviItem> items{textItem(1, u"A"_s),          textItem(2, u"B"_s),
                                textItem(3, u"C"_s),          textItem(4, std::nullopt, VaviKind::image),
                                textItem(5, u""_s),           textItem(6, u" x\n"_s),
                                textItem(7, u"y\n"_s),        textItem(8, u"first"_s),
                                textItem(8, u"second"_s)};
    const JoinCase &c = GetParam();
    EXPECT_EQ(stackOf(c.stacked).text(items, c.separator).toStdString(), c.expected.toStdString());
}

using S = PasteStack::Separator;

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteStackJoinTest,
    testing::Values(JoinCase{"Commas", {1, 2, 3}, S::comma, u"A, B, C"_s},
                    JoinCase{"NewLines", {1, 2, 3}, S::newLine, u"A\nB\nC"_s},
                    JoinCase{"Spaces", {3, 1}, S::space, u"C A"_s},
                    JoinCase{"ImageAndForgottenSkipped", {1, 4, 9, 2}, S::comma, u"A, B"_s},
                    JoinCase{"EmptyTextKept", {1, 5, 2}, S::comma, u"A, , B"_s},
                    JoinCase{"OwnLineBreaksKept", {6, 7}, S::newLine, u" x\n\ny\n"_s},
                    JoinCase{"FirstOfSameIdWins", {8}, S::space, u"first"_s},
                    JoinCase{"NothingWithText", {4, 9}, S::newLine, u""_s},
                    JoinCase{"EmptyStack", {}, S::newLine, u""_s}),
    [](const testing::TestParamInfo<JoinCase> &row) { return std::string(row.param.name); });

TEST(PasteStackTest, ToggleAppendsRemovesAndKeepsOrder)
{
    PasteStack stack = stackOf({1, 2, 3});
    stack.toggle(id(4));
    stack.toggle(id(4));
    EXPECT_EQ(stack, stackOf({1, 2, 3}));

    stack.toggle(id(2));
    EXPECT_EQ(stack, stackOf({1, 3}));
    stack.toggle(id(2));
    EXPECT_EQ(stack, stackOf({1, 3, 2}));

    stack.clear();
    EXPECT_EQ(stack, PasteStack{});
    EXPECT_NE(stackOf({1, 2}), stackOf({2, 1}));
}

TEST(PasteStackTest, SeparatorNamesAndTexts)
{
    EXPECT_EQ(kit::enumFromName<S>(u"comma"), S::comma);
    EXPECT_EQ(kit::enumFromName<S>(u"newLines"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<S>(u"Space"), std::nullopt);
    QStringList texts;
    for (const S separator : kit::allCases<S>())
        texts.append(PasteStack::string(separator));
    EXPECT_EQ(texts, (QStringList{u"\n"_s, u", "_s, u" "_s}));
}

} // namespace
