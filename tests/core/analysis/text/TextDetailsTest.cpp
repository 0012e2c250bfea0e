#include "core/analysis/text/TextDetails.h"

#include "tests/core/analysis/HostileTexts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::TextDetails::details;

namespace {

using enum VaviDetail;

// Seven digits held apart by CR LF pairs: each pair is one character but two UTF-16 units, so
// the text is longer in units than in characters.
QString digitsApartByLineBreaks(int pairsPerGap)
{
    QString text = u"1"_s;
    for (int digit = 2; digit <= 7; ++digit)
        text += QString(u"\r\n"_s).repeated(pairsPerGap) + QString::number(digit);
    return text;
}

TEST(TextDetails, Table)
{
    struct Case {
        const char *name;
        QString text;
        QList<VaviDetail> expected;
    };
    const Case cases[] = {
        {"four digits are a code", u"1234"_s, {oneTimeCode}},
        {"three digits are a number", u"123"_s, {number}},
        {"eight digits are a code, not a phone", u"12345678"_s, {oneTimeCode}},
        {"nine digits are a number and a phone", u"123456789"_s, {number, phone}},
        {"digits of another script", u"\u0661\u0662\u0663\u0664"_s, {oneTimeCode}},
        {"code trimmed of line breaks", u"\n  4821 \r\n"_s, {oneTimeCode}},
        {"grouped decimal", u"1,234.50"_s, {number}},
        {"negative fraction", u"-0.5"_s, {number}},
        {"two points", u"1.2.3"_s, {}},
        {"exponent", u"1e5"_s, {}},
        {"international phone", u"+1 (555) 010-9999"_s, {phone}},
        {"seven-digit phone with a hyphen", u"555-0199"_s, {phone}},
        {"six digits are too few for a phone", u"555-019"_s, {}},
        {"sixteen digits are too many for a phone", u"+1234567890123456"_s, {}},
        {"letters rule out a phone", u"555-0199 ext"_s, {}},
        {"e-mail", u"someone@example.com"_s, {email}},
        {"e-mail in capitals", u"SomeOne@Example.COM"_s, {email}},
        {"mailto link is no e-mail", u"mailto:someone@example.com"_s, {}},
        {"e-mail without a domain ending", u"someone@example"_s, {}},
        {"200 characters still count", QString(200, u'1'), {number}},
        {"201 characters give nothing", QString(201, u'1'), {}},
        {"a phone within 200 characters of 367 units", digitsApartByLineBreaks(30), {phone}},
        {"205 characters give nothing", digitsApartByLineBreaks(33), {}},
        {"empty", QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(details(c.text), c.expected) << c.name;
}

TEST(TextDetails, HostileTextsGiveNothing)
{
    for (const auto &[name, text] : hostiletexts::texts())
        EXPECT_TRUE(details(text).isEmpty()) << name;
}

} // namespace
