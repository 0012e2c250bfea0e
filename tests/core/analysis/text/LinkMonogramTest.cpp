#include "core/analysis/text/LinkMonogram.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

TEST(LinkMonogram, SecondToLastLabelOrTheOnlyOne)
{
    const struct {
        std::optional<QString> host;
        QString letter;
    } cases[] = {
        {u"site.org"_s, u"S"_s},
        {u"news.site.co.uk"_s, u"C"_s},
        {u"localhost"_s, u"L"_s},
        {u".example..com."_s, u"E"_s},
        {u"\u00e9cole.fr"_s, u"\u00c9"_s},
        {u"e\u0301cole.fr"_s, u"E\u0301"_s},
        {u"..."_s, u"?"_s},
        {QString(), u"?"_s},
        {std::nullopt, u"?"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vavi::linkMonogram(c.host), c.letter) << c.host.value_or(u"<none>"_s).toStdString();
}

TEST(LinkMonogram, LongHosts)
{
    EXPECT_EQ(vavi::linkMonogram(QStringList(300, u"label"_s).join(u'.')), u"L"_s);
    EXPECT_EQ(vavi::linkMonogram(QString(QChar(0xD800)) + u".org"_s), QString(QChar(0xD800)));
}

} // namespace
