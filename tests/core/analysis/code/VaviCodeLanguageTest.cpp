/*
 * Checks how a language is guessed from a piece of text, and the names and titles of the
 * languages. Most tests pass small tables to expectGuesses, which runs guessCodeLanguage on each
 * text and compares the answer by name. The cases trace the order of decisions: a text that parses
 * as a JSON object or array is JSON, otherwise cues found in a sample are scored, and a YAML line
 * count can decide when no language scores strongly. The numbers in the case names are the scores
 * behind each expected answer.
 */
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/analysis/transforms/JsonTransforms.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::VaviCodeLanguage;

namespace {

// Both sides of a comparison become text, so a failure prints something like python against none
// instead of raw enum values. No language has its own word here, because nullopt is an expected
// answer in many cases.
std::string describe(std::optional<VaviCodeLanguage> language)
{
    return language ? kit::enumName(*language).toStdString() : std::string("none");
}

// One row of a guess table. An expected nullopt means that the text must stay without a language,
// which is a result to check and not a gap in the table.
struct GuessCase {
    const char *name;
    QString text;
    std::optional<VaviCodeLanguage> expected;
};

void expectGuesses(std::initializer_list<GuessCase> cases)
{
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name
    // says which one failed.
    for (const GuessCase &c : cases)
        EXPECT_EQ(describe(vavi::guessCodeLanguage(c.text)), describe(c.expected)) << c.name;
}

} // namespace

TEST(VaviCodeLanguage, RawValuesAndTitlesFollowDeclarationOrder)
{
    // The order of this list is part of the test: titles[i] is compared with the i-th enum case,
    // so a new language must be added at the same position in both.
    const char16_t *const titles[] = {u"Swift", u"Python", u"JavaScript", u"TypeScript", u"JSON",
                                      u"HTML",  u"CSS",    u"Shell",      u"SQL",        u"Go",
                                      u"Rust",  u"Java",   u"Kotlin",     u"C",          u"C++",
                                      u"C#",    u"Ruby",   u"PHP",        u"YAML"};
    const auto all = kit::allCases<VaviCodeLanguage>();
    // The sizes must agree before the loop, which indexes titles by the position in all. ASSERT
    // stops here, since a longer enum would read past the end of the array.
    ASSERT_EQ(all.size(), std::size(titles));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(vavi::title(all[i]), QString::fromUtf16(titles[i])) << i;
        // Going from case to name and back must give the same case, which also shows that no two
        // languages share a name.
        EXPECT_EQ(kit::enumFromName<VaviCodeLanguage>(kit::enumName(all[i])), all[i]) << i;
    }
    // Names differ from titles where the title holds signs: C++ is named cpp and C# is named
    // csharp.
    EXPECT_EQ(kit::enumName(VaviCodeLanguage::cpp), u"cpp"_s);
    EXPECT_EQ(kit::enumName(VaviCodeLanguage::csharp), u"csharp"_s);
    // Lookup by name takes the exact name only: a title, an empty text or a trailing space finds
    // nothing.
    for (const QString &other : {u"Swift"_s, u"c++"_s, u""_s, u"swift "_s})
        EXPECT_EQ(kit::enumFromName<VaviCodeLanguage>(other), std::nullopt) << other.toStdString();
}

TEST(VaviCodeLanguage, ScoresThresholdsAndTieBreaks)
{
    // A best score of 1 is too weak and gives no language, while 2 is enough: "let " yields none,
    // but "const name" yields JavaScript. On equal scores the earlier enum case wins, so "void ",
    // worth 2 for both Java and C, becomes Java. Four times "let " still scores 1, because repeats
    // of a cue add nothing.
    expectGuesses({
        {"empty", u""_s, std::nullopt},
        {"white space only", u" \n\t\u00A0\u2028 "_s, std::nullopt},
        {"python 6 beats ruby 2", u"def f(x):\n    return x"_s, VaviCodeLanguage::python},
        {"typescript 5+1+1 beats javascript 2", u"const name: string"_s, VaviCodeLanguage::typescript},
        {"javascript alone is weak but kept", u"const name"_s, VaviCodeLanguage::javascript},
        {"java and c tie at 2, java is earlier", u"void "_s, VaviCodeLanguage::java},
        {"swift and javascript tie at 1: too weak", u"let "_s, std::nullopt},
        {"php opening tag later scores 10", u"x = 1 <?php"_s, VaviCodeLanguage::php},
        {"a cue counts once however often", u"let let let let "_s, std::nullopt},
        {"cues are case-sensitive", u"Select x"_s, std::nullopt},
        {"lower-case cue of the same word", u"select "_s, VaviCodeLanguage::sql},
        {"cues are not bound to words", u"xfun y"_s, VaviCodeLanguage::kotlin},
    });
}

