/*
 * Checks how a processor's brand text and the architecture flag become a MacChip, and how the
 * brand and model are read from a system tree. The first two tests work on values alone; the last
 * writes small fake trees into temporary folders and passes each root to the readers. Text read
 * from a tree is fed back into detect, so the two halves are also tried together.
 */
#include "kit/widgets/sensors/MacChip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::MacChip;
using Kind = MacChip::Kind;
using Tier = MacChip::Tier;
using namespace Qt::StringLiterals;

TEST(MacChipTest, ClassifiesBrandTexts)
{
    // A later word does not beat a stronger one: ultra wins over max and max over pro, in whatever
    // order they stand. The flag settles only texts that name no known chip, so "Apple M0" is
    // otherAppleSilicon with it and unknown without it, while "Apple M4 Pro Max" stays an M4 even
    // when it is false. Intel is recognised ahead of an M number.
    const struct {
        const char *brand;
        bool isArm64;
        MacChip expected;
    } rows[] = {
        {"Apple M1", true, MacChip::m(1, Tier::base)},
        {"Apple M2 Pro", true, MacChip::m(2, Tier::pro)},
        {"Apple M3 Max", true, MacChip::m(3, Tier::max)},
        {"Apple M1 Ultra", true, MacChip::m(1, Tier::ultra)},
        {"apple m2 ULTRA max pro", true, MacChip::m(2, Tier::ultra)},
        {"Apple M4 Pro Max", false, MacChip::m(4, Tier::max)},
        // The number is found, but the word "m3-pro" is not "pro".
        {"Apple M3-Pro", true, MacChip::m(3, Tier::base)},
        // No word end after the digits: no generation.
        {"Apple M3Max", true, MacChip::of(Kind::otherAppleSilicon)},
        {"Apple M0", true, MacChip::of(Kind::otherAppleSilicon)},
        {"Apple M0", false, MacChip::of(Kind::unknown)},
        {"Apple M12", true, MacChip::m(12, Tier::base)},
        {"Apple M99999999999999999999", true, MacChip::of(Kind::otherAppleSilicon)},
        {"Apple A18 Pro", true, MacChip::of(Kind::a18Pro)},
        {"Intel(R) Core(TM) M3-8100Y", false, MacChip::of(Kind::intel)},
        {"Intel M1 lookalike", true, MacChip::of(Kind::intel)},
        {"", true, MacChip::of(Kind::otherAppleSilicon)},
        {"", false, MacChip::of(Kind::unknown)},
        {"AMD Ryzen 7 5800X 8-Core Processor", false, MacChip::of(Kind::unknown)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.brand);
        const MacChip chip = MacChip::detect(QString::fromUtf8(row.brand), row.isArm64);
        EXPECT_EQ(chip, row.expected) << chip.text().toStdString();
    }
}

TEST(MacChipTest, EqualityAndTextsFollowTheCase)
{
    EXPECT_NE(MacChip::m(3, Tier::pro), MacChip::m(3, Tier::max));
    EXPECT_NE(MacChip::m(3, Tier::pro), MacChip::m(4, Tier::pro));
    // Number and tier count only for the m kind, so an intel value carrying 7 and max still equals
    // the plain one.
    EXPECT_EQ((MacChip{Kind::intel, 7, Tier::max}), MacChip::of(Kind::intel));
    EXPECT_EQ(MacChip::m(3, Tier::pro).text(), u"m(3, pro)"_s);
    EXPECT_EQ(MacChip::of(Kind::otherAppleSilicon).text(), u"otherAppleSilicon"_s);
    EXPECT_TRUE(MacChip::of(Kind::a18Pro).isAppleSilicon());
    EXPECT_FALSE(MacChip::of(Kind::intel).isAppleSilicon());
    EXPECT_EQ(kit::enumFromName<Tier>(u"ultra"), Tier::ultra);
    EXPECT_EQ(kit::enumFromName<Tier>(u"Ultra"), std::nullopt);
}

namespace {

// The fatal assertion needs a void function and leaves only this helper, so the calling test runs
// on after a failed open. The file is closed on return, before a reader looks at it.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(MacChipTest, ReadsTheBrandAndModelOfASystemTree)
{
    QTemporaryDir x86;
    // The first "model name" line wins: processor 1 carries another text that must not show up.
    write(x86.filePath(u"proc/cpuinfo"_s), "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                           "model name\t: Intel(R) Core(TM) i7-8559U CPU @ 2.70GHz\n\n"
                                           "processor\t: 1\nmodel name\t: something else\n");
    write(x86.filePath(u"sys/class/dmi/id/product_name"_s), "MacBookPro15,2\n");
    EXPECT_EQ(MacChip::brandText(x86.path()), u"Intel(R) Core(TM) i7-8559U CPU @ 2.70GHz"_s);
    EXPECT_EQ(MacChip::modelIdentifier(x86.path()), u"MacBookPro15,2"_s);

    // An Apple machine under Linux names itself in the device tree, NUL-terminated.
    QTemporaryDir arm;
    // Without a "model name" line the brand has to come from the device tree.
    write(arm.filePath(u"proc/cpuinfo"_s), "processor\t: 0\nBogoMIPS\t: 48.00\n");
    // The length is given because a plain conversion stops at the first NUL. The text has 41
    // characters; the written NUL and the literal's own terminator make 43.
    write(arm.filePath(u"proc/device-tree/model"_s), QByteArray("Apple MacBook Pro (14-inch, M1 Pro, 2021)\0", 43));
    EXPECT_EQ(MacChip::brandText(arm.path()), u"Apple MacBook Pro (14-inch, M1 Pro, 2021)"_s);
    EXPECT_EQ(MacChip::detect(MacChip::brandText(arm.path()), true), MacChip::m(1, Tier::pro));
    EXPECT_EQ(MacChip::modelIdentifier(arm.path()), u"Apple MacBook Pro (14-inch, M1 Pro, 2021)"_s);

    QTemporaryDir empty;
    EXPECT_EQ(MacChip::brandText(empty.path()), QString());
    EXPECT_EQ(MacChip::modelIdentifier(empty.path()), std::nullopt);
    // Equal addresses show that repeated calls hand out one shared object.
    EXPECT_EQ(&MacChip::current(), &MacChip::current());
}
