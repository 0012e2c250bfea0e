#include "core/analysis/code/CodeDetector.h"

#include "tests/core/analysis/HostileTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::CodeDetector::lineScore;
using vavi::CodeDetector::looksLikeCode;

namespace {

QString repeatedLines(const QString &line, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines.join(u'\n');
}

TEST(CodeDetector, LineScores)
{
    struct Case {
        const char *name;
        QString line;
        qsizetype lineCount;
        int expected;
    };
    const Case cases[] = {
        {"a call", u"print(x)"_s, 1, 2},
        {"a call and a statement end", u"print(x);"_s, 1, 4},
        {"a dotted call with arguments", u"console.log(a, b)"_s, 1, 2},
        {"keyword and statement end", u"let x = 1;"_s, 1, 4},
        {"prose", u"Hello world"_s, 1, 0},
        {"keyword in capitals", u"SELECT * FROM t;"_s, 1, 4},
        {"keyword in small letters", u"select * from t;"_s, 1, 2},
        {"#include needs no space", u"#include<stdio.h>"_s, 1, 2},
        {"shebang", u"#!/bin/sh"_s, 1, 2},
        {"a brace alone", u"}"_s, 1, 2},
        {"a brace and semicolon", u"};"_s, 1, 2},
        {"an opening brace", u"if (a) {"_s, 1, 2},
        {"an arrow", u"x => x + 1"_s, 1, 1},
        {"all operators count once", u"a == b != c -> d => e"_s, 1, 1},
        {"a tag", u"<p>Hello</p>"_s, 1, 1},
        {"a closing tag", u"</div>"_s, 1, 1},
        {"a line comment", u"// note"_s, 1, 1},
        {"hash title alone", u"# Title"_s, 1, 0},
        {"hash comment among lines", u"# Title"_s, 2, 1},
        {"four spaces", u"    total += 1"_s, 1, 1},
        {"a tab", u"\ttotal += 1"_s, 1, 1},
        {"three spaces", u"   total += 1"_s, 1, 0},
        {"indented call", u"    run()"_s, 1, 3},
        {"a call needs a name", u"(x)"_s, 1, 0},
        {"a call must fill the line", u"print(x) now"_s, 1, 0},
        {"statement end, keyword, operator and indentation", u"    return f(a == b);"_s, 1, 6},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lineScore(c.line, c.lineCount), c.expected) << c.name;
}

TEST(CodeDetector, Texts)
{
    struct Case {
        const char *name;
        QString text;
        bool expected;
    };
    const QString prose = u"word "_s.repeated(1600);
    const QString code = repeatedLines(u"let x = 1;"_s, 10);
    const Case cases[] = {
        {"a call alone", u"print(x)"_s, false},
        {"a call with a semicolon", u"print(x);"_s, true},
        {"a statement", u"let x = 1;"_s, true},
        {"prose", u"Hello world"_s, false},
        {"SQL in capitals", u"SELECT * FROM t;"_s, true},
        {"SQL in small letters", u"select * from t;"_s, false},
        {"a Python function",
         u"def same(a, b):\n    if a == b:\n        return True\n    return False"_s, true},
        {"three lines of markup", u"<div>\n<p>Hello there</p>\n</div>"_s, false},
        {"five lines of markup", u"<div>\n<p>Hello there</p>\n<p>And again</p>\n<br>\n</div>"_s, true},
        {"a Markdown title", u"# Title"_s, false},
        {"a title and prose", u"# Title\nSome words about it"_s, false},
        {"a shopping list with blank lines",
         u"eggs\n\nmilk\n   \nbread\n\t\napples\n\nbutter\ncheese\n"_s, false},
        {"CR LF and paragraph separators", u"let a = 1;\r\nlet b = 2;\u2029let c = 3;"_s, true},
        {"code after the first 8000 characters", prose + u'\n' + code, false},
        {"code within the first 8000 characters", code + u'\n' + prose, true},
        // Every line scores 1: as many points as lines, until only 200 of them are scored.
        {"150 lines of comparisons", repeatedLines(u"a == b"_s, 150), true},
        {"300 lines of comparisons", repeatedLines(u"a == b"_s, 300), false},
        {"300 statements", repeatedLines(u"x;"_s, 300), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(looksLikeCode(c.text), c.expected) << c.name;
}

TEST(CodeDetector, HostileTextsAreNotCode)
{
    for (const auto &[name, text] : hostiletexts::texts())
        EXPECT_FALSE(looksLikeCode(text)) << name;
}

} // namespace
