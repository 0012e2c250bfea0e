#include "core/analysis/text/SensitiveDetector.h"

#include "kit/foundation/Graphemes.h"
#include "tests/core/analysis/HostileTexts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::SensitiveDetector::isCardNumber;
using vavi::SensitiveDetector::isSensitive;
using vavi::SensitiveDetector::tokenPrefixes;

namespace {

const QString privateKeyBegin = u"-----BEGIN RSA PRIVATE KEY-----"_s;
const QString privateKeyBody = u"MIIEowIBAAKCAQEAu1SU1LfVLPHCozMxH2Mo4lgOEePzNm0tRgeLezV6ffAt0gun"_s;
const QString privateKeyEnd = u"-----END RSA PRIVATE KEY-----"_s;

// Letters and digits, no space, no "/" or ".": key-like at any length.
QString keyLike(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += u"a1B2c3D4e5"_s;
    return text.first(length);
}

TEST(SensitiveDetector, RulesInOrder)
{
    struct Case {
        const char *name;
        QString text;
        bool expected;
    };
    const QString commitHash = u"3f786850e387550fdab836ed7e6dc881de23001b"_s;
    const QString relativePath = u"src/components/widgets/button2/index.tsx"_s;
    ASSERT_EQ(commitHash.size(), 40);
    ASSERT_EQ(relativePath.size(), 40);
    const Case cases[] = {
        // 1: empty and oversized texts
        {"empty", QString(), false},
        {"only white space", u" \n\t "_s, false},
        {"marker within 4096 characters", privateKeyBegin + QString(4096 - privateKeyBegin.size(), u'A'), true},
        {"marker beyond 4096 characters", privateKeyBegin + QString(4097 - privateKeyBegin.size(), u'A'), false},
        // 2: several lines
        {"two codes on two lines", u"1234\n5678"_s, false},
        {"a key in its usual lines", privateKeyBegin + u'\n' + privateKeyBody + u'\n' + privateKeyEnd, false},
        {"CR LF lines", u"1234\r\n5678"_s, false},
        // 3: card numbers
        {"card in groups that passes Luhn", u"4111 1111 1111 1111"_s, true},
        {"card with one digit changed", u"4111 1111 1111 1112"_s, false},
        {"card with hyphens", u"5500-0000-0000-0004"_s, true},
        {"thirteen-digit card", u"4222222222222"_s, true},
        {"twenty digits are no card", u"41111111111111111115"_s, false},
        // 4: one-time codes
        {"six digits", u"123456"_s, true},
        {"three digits", u"123"_s, false},
        {"nine digits", u"123456789"_s, false},
        {"code with a final line break", u"482913\n"_s, true},
        // 5: token prefixes
        {"prefix and ten letters are too short", u"ghp_abcdefghij"_s, false},
        {"prefix and twenty letters", u"ghp_abcdefghijklmnopqrst"_s, true},
        {"prefix in another case", u"GHP_abcdefghijklmnopqrst"_s, false},
        {"prefix but a space", u"sk-abcdefghij klmnopqrstuv"_s, false},
        {"JSON Web Token", u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl"_s, true},
        // 6: private-key marker on one line
        {"key on one line with escaped breaks", privateKeyBegin + u"\\n"_s + privateKeyBody + u"\\n"_s + privateKeyEnd, true},
        {"marker after words", u"here: -----BEGIN PRIVATE KEY----- MIIB"_s, true},
        {"encrypted key marker", u"-----BEGIN ENCRYPTED PRIVATE KEY-----"_s, true},
        {"public key marker", u"-----BEGIN PUBLIC KEY----- MIIB"_s, false},
        // 7: spaces
        {"words", u"correct horse battery staple and more words"_s, false},
        // 8: length of key-like tokens
        {"31 characters", keyLike(31), false},
        {"32 characters", keyLike(32), true},
        {"512 characters", keyLike(512), true},
        {"513 characters", keyLike(513), false},
        // 9: only ASCII letters, digits and _-+/=.
        {"accented letters", u"é"_s + keyLike(39), false},
        {"a colon", u"a:"_s + keyLike(38), false},
        // 10: needs a digit and a letter
        {"only letters", QString(40, u'x'), false},
        {"only digits", QString(40, u'7'), false},
        // 11: paths and addresses
        {"commit hash", commitHash, true},
        {"relative path", relativePath, false},
        {"Base64 with a slash but no point", u"q83vEjRWeJq8/3q83vEjRWeJq8+83vEjRWeJq8=="_s, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSensitive(c.text), c.expected) << c.name;
}

TEST(SensitiveDetector, EveryTokenPrefixCountsFromSixteenCharacters)
{
    // The lengths of the families: AI service, four payment keys, three code-host tokens, its
    // fine-grained token, two chat tokens, two cloud key ids, the services vendor, the second
    // code host, the package registry, a JSON Web Token.
    const QList<qsizetype> lengths{3, 8, 8, 8, 8, 4, 4, 4, 11, 5, 5, 4, 4, 4, 6, 4, 3};
    ASSERT_EQ(static_cast<qsizetype>(tokenPrefixes.size()), lengths.size());
    for (std::size_t i = 0; i < tokenPrefixes.size(); ++i) {
        const QString prefix = tokenPrefixes[i];
        EXPECT_EQ(prefix.size(), lengths[static_cast<qsizetype>(i)]) << i;
        // Filled with letters only, so no later rule can call the text sensitive instead.
        const QString shortToken = prefix + QString(15 - prefix.size(), u'q');
        const QString token = prefix + QString(16 - prefix.size(), u'q');
        EXPECT_FALSE(isSensitive(shortToken)) << prefix.toStdString();
        EXPECT_TRUE(isSensitive(token)) << prefix.toStdString();
    }
}

TEST(SensitiveDetector, CardNumbers)
{
    struct Case {
        const char *name;
        QString text;
        bool expected;
    };
    const Case cases[] = {
        {"Luhn passes", u"4111111111111111"_s, true},
        {"Luhn fails", u"4111111111111121"_s, false},
        {"nineteen digits in groups", u"6011 0000 0000 0000 001"_s, true},
        {"nineteen digits that fail", u"6011000000000000004"_s, false},
        {"twenty digits that pass", u"41111111111111111115"_s, false},
        {"twelve digits", u"411111111116"_s, false},
        {"Arabic-Indic digits", u"\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661"_s, true},
        {"not trimmed", u" 4111111111111111"_s, true},
        {"a tab is not allowed", u"4111\t1111111111111"_s, false},
        {"24 characters", u"4111 1111 1111 1111     "_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCardNumber(c.text), c.expected) << c.name;
}

TEST(SensitiveDetector, HostileTextsAreNotSensitive)
{
    for (const auto &[name, text] : hostiletexts::texts()) {
        EXPECT_FALSE(isSensitive(text)) << name;
        EXPECT_FALSE(isCardNumber(text)) << name;
    }
}

} // namespace
