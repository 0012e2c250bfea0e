/*
 * Checks the order and bar lengths of the application list and the way its numbers are written.
 * usage() and names() reduce the records to what the ranking compares, so a case reads as a list
 * of names.
 */
#include "kit/widgets/system/TopAppsRanking.h"
#include "kit/widgets/system/TopAppsText.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

using kit::TopAppsSort;
using kit::TopAppsUsage;

TopAppsUsage usage(const QString &name, double cpu, quint64 memory)
{
    return {.key = u"program:"_s + name, .name = name, .cpu = cpu, .memory = memory};
}

QStringList names(const QList<TopAppsUsage> &usages)
{
    QStringList list;
    for (const TopAppsUsage &each : usages)
        list.append(each.name);
    return list;
}

TEST(TopAppsRanking, OrdersByTheChosenMeasureThenTheOtherThenTheName)
{
    // At an equal 0.2, big leads by its memory. "App 2" and "app 10" tie in both measures and fall
    // to the name, compared without case and by number, so 2 comes before 10.
    const QList<TopAppsUsage> usages{usage(u"app 10"_s, 0.2, 100), usage(u"App 2"_s, 0.2, 100), usage(u"big"_s, 0.2, 500),
                                     usage(u"busy"_s, 0.9, 10),    usage(u"idle"_s, 0.0, 500)};
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        TopAppsSort by;
        int limit;
        QStringList order;
    } cases[] = {
        {TopAppsSort::cpu, 10, {u"busy"_s, u"big"_s, u"App 2"_s, u"app 10"_s, u"idle"_s}},
        {TopAppsSort::memory, 10, {u"big"_s, u"idle"_s, u"App 2"_s, u"app 10"_s, u"busy"_s}},
        {TopAppsSort::cpu, 2, {u"busy"_s, u"big"_s}},
        {TopAppsSort::cpu, 0, {}},
        {TopAppsSort::memory, -1, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(kit::TopAppsRanking::top(usages, c.by, c.limit, english)), c.order) << c.limit;
    EXPECT_EQ(kit::enumTitle(TopAppsSort::cpu), u"CPU"_s);
    // Names match by exact case: the enumerator is memory.
    EXPECT_EQ(kit::enumFromName<TopAppsSort>(u"Memory"), std::nullopt);
}

TEST(TopAppsRanking, ScalesBarsToTheLargestOrTheFloor)
{
    // Each value is divided by the largest one or by the floor, whichever is greater: 5 over 20 is
    // 0.25, 5 over 10 is 0.5. Negative values give 0, and two zeros must not end in a division by
    // zero.
    const struct {
        QList<double> values;
        double floor;
        QList<double> fractions;
    } cases[] = {
        {{0, 0}, 0, {0, 0}}, {{5, 10}, 20, {0.25, 0.5}}, {{5, 10}, 0, {0.5, 1}}, {{-3, 4}, 0, {0, 1}}, {{}, 1, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::TopAppsRanking::fractions(c.values, c.floor), c.fractions);
}

TEST(TopAppsText, WritesSharesAndSizesInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
    const struct {
        double share;
        QString english;
        QString german;
    } cases[] = {
        {0, u"0%"_s, u"0\u00a0%"_s},          {-0.5, u"0%"_s, u"0\u00a0%"_s},        {0.0004, u"0%"_s, u"0\u00a0%"_s},
        {0.034, u"3.4%"_s, u"3,4\u00a0%"_s},  {0.0994, u"9.9%"_s, u"9,9\u00a0%"_s},  {0.0995, u"10%"_s, u"10\u00a0%"_s},
        {0.1, u"10%"_s, u"10\u00a0%"_s},      {1, u"100%"_s, u"100\u00a0%"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kit::TopAppsText::cpu(c.share, english), c.english) << c.share;
        EXPECT_EQ(kit::TopAppsText::cpu(c.share, german), c.german) << c.share;
    }
    EXPECT_EQ(kit::TopAppsText::memory(0, english), u"Zero KB"_s);
    // Memory counts in steps of 1024: 1536 * 1024 bytes are exactly 1.5 MB.
    EXPECT_EQ(kit::TopAppsText::memory(1536 * 1024, german), u"1,5 MB"_s);
}

} // namespace
