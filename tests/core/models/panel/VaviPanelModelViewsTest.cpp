#include "core/capture/engine/HistoryEdits.h"
#include "tests/core/models/PanelRig.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

const QString swiftCode = u"import Foundation\n\nfunc greet(name: String) -> String {\n    let greeting = \"Hello, \\(name)\"\n    return greeting\n}\n"_s;
const QString pythonCode = u"def greet(name):\n    greeting = f\"Hello, {name}\"\n    return greeting\n\nif __name__ == \"__main__\":\n    print(greet(\"x\"))\n"_s;

VaviItem codeCopy(const QUuid &id, const QString &text, const QString &fingerprint)
{
    VaviItem item;
    item.id = id;
    item.kind = VaviKind::code;
    item.text = text;
    item.fingerprint = fingerprint;
    return item;
}

const QUuid copyID = QUuid::fromString(u"{5E0C0F1A-0000-4000-8000-0000000000AA}"_s);

TEST(VaviPanelModel, LanguageIsGuessedOncePerContent)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    const std::optional<VaviCodeLanguage> guessed = guessCodeLanguage(swiftCode);
    ASSERT_TRUE(guessed);
    ASSERT_NE(guessCodeLanguage(pythonCode), guessed);

    EXPECT_EQ(model.language(codeCopy(copyID, swiftCode, u"one"_s)), guessed);
    // The same fingerprint answers from the cache, even though this text would guess otherwise.
    EXPECT_EQ(model.language(codeCopy(copyID, pythonCode, u"one"_s)), guessed);
    // An edit changes the fingerprint, and the language is guessed again.
    EXPECT_EQ(model.language(codeCopy(copyID, pythonCode, u"two"_s)), guessCodeLanguage(pythonCode));
    ASSERT_EQ(model.languages().size(), 1U);
    EXPECT_EQ(model.languages().at(copyID).fingerprint, u"two"_s);
}

TEST(VaviPanelModel, ACopyWithoutARecognisableLanguageIsCachedAsNone)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    const QString prose = u"just a few words"_s;
    ASSERT_FALSE(guessCodeLanguage(prose));
    EXPECT_FALSE(model.language(codeCopy(copyID, prose, u"one"_s)));
    ASSERT_EQ(model.languages().count(copyID), 1U);
    EXPECT_FALSE(model.languages().at(copyID).language);
    EXPECT_FALSE(model.language(codeCopy(copyID, swiftCode, u"one"_s)));
}

TEST(VaviPanelModel, LanguageOfACopyThatIsNotCodeIsNoneAndNotCached)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    VaviItem text = codeCopy(copyID, swiftCode, u"one"_s);
    text.kind = VaviKind::text;
    VaviItem textless = codeCopy(copyID, swiftCode, u"one"_s);
    textless.text.reset();
    EXPECT_FALSE(model.language(text));
    EXPECT_FALSE(model.language(textless));
    EXPECT_TRUE(model.languages().empty());
}

TEST(VaviPanelModel, TheLanguageCacheForgetsCopiesTheEngineNoLongerHolds)
{
    PanelRig panel;
    const VaviItem kept = panel.copied(swiftCode, 60);
    const VaviItem dropped = panel.copied(pythonCode);
    VaviPanelModel &model = panel.make();
    for (const VaviItem &item : {kept, dropped})
        model.language(codeCopy(item.id, item.text->toString(), item.fingerprint));
    ASSERT_EQ(model.languages().size(), 2U);
    panel.engine().edits().forget(dropped.id);
    panel.settle();
    EXPECT_EQ(model.languages().size(), 1U);
    EXPECT_EQ(model.languages().count(kept.id), 1U);
}

TEST(VaviPanelModel, TimeWordsAreTriedLongestPhraseFirst)
{
    std::array<VaviTimeWord, 5> words = kit::allCases<VaviTimeWord>();
    std::stable_sort(words.begin(), words.end(), triedBefore);
    EXPECT_EQ(words, (std::array{VaviTimeWord::thisMonth, VaviTimeWord::yesterday, VaviTimeWord::thisWeek,
                                 VaviTimeWord::lastWeek, VaviTimeWord::today}));
    EXPECT_EQ(words, timeWordOrder());
    EXPECT_FALSE(triedBefore(VaviTimeWord::thisWeek, VaviTimeWord::lastWeek));
    EXPECT_FALSE(triedBefore(VaviTimeWord::lastWeek, VaviTimeWord::thisWeek));
}

} // namespace
