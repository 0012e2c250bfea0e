/*
 * Pins how built preview documents are reused: a string key made from the copy and the appearance
 * selects an entry, text() returns the stored document on a hit or builds and stores one on a
 * miss, and a full cache drops its oldest entry. The tests compare the returned pointers, so equal
 * means reused and unequal means built again.
 */
#include "app/common/preview/text/PreviewTextCache.h"

#include "tests/app/panel/PreviewTextTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using app::Appearance;
using app::PreviewTextCache;

namespace {

TEST(PreviewTextCache, KeyNamesItemFingerprintAppearanceAndRtfSize)
{
    vavi::VaviItem item = previewtest::textItem(vavi::VaviKind::richText, u"x"_s, QByteArray("{\\rtf1 x}"),
                                            QUuid(u"1b4e28ba-2fa1-11d2-883f-0016d3cca427"_s));
    item.fingerprint = u"abc"_s;
    // The id is written in upper case without braces, the appearance as whether it is dark, and
    // the last part is the RTF's byte count: {\rtf1 x} has 9 bytes. Without RTF it becomes 0.
    EXPECT_EQ(PreviewTextCache::key(item, Appearance::dark), u"1B4E28BA-2FA1-11D2-883F-0016D3CCA427|abc|true|9"_s);
    item.rtf.reset();
    EXPECT_EQ(PreviewTextCache::key(item, Appearance::light), u"1B4E28BA-2FA1-11D2-883F-0016D3CCA427|abc|false|0"_s);
}

TEST(PreviewTextCache, EvictsTheOldestFirstAndHitsDoNotRefresh)
{
    PreviewTextCache cache;
    std::vector<vavi::VaviItem> items;
    for (int i = 0; i < 25; ++i)
        items.push_back(previewtest::textItem(vavi::VaviKind::text, u"copy "_s + QString::number(i)));
    const auto key = [](const vavi::VaviItem &item) { return PreviewTextCache::key(item, Appearance::light); };

    const auto first = cache.text(items[0], std::nullopt, Appearance::light);
    EXPECT_EQ(cache.text(items[0], std::nullopt, Appearance::light), first); // a hit, not rebuilt
    for (int i = 1; i < 25; ++i)
        cache.text(items[i], std::nullopt, Appearance::light);
    // 25 different copies went in and exactly one left, which holds only while capacity is 24;
    // another capacity needs another loop count.
    EXPECT_EQ(cache.size(), PreviewTextCache::capacity);
    EXPECT_FALSE(cache.contains(key(items[0])));
    EXPECT_TRUE(cache.contains(key(items[1])));

    // Asking again rebuilds the first and evicts the second.
    const auto rebuilt = cache.text(items[0], std::nullopt, Appearance::light);
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(rebuilt->toPlainText(), u"copy 0"_s);
    EXPECT_TRUE(cache.contains(key(items[0])));
    EXPECT_FALSE(cache.contains(key(items[1])));
    EXPECT_EQ(cache.size(), PreviewTextCache::capacity);
}

TEST(PreviewTextCache, LightAndDarkAreTwoEntries)
{
    PreviewTextCache cache;
    const vavi::VaviItem item = previewtest::textItem(vavi::VaviKind::text, u"word"_s);
    const auto light = cache.text(item, std::nullopt, Appearance::light);
    const auto dark = cache.text(item, std::nullopt, Appearance::dark);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_NE(previewtest::formatAt(*light, u"word"_s)->foreground().color(),
              previewtest::formatAt(*dark, u"word"_s)->foreground().color());
}

TEST(PreviewTextCache, TheLanguageIsNotPartOfTheKey)
{
    PreviewTextCache cache;
    const vavi::VaviItem item = previewtest::textItem(vavi::VaviKind::code, u"<b>let</b>"_s);
    const auto asSwift = cache.text(item, vavi::VaviCodeLanguage::swift, Appearance::light);
    // The same copy and appearance give the HTML request the document built as Swift, so a changed
    // language takes effect only once the key changes or the entry is evicted.
    EXPECT_EQ(cache.text(item, vavi::VaviCodeLanguage::html, Appearance::light), asSwift);
}

} // namespace
