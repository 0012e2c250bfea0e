#include "core/analysis/code/VaviCodeHighlighter.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::VaviCodeHighlighter;
using vavi::VaviCodeLanguage;
using vavi::VaviCodeToken;
using Kind = VaviCodeToken::Kind;

namespace {

// Tokens written as kind(text), one after another; a line feed in the text shows as "\n".
std::string render(const QString &text, const QList<VaviCodeToken> &tokens)
{
    QStringList parts;
    for (const VaviCodeToken &token : tokens) {
        QString covered = text.mid(token.range.location, token.range.length);
        covered.replace(u'\n', u"\\n"_s);
        parts.append(kit::enumName(token.kind) + u'(' + covered + u')');
    }
    return parts.join(u' ').toStdString();
}

std::string languageName(std::optional<VaviCodeLanguage> language)
{
    return language ? kit::enumName(*language).toStdString() : std::string("none");
}

// The promises every token list keeps, whatever the text.
void expectValid(const QList<VaviCodeToken> &tokens, qsizetype textSize, const std::string &context)
{
    const qsizetype examined = std::min(textSize, VaviCodeHighlighter::examinedUnits);
    qsizetype previousEnd = 0;
    for (const VaviCodeToken &token : tokens) {
        ASSERT_GT(token.range.length, 0) << context;
        ASSERT_GE(token.range.location, previousEnd) << context;
        ASSERT_LE(token.range.end(), examined) << context;
        previousEnd = token.range.end();
    }
}

struct Golden {
    std::optional<VaviCodeLanguage> language;
    QString text;
    std::string tokens;
};

void PrintTo(const Golden &golden, std::ostream *out)
{
    *out << languageName(golden.language);
}

class VaviCodeHighlighterGolden : public testing::TestWithParam<Golden> {};

} // namespace

