#include "core/analysis/transforms/VaviTransform.h"
#include "tests/core/analysis/TransformTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using T = VaviTransform;

TEST_P(TransformTableTest, GivesTheExpectedText)
{
    const TransformCase &c = GetParam();
    EXPECT_EQ(shown(vavi::apply(c.transform, c.input, QLocale(QLocale::English, QLocale::UnitedStates))),
              shown(c.expected));
}

QStringList names(const QList<VaviTransform> &transforms)
{
    QStringList list;
    for (const VaviTransform t : transforms)
        list.append(kit::enumName(t));
    return list;
}

QList<VaviTransform> offeredFor(VaviKind kind)
{
    VaviItem item;
    item.kind = kind;
    item.text = u"anything"_s;
    return vavi::availableTransforms(item);
}

TEST(VaviTransformTest, OffersTransformsByKind)
{
    const QList<VaviTransform> textual{T::uppercase,        T::lowercase,        T::titleCase,
                                       T::sentenceCase,     T::trimSpaces,       T::removeLineBreaks,
                                       T::sortLines,        T::removeDuplicateLines, T::straightenQuotes,
                                       T::urlEncode,        T::urlDecode,        T::base64Encode,
                                       T::base64Decode,     T::jsonFormat,       T::jsonMinify,
                                       T::markdownToPlain};
    for (const VaviKind kind : {VaviKind::text, VaviKind::richText, VaviKind::code})
        EXPECT_EQ(names(offeredFor(kind)), names(textual)) << kit::enumName(kind).toStdString();
    EXPECT_EQ(names(offeredFor(VaviKind::link)),
              names({T::stripTracking, T::urlEncode, T::urlDecode, T::lowercase}));
    EXPECT_EQ(names(offeredFor(VaviKind::color)),
              names({T::colorToHex, T::colorToRGB, T::colorToHSL, T::uppercase, T::lowercase}));
    EXPECT_TRUE(offeredFor(VaviKind::image).isEmpty());
    EXPECT_TRUE(offeredFor(VaviKind::file).isEmpty());
}

TEST(VaviTransformTest, NamesAndTitlesFollowDeclarationOrder)
{
    const auto all = kit::allCases<VaviTransform>();
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(kit::enumName(all.front()), u"uppercase"_s);
    EXPECT_EQ(kit::enumName(all.back()), u"markdownToPlain"_s);
    EXPECT_EQ(kit::enumFromName<VaviTransform>(u"sortLines"), T::sortLines);
    EXPECT_EQ(kit::enumFromName<VaviTransform>(u"SortLines"), std::nullopt);

    QStringList titles;
    for (const VaviTransform t : all)
        titles.append(vavi::title(t));
    EXPECT_EQ(titles.size(), static_cast<qsizetype>(all.size()));
    EXPECT_EQ(vavi::title(T::uppercase), u"UPPERCASE"_s);
    EXPECT_EQ(vavi::title(T::stripTracking), u"Strip tracking from link"_s);
    EXPECT_EQ(vavi::title(T::jsonFormat), u"Format JSON"_s);
    EXPECT_EQ(vavi::title(T::colorToHSL), u"Colour as HSL"_s);
    EXPECT_EQ(vavi::title(T::markdownToPlain), u"Markdown to plain text"_s);
    EXPECT_FALSE(titles.contains(QString()));
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), titles.size());
}

} // namespace