TEST(VaviCodeLanguage, JsonMustParseAsObjectOrArray)
{
    // An opening bracket or brace alone does not make a text JSON. When the parse fails the text
    // falls back to scoring, so "{} void " ends as Java through its "void " cue.
    expectGuesses({
        {"object", uR"({"name": "pellmar", "tags": [1, 2, 3]})"_s, VaviCodeLanguage::json},
        {"array after white space", u" \n\t [1, 2, {\"a\": null}]"_s, VaviCodeLanguage::json},
        {"broken array is scored", u"[x for x in items if x is not None"_s, VaviCodeLanguage::python},
        {"trailing garbage is no json", u"{} void "_s, VaviCodeLanguage::java},
        {"php tag after trimming", u"\n  <?php\n$x = 1;"_s, VaviCodeLanguage::php},
    });
}

// A text is labelled JSON exactly when "Format JSON" takes it.
TEST(VaviCodeLanguage, JsonIsWhatFormatJsonTakes)
{
    // 600 nested arrays are well-formed JSON, but deeper than the formatter accepts.
    const QString deep = u"["_s.repeated(600) + u"]"_s.repeated(600);
    for (const QString &text : {uR"({"a": [1, 2]})"_s, u"[1e400]"_s, deep, u"{\"a\": 1,}"_s, u"[18446744073709551615]"_s}) {
        // The formatter's own answer is the expected value, so the two functions must agree on
        // each text, whether it is accepted or refused.
        const bool formatted = vavi::jsonFormatted(text).has_value();
        EXPECT_EQ(vavi::guessCodeLanguage(text) == VaviCodeLanguage::json, formatted) << text.left(40).toStdString();
    }
    // Agreement alone would also hold if both functions accepted these two texts, so their refusal
    // is pinned separately. 1e400 is beyond the range of a double.
    EXPECT_NE(vavi::guessCodeLanguage(deep), VaviCodeLanguage::json);
    EXPECT_NE(vavi::guessCodeLanguage(u"[1e400]"_s), VaviCodeLanguage::json);
}

TEST(VaviCodeLanguage, JsonSizeLimitCountsUtf8BytesOfTheWholeText)
{
    // Padded to an exact size in UTF-8: ASCII, two-byte and four-byte characters.
    const auto padded = [](qsizetype bytes, const QString &unit, qsizetype unitBytes) -> QString {
        // The four bytes taken off are the two brackets and two quotes. For 200000 bytes and a
        // two-byte unit this gives 199996 / 2 = 99998 repeats. The division must leave no
        // remainder, or the text comes out shorter than asked.
        const qsizetype count = (bytes - 4) / unitBytes;
        return u"[\""_s + unit.repeated(count) + u"\"]"_s;
    };
    // The three units separate bytes from other ways of counting. At the limit the text of
    // two-byte letters has only 100002 UTF-16 units, so a limit measured by QString size would let
    // the longer text through as well.
    for (const auto &[unit, unitBytes] : {std::pair{u"a"_s, 1}, {u"é"_s, 2}, {u"😀"_s, 4}}) {
        const QString atLimit = padded(200000, unit, unitBytes);
        ASSERT_EQ(atLimit.toUtf8().size(), 200000);
        EXPECT_EQ(vavi::guessCodeLanguage(atLimit), VaviCodeLanguage::json) << unit.toStdString();
        // Adding unitBytes adds exactly one more unit, the smallest step past the limit. The text
        // then goes to scoring, where one repeated character matches no cue.
        const QString over = padded(200000 + unitBytes, unit, unitBytes);
        ASSERT_GT(over.toUtf8().size(), 200000);
        EXPECT_EQ(vavi::guessCodeLanguage(over), std::nullopt) << unit.toStdString();
    }
    // Over the limit a JSON text is scored like any other text.
    const QString bigArray = u"[\"const value\", "_s + u"1, "_s.repeated(100000) + u"1]"_s;
    // The array is valid JSON of 300018 bytes, so only its size keeps it from being JSON. The
    // "const " inside its first string then counts as a JavaScript cue.
    EXPECT_EQ(vavi::guessCodeLanguage(bigArray), VaviCodeLanguage::javascript);
}

