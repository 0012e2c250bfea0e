#include "core/models/PasteStack.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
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
                    JoinCase{"EmptyStack", {}, S::newLine, u""_s}), testenv::caseName);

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


// The list operations, each from a stack of ids 1, 2, 3 unless the case says otherwise.
struct OperationCase {
    const char *name;
    std::vector<int> start;
    std::function<void(PasteStack &)> operation;
    std::vector<int> expected;
};

class PasteStackOperationTest : public testing::TestWithParam<OperationCase> {};

TEST_P(PasteStackOperationTest, ChangesTheIdsInPlace)
{
    const OperationCase &c = GetParam();
    PasteStack stack = stackOf(c.start);
    c.operation(stack);
    EXPECT_EQ(stack, stackOf(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteStackOperationTest,
    testing::Values(
        OperationCase{"AddAppends", {1, 2}, [](PasteStack &s) { s.add(id(3)); }, {1, 2, 3}},
        OperationCase{"AddOfAStackedIdChangesNothing", {1, 2, 3}, [](PasteStack &s) { s.add(id(1)); }, {1, 2, 3}},
        OperationCase{"AddToAnEmptyStack", {}, [](PasteStack &s) { s.add(id(4)); }, {4}},
        OperationCase{"RemoveTakesEveryOccurrence", {1, 2, 1, 3}, [](PasteStack &s) { s.remove(id(1)); }, {2, 3}},
        OperationCase{"RemoveOfAnAbsentIdChangesNothing", {1, 2, 3}, [](PasteStack &s) { s.remove(id(9)); },
                      {1, 2, 3}},
        OperationCase{"MovePastTheEndPutsLast", {1, 2, 3}, [](PasteStack &s) { s.move(id(1), 5); }, {2, 3, 1}},
        OperationCase{"MoveToTheRemainingCountPutsLast", {1, 2, 3}, [](PasteStack &s) { s.move(id(1), 2); },
                      {2, 3, 1}},
        OperationCase{"MoveToANegativeIndexPutsFirst", {1, 2, 3}, [](PasteStack &s) { s.move(id(3), -1); },
                      {3, 1, 2}},
        OperationCase{"MoveOfTheFirstToMinusOneKeepsItFirst", {1, 2, 3}, [](PasteStack &s) { s.move(id(1), -1); },
                      {1, 2, 3}},
        OperationCase{"MoveIntoTheMiddle", {1, 2, 3}, [](PasteStack &s) { s.move(id(3), 1); }, {1, 3, 2}},
        OperationCase{"MoveOfAnAbsentIdChangesNothing", {1, 2, 3}, [](PasteStack &s) { s.move(id(9), 0); },
                      {1, 2, 3}},
        OperationCase{"MoveTakesTheFirstOccurrence", {1, 2, 1}, [](PasteStack &s) { s.move(id(1), 9); },
                      {2, 1, 1}}), testenv::caseName);

TEST(PasteStack, ItemsAndNumbersFollowTheStackOrder)
{
    // 2 was forgotten; 3 is listed twice and its first copy counts.
    const QList<VaviItem> items{textItem(1, u"one"_s), textItem(3, u"three"_s), textItem(3, u"again"_s),
                                textItem(4, u"four"_s)};
    const PasteStack stack = stackOf({3, 2, 1});
    const QList<VaviItem> found = stack.items(items);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].text, u"three"_s);
    EXPECT_EQ(found[1].text, u"one"_s);
    EXPECT_TRUE(PasteStack{}.items(items).isEmpty());

    EXPECT_EQ(stack.number(id(3)), 1);
    EXPECT_EQ(stack.number(id(2)), 2);
    EXPECT_EQ(stack.number(id(1)), 3);
    EXPECT_EQ(stack.number(id(4)), std::nullopt);
}

} // namespace