TEST_P(VaviCodeHighlighterGolden, TokensOfASnippet)
{
    const Golden &golden = GetParam();
    const QList<VaviCodeToken> tokens = VaviCodeHighlighter::tokens(golden.text, golden.language);
    expectValid(tokens, golden.text.size(), languageName(golden.language));
    EXPECT_EQ(render(golden.text, tokens), golden.tokens) << languageName(golden.language);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, VaviCodeHighlighterGolden,
    testing::Values(
        // Line and block comments, an escaped quote, a triple-quoted string over lines,
        // an attribute, a type, a call and a number.
        Golden{VaviCodeLanguage::swift,
               u"@MainActor struct Box { // note\n  /* a */ let s = \"a\\\"b\" + \"\"\"\nx\n\"\"\"\n"
               u"  func go() -> Int { 0x1F }\n}"_s,
               R"t(attribute(@MainActor) keyword(struct) type(Box) comment(// note) comment(/* a */) )t"
               R"t(keyword(let) string("a\"b") string("""\nx\n""") keyword(func) function(go) type(Int) )t"
               R"t(number(0x1F))t"},
        Golden{VaviCodeLanguage::python,
               u"def f(self):  # hi\n    return '''doc\n''' if x else None\nprint(3.14, 1.x)"_s,
               R"t(keyword(def) function(f) keyword(self) comment(# hi) keyword(return) )t"
               R"t(string('''doc\n''') keyword(if) keyword(else) keyword(None) function(print) )t"
               R"t(number(3.14) number(1))t"},
        // Quoted keys, a backquoted string over two lines, an unterminated string at its line feed.
        Golden{VaviCodeLanguage::javascript,
               u"const o = {\"key\" : `a\nb`, 'k2':1};\nlet s = 'open\nawait load(o)"_s,
               R"t(keyword(const) property("key") string(`a\nb`) property('k2') number(1) keyword(let) )t"
               R"t(string('open\n) keyword(await) function(load))t"},
        Golden{VaviCodeLanguage::typescript, u"interface User { name: string }\ntype T = \"a\"\t:"_s,
               R"t(keyword(interface) type(User) keyword(type) property("a"))t"},
        Golden{VaviCodeLanguage::json, u"{\"a\": \"b\", \"n\": [1.5e3, true, null], \"k\"\t: false}"_s,
               R"t(property("a") string("b") property("n") number(1.5e3) keyword(true) keyword(null) )t"
               R"t(property("k") keyword(false))t"},
        // Comments (one closing itself), tags, attributes, quoted values, text between tags.
        Golden{VaviCodeLanguage::html,
               u"<!-->x <!-- c -->\n<div class=\"a\" data-x='1' hidden>Hello World</div>< p <3"_s,
               R"t(comment(<!-->) comment(<!-- c -->) tag(<div) attribute(class) string("a") )t"
               R"t(attribute(data-x) string('1') attribute(hidden) tag(>) type(Hello) type(World) )t"
               R"t(tag(</div) tag(>) number(3))t"},
        // #fff and #main-nav are numbers, the at-rule name is a plain word, -1px stays plain.
        Golden{VaviCodeLanguage::css,
               u"@media screen {\n#main-nav .a { color: #fff; margin: -1px 2em; "
               u"width: calc(10% + 2px) !important }\n} /* end */"_s,
               R"t(number(#main-nav) property(color) number(#fff) property(margin) number(2em) )t"
               R"t(property(width) function(calc) number(10) number(2px) keyword(important) )t"
               R"t(comment(/* end */))t"},
        // "$#" is a variable, "#" after a blank starts a comment.
        Golden{VaviCodeLanguage::shell, u"if [ $# -eq 0 ]; then echo \"none\" # why\nfi\nls ${HOME}"_s,
               R"t(keyword(if) number(0) keyword(then) keyword(echo) string("none") comment(# why) )t"
               R"t(keyword(fi) type(HOME))t"},
        Golden{VaviCodeLanguage::sql,
               u"SELECT Name, count(*) from Users -- all\nWHERE id = 10 /* x */ AND Active"_s,
               R"t(keyword(SELECT) keyword(count) keyword(from) comment(-- all) keyword(WHERE) )t"
               R"t(number(10) comment(/* x */) keyword(AND))t"},
        Golden{VaviCodeLanguage::go, u"func (s *Server) Run() error {\n\treturn fmt.Errorf(`bad\n%d`, 42)\n}"_s,
               R"t(keyword(func) type(Server) function(Run) keyword(return) function(Errorf) )t"
               R"t(string(`bad\n%d`) number(42))t"},
        Golden{VaviCodeLanguage::rust, u"pub fn main() -> Result<(), Error> { let mut v = Vec::new(); 'a' }"_s,
               R"t(keyword(pub) keyword(fn) function(main) type(Result) type(Error) keyword(let) )t"
               R"t(keyword(mut) type(Vec) function(new) string('a'))t"},
        Golden{VaviCodeLanguage::java, u"@Override public String toString() { return \"T\" + 1L; }"_s,
               R"t(attribute(@Override) keyword(public) type(String) function(toString) keyword(return) )t"
               R"t(string("T") number(1L))t"},
        Golden{VaviCodeLanguage::kotlin, u"data class P(val x: Int)\nval s = \"\"\"a\"\"\""_s,
               R"t(keyword(data) keyword(class) function(P) keyword(val) type(Int) keyword(val) )t"
               R"t(string("""a"""))t"},
        Golden{VaviCodeLanguage::c, u"#include <stdio.h>\nint main(void) { char c = '\\n'; return sizeof (c); }"_s,
               R"t(keyword(include) keyword(int) function(main) keyword(void) keyword(char) )t"
               R"t(string('\n') keyword(return) keyword(sizeof))t"},
        Golden{VaviCodeLanguage::cpp, u"template <typename T> auto f(T t) -> T { return nullptr; }"_s,
               R"t(keyword(template) keyword(typename) keyword(auto) function(f) keyword(return) )t"
               R"t(keyword(nullptr))t"},
        Golden{VaviCodeLanguage::csharp, u"public string Name { get; set; } // C#"_s,
               R"t(keyword(public) keyword(string) type(Name) keyword(get) keyword(set) comment(// C#))t"},
        Golden{VaviCodeLanguage::ruby, u"def hi(name) # greet\n  puts \"hi #{name}\"\nend"_s,
               R"t(keyword(def) function(hi) comment(# greet) keyword(puts) string("hi #{name}") )t"
               R"t(keyword(end))t"},
        // Both comment markers, a tag, and a comparison without a space read as a tag.
        Golden{VaviCodeLanguage::php,
               u"<?php // one\n# two\necho $this->name; if ($a<$b) {}\n<b class=\"x\">"_s,
               R"t(comment(// one) comment(# two) keyword(echo) keyword(if) tag(<$b) attribute(b) )t"
               R"t(attribute(class) string("x") tag(>))t"},
        Golden{VaviCodeLanguage::yaml, u"name: app # top\non: [push]\nlist:\n  - yes\n  - 'no'\nTitle : No"_s,
               R"t(property(name) comment(# top) property(on) property(list) keyword(yes) string('no') )t"
               R"t(property(Title) type(No))t"},
        // A call may have blanks before "(" but no line feed; "@" needs a name; digits in names.
        Golden{VaviCodeLanguage::swift, u"f\t(1) g\n(2) @ x @_y a1 1a"_s,
               R"t(function(f) number(1) number(2) attribute(@_y) number(1a))t"},
        Golden{std::nullopt, u"\"unterminated\nnext"_s,
               R"t(string("unterminated\n))t"}
    ), testenv::caseName);

TEST(VaviCodeHighlighter, NoLanguageIsSwift)
{
    const QString text = u"@MainActor final class Model { /* note */ let s = \"\"\"\nhi\n\"\"\" // end\n}"_s;
    EXPECT_EQ(VaviCodeHighlighter::tokens(text, std::nullopt),
              VaviCodeHighlighter::tokens(text, VaviCodeLanguage::swift));
    EXPECT_TRUE(VaviCodeHighlighter::tokens(u""_s, std::nullopt).isEmpty());
}

TEST(VaviCodeHighlighter, OnlyTheFirst40000UnitsAreExamined)
{
    const qsizetype cap = VaviCodeHighlighter::examinedUnits;
    for (const QString &opener : {u"\""_s, u"/*"_s, u"`"_s, u"// "_s}) {
        const QString text = u"x"_s.repeated(cap - 10) + opener + u"a"_s.repeated(20) + u"\"*/`\n"_s;
        const QList<VaviCodeToken> tokens = VaviCodeHighlighter::tokens(text, VaviCodeLanguage::javascript);
        ASSERT_EQ(tokens.size(), 1) << opener.toStdString();
        EXPECT_EQ(tokens.front().range, (VaviCodeToken::Range{cap - 10, 10})) << opener.toStdString();
    }
    // A tag open at the cap, and a megabyte of code coloured only up to the cap.
    const QString tagText = u" "_s.repeated(cap - 4) + u"<a href=\"x\">"_s;
    const QList<VaviCodeToken> tagTokens = VaviCodeHighlighter::tokens(tagText, VaviCodeLanguage::html);
    EXPECT_EQ(render(tagText, tagTokens), "tag(<a) attribute(h)");
    const QString megabyte = u"let x = 1 // one\n"_s.repeated(1024 * 1024 / 17);
    const QList<VaviCodeToken> tokens = VaviCodeHighlighter::tokens(megabyte, VaviCodeLanguage::swift);
    expectValid(tokens, megabyte.size(), "megabyte");
    ASSERT_FALSE(tokens.isEmpty());
    EXPECT_GT(tokens.back().range.end(), cap - 17);
}

TEST(VaviCodeHighlighter, RandomTextAlwaysGivesValidTokens)
{
    // Units that open, close or escape something in some language, plus lone surrogates.
    const char16_t alphabet[] = {u'"', u'\'', u'`', u'\\', u'/', u'*', u'<', u'>', u'!', u'-', u'#',
                                 u'$', u'@', u':', u'(', u'.', u'=', u'a', u'Z', u'_', u'0', u'9',
                                 u'\n', u'\r', u' ', u'\t', 0xD800, 0xDC00, 0x00E9, 0x0000};
    std::mt19937 random(14);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<int> length(0, 200);
    const auto languages = kit::allCases<VaviCodeLanguage>();
    for (int round = 0; round < 400; ++round) {
        QString text;
        for (int i = length(random); i > 0; --i)
            text.append(QChar(alphabet[pick(random)]));
        expectValid(VaviCodeHighlighter::tokens(text, std::nullopt), text.size(), "none");
        for (const VaviCodeLanguage language : languages)
            expectValid(VaviCodeHighlighter::tokens(text, language), text.size(), languageName(language));
    }
}