TEST(VaviCodeLanguage, YamlTestCountsKeyAndListLines)
{
    // At least two non-blank lines are needed, and about four in five must be keys or list items:
    // three of four (75%) fails, four of five (80%) passes. A semicolon or brace rules YAML out.
    // CR LF is a single character here and does not split lines, so three such lines count as one
    // and fall below the minimum.
    expectGuesses({
        {"key, section, two items", u"name: app\nitems:\n  - one\n  - two"_s, VaviCodeLanguage::yaml},
        {"same with a semicolon", u"name: app;\nitems:\n  - one\n  - two"_s, std::nullopt},
        {"same with a brace", u"name: {app}\nitems:\n  - one\n  - two"_s, std::nullopt},
        {"one line", u"key: value"_s, std::nullopt},
        {"blank lines are not counted", u"\n\n   \nkey: value\n \t \n"_s, std::nullopt},
        {"three of four", u"a: 1\nb: 2\nc: 3\nplain"_s, std::nullopt},
        {"four of five", u"a: 1\nb: 2\nc: 3\nd: 4\nplain"_s, VaviCodeLanguage::yaml},
        {"colon ending is tested before trimming", u"a:\nb: 1"_s, VaviCodeLanguage::yaml},
        {"colon before trailing space is not an ending", u"a: 1\nb:  \nplain"_s, std::nullopt},
        {"list item needs its space", u"-one\n-two"_s, std::nullopt},
        {"CR LF lines are one line", u"a: 1\r\nb: 2\r\nc: 3\r\n"_s, std::nullopt},
        {"a weak language does not stop it", u"val x: 1\nval y: 2"_s, VaviCodeLanguage::yaml},
        {"a strong language wins", u"fun a: b\nfun c: d"_s, VaviCodeLanguage::kotlin},
    });
}

TEST(VaviCodeLanguage, SampleIsTheFirst8000Characters)
{
    // A cue ending in a line feed counts only when that line feed lies inside the sample.
    expectGuesses({
        {"shell cue at the end", u"x"_s.repeated(7997) + u"fi\n"_s, VaviCodeLanguage::shell},
        {"line feed past the sample", u"x"_s.repeated(7998) + u"fi\n"_s, std::nullopt},
        {"no line feed", u"if x\nfi"_s, std::nullopt},
        // Characters are grapheme clusters: an accented letter of two units is one.
        {"clusters, not units", u"e\u0301"_s.repeated(7997) + u"fi\n"_s, VaviCodeLanguage::shell},
        {"cluster past the sample", u"e\u0301"_s.repeated(7998) + u"fi\n"_s, std::nullopt},
        {"CR LF is one character", u"\r\n"_s.repeated(7997) + u"fi\n"_s, VaviCodeLanguage::shell},
    });
}

