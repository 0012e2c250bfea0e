/*
 * Looks up a table of pinboard colour names and checks that eight exact names give their own
 * colours, while other strings fall back to an opaque blue.
 */
#include "app/common/style/PinboardColour.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

TEST(PinboardColour, NamesMatchExactlyElseTheDefaultBlue)
{
    const QColor blue(10, 108, 240);
    // The "blue" row equals the fallback, so it passes whether the name is matched or not; "Red"
    // and "red " show that case and spaces count.
    const std::pair<QString, QColor> rows[] = {
        {u"red"_s, {255, 59, 48}},     {u"orange"_s, {255, 149, 0}},  {u"yellow"_s, {255, 204, 0}},
        {u"green"_s, {52, 199, 89}},   {u"teal"_s, {48, 166, 198}},   {u"purple"_s, {175, 82, 222}},
        {u"pink"_s, {255, 45, 85}},    {u"graphite"_s, {142, 142, 147}},
        {u"blue"_s, blue},             {u"Red"_s, blue},              {u"red "_s, blue},
        {u""_s, blue},                 {u"mauve"_s, blue},            {u"../x"_s, blue},
        {u"<b>red</b>"_s, blue},       {QString(10 * 1024, u'r'), blue},
    };
    for (const auto &[name, expected] : rows) {
        const QColor colour = app::pinboardColour(name);
        // Cut to 20 letters so a failure on the 10240-letter row stays readable.
        EXPECT_EQ(colour, expected) << name.left(20).toStdString();
        EXPECT_EQ(colour.alpha(), 255);
    }
}

} // namespace
