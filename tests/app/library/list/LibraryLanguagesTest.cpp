#include "app/library/list/LibraryLanguages.h"

#include <gtest/gtest.h>

using app::LibraryLanguages;
using vavi::VaviCodeLanguage;
using vavi::VaviItem;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

VaviItem copyOf(VaviKind kind, std::optional<QString> text)
{
    return VaviItem::make({.id = QUuid::createUuid(), .kind = kind, .text = std::move(text)});
}

// The cache over a guess that counts its calls and answers what the test sets.
struct CountingLanguages {
    int guesses = 0;
    std::optional<VaviCodeLanguage> answer;
    // The closure keeps a pointer to this struct, so the struct has to stay where it was made. It
    // reads `answer` at each call, which lets a test change the answer midway.
    LibraryLanguages languages{[this](QStringView) {
        ++guesses;
        return answer;
    }};
};

TEST(LibraryLanguages, OtherKindsAndCodeWithoutTextAreNeverGuessed)
{
    CountingLanguages counting;
    // The guess would answer swift if it were asked, so an empty result shows that it wasn't.
    counting.answer = VaviCodeLanguage::swift;
    for (const VaviItem &item : {copyOf(VaviKind::text, u"let x = 1"_s), copyOf(VaviKind::image, std::nullopt),
                                 copyOf(VaviKind::link, u"https://example.com"_s), copyOf(VaviKind::code, std::nullopt)})
        EXPECT_EQ(counting.languages.language(item), std::nullopt);
    EXPECT_EQ(counting.guesses, 0);
}

TEST(LibraryLanguages, ACopyIsGuessedOnceUntilItsTextChanges)
{
    CountingLanguages counting;
    VaviItem code = copyOf(VaviKind::code, u"just words"_s);
    // A guess of none is remembered like any other.
    EXPECT_EQ(counting.languages.language(code), std::nullopt);
    EXPECT_EQ(counting.languages.language(code), std::nullopt);
    EXPECT_EQ(counting.guesses, 1);

    counting.answer = VaviCodeLanguage::python;
    // The text and the fingerprint change together, as in an edited copy, while the id stays the
    // same. The old answer of none must not be given for the new text.
    code.text = u"def f(): pass"_s;
    code.fingerprint = u"edited"_s;
    EXPECT_EQ(counting.languages.language(code), VaviCodeLanguage::python);
    EXPECT_EQ(counting.languages.language(code), VaviCodeLanguage::python);
    // Four questions and two guesses: one for each version of the text.
    EXPECT_EQ(counting.guesses, 2);
}

TEST(LibraryLanguages, TheRealGuessNamesALanguage)
{
    LibraryLanguages languages;
    const VaviItem code = copyOf(VaviKind::code, u"#include <stdio.h>\nint main(void) {\n  printf(\"hi\");\n  return 0;\n}\n"_s);
    // Only some language is asked for, not which one, so the test doesn't depend on how the guess
    // weighs its signs.
    EXPECT_NE(languages.language(code), std::nullopt);
}

} // namespace
