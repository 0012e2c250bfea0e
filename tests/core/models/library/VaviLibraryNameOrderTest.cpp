#include "core/models/library/VaviLibraryNameOrder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using vavi::VaviItem;
using vavi::VaviLibraryNameOrder;

// Titles sort by their numbers and without regard to case in every locale, the C locale of
// minimal systems and containers (LANG=C.UTF-8) too; a locale set later is followed.
TEST(VaviLibraryNameOrderTest, NumbersAndCaseInEveryLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    VaviLibraryNameOrder order(english);
    for (const QLocale &locale : {QLocale::c(), english, QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        order.setLocale(locale);
        QList<VaviItem> items;
        for (const QString &text : {u"Beta10"_s, u"beta9"_s, u"alpha"_s, u"item 2"_s, u"Item 10"_s})
            items.append(VaviItem::make({.id = QUuid::createUuid(), .text = text}));
        order.sort(items, [](const VaviItem &item) { return item.title(); }, VaviLibraryNameOrder::Ties::asFound);
        QStringList titles;
        for (const VaviItem &item : items)
            titles.append(item.title());
        EXPECT_EQ(titles, (QStringList{u"alpha"_s, u"beta9"_s, u"Beta10"_s, u"item 2"_s, u"Item 10"_s}))
            << locale.name().toStdString();
    }
}

} // namespace