TEST(VaviCodeLanguage, SnippetsOfEveryLanguage)
{
    // Whole snippets carry cues of several languages at once, so these rows check the balance
    // between the scores. The TypeScript text also contains "const ", and the PHP tag must
    // outweigh the HTML around it. A change to one cue can move a row of another language.
    expectGuesses({
        {"swift",
         u"import SwiftUI\n\nstruct ContentView: View {\n    @State private var count = 0\n"
         u"    var body: some View {\n        Text(\"\\(count)\")\n    }\n}\n"_s,
         VaviCodeLanguage::swift},
        {"python",
         u"def greet(name):\n    if name is None:\n        return 'nobody'\n    return f'hello {name}'\n"_s,
         VaviCodeLanguage::python},
        {"javascript",
         u"const button = document.querySelector('#go');\nbutton.addEventListener('click', () => {\n"
         u"  console.log('clicked');\n});\n"_s,
         VaviCodeLanguage::javascript},
        {"typescript",
         u"interface User {\n  name: string;\n  age: number;\n}\n"
         u"export const greet = (user: User): string => `hi ${user.name}`;\n"_s,
         VaviCodeLanguage::typescript},
        {"json", u"[\n  {\"id\": 1, \"ok\": true},\n  {\"id\": 2, \"ok\": false}\n]\n"_s, VaviCodeLanguage::json},
        {"html",
         u"<!DOCTYPE html>\n<html>\n<body>\n<div class=\"box\"><p>Hello</p></div>\n</body>\n</html>\n"_s,
         VaviCodeLanguage::html},
        {"css", u".card {\n  display: flex;\n  padding: 8px;\n  border-radius: 4px;\n  color: #fff;\n}\n"_s,
         VaviCodeLanguage::css},
        {"shell", u"#!/bin/bash\nset -e\nif [ -d build ]; then\n  rm -rf build\nfi\nmkdir build && cd build\n"_s,
         VaviCodeLanguage::shell},
        {"sql", u"SELECT id, name FROM users WHERE age > 30 ORDER BY name;"_s, VaviCodeLanguage::sql},
        {"go", u"package main\n\nimport \"fmt\"\n\nfunc main() {\n\tmsg := \"hi\"\n\tfmt.Println(msg)\n}\n"_s,
         VaviCodeLanguage::go},
        {"rust",
         u"use std::collections::HashMap;\n\nfn main() {\n    let mut map = HashMap::new();\n"
         u"    map.insert(1, 2);\n    println!(\"{:?}\", map);\n}\n"_s,
         VaviCodeLanguage::rust},
        {"java",
         u"public class Main {\n    public static void main(String[] args) {\n"
         u"        System.out.println(\"hi\");\n    }\n}\n"_s,
         VaviCodeLanguage::java},
        {"kotlin",
         u"data class User(val name: String)\n\nfun main() {\n    val user = User(\"Ann\")\n"
         u"    println(user.name)\n}\n"_s,
         VaviCodeLanguage::kotlin},
        {"c", u"#include <stdio.h>\n\nint main(void) {\n    printf(\"hi\\n\");\n    return 0;\n}\n"_s,
         VaviCodeLanguage::c},
        {"cpp", u"#include <iostream>\n\nint main() {\n    std::cout << \"hi\" << std::endl;\n}\n"_s,
         VaviCodeLanguage::cpp},
        {"csharp",
         u"using System;\n\nnamespace Demo {\n    class Program {\n        static void Main() {\n"
         u"            Console.WriteLine(\"hi\");\n        }\n    }\n}\n"_s,
         VaviCodeLanguage::csharp},
        {"ruby", u"class Greeter\n  attr_accessor :name\n  def greet\n    puts \"hi #{name}\"\n  end\nend\n"_s,
         VaviCodeLanguage::ruby},
        {"php", u"<?php\necho 'hi';\n"_s, VaviCodeLanguage::php},
        {"php inside html", u"<html><?php echo $this->title; ?></html>"_s, VaviCodeLanguage::php},
        {"yaml",
         u"name: build\non:\n  push:\n    branches:\n      - main\njobs:\n  test:\n"
         u"    runs-on: ubuntu-latest\n"_s,
         VaviCodeLanguage::yaml},
    });
}

TEST(VaviCodeLanguage, BadInputGivesAnAnswerWithoutHarm)
{
    // Lone surrogates are counted and read as replacement characters; a megabyte of text is
    // scored by its sample only.
    const QString loneHigh = u"const x = \""_s + QChar(0xD800) + u"\";"_s;
    // The scoring path must cope with half a surrogate pair inside its sample and still find the
    // cue before it.
    EXPECT_EQ(vavi::guessCodeLanguage(loneHigh), VaviCodeLanguage::javascript);
    const QString loneLow = u"{\"a\": \""_s + QChar(0xDC00) + u"\"}"_s;
    // The JSON path needs the replacement as well, since a lone surrogate has no valid UTF-8 form
    // for the parser to read.
    EXPECT_EQ(vavi::guessCodeLanguage(loneLow), VaviCodeLanguage::json);
    // The repeated line has 17 characters, so the division gives 61680 copies, or 1048560
    // characters.
    const QString megabyte = u"SELECT * FROM t;\n"_s.repeated(1024 * 1024 / 17);
    EXPECT_EQ(vavi::guessCodeLanguage(megabyte), VaviCodeLanguage::sql);
}
