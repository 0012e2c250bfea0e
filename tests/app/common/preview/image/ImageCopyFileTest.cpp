/*
 * Checks how an image copy is named and written when it is saved to a file. The name is made from
 * the title or, without one, from the day in UTC, with an extension taken from the image type; a
 * table covers those rules. Writing is tried in a temporary folder, where a refused write has to
 * give a reason, keep the earlier file whole and leave nothing else behind.
 */
#include "app/common/preview/image/ImageCopyFile.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/stat.h>

using app::ImageCopyFile;
using namespace Qt::StringLiterals;

namespace {

struct NameCase {
    const char *what;
    QDateTime copied;
    // No type means that the copy has no image facts at all, not facts with an empty type.
    std::optional<QString> type;
    QString name;
    std::optional<QString> title = std::nullopt;
};

void PrintTo(const NameCase &row, std::ostream *out)
{
    *out << row.what;
}

class ImageCopyFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(ImageCopyFileNames, ProposeTheDayInUtcAndTheTypesExtension)
{
    const NameCase &row = GetParam();
    std::optional<vavi::VaviImageInfo> image;
    if (row.type)
        image = vavi::VaviImageInfo{.type = *row.type};
    EXPECT_EQ(ImageCopyFile::proposedName(row.title, kit::Date::fromDateTime(row.copied), image), row.name);
    // Without a title, the overload that takes just the day and the facts must give the same name.
    if (!row.title) {
        EXPECT_EQ(ImageCopyFile::proposedName(kit::Date::fromDateTime(row.copied), image), row.name);
    }
}

// The day can move either way: 23:30 on 7 March, five hours west of UTC, is 04:30 on the 8th, and
// midnight on 1 January 2001, one hour east, is 23:00 on 31 December 2000. A type that is unknown
// or missing gives ".png".
INSTANTIATE_TEST_SUITE_P(
    Names, ImageCopyFileNames,
    testing::Values(NameCase{"late evening west of UTC is the next day",
                             QDateTime(QDate(2025, 3, 7), QTime(23, 30), QTimeZone(-5 * 3600)), u"public.png"_s,
                             u"Image 2025-03-08.png"_s},
                    NameCase{"a JPEG keeps its extension", QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc()),
                             u"public.jpeg"_s, u"Image 2025-03-07.jpeg"_s},
                    NameCase{"an unknown type is offered as PNG",
                             QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone::utc()),
                             u"com.example.raw"_s, u"Image 2024-12-31.png"_s},
                    NameCase{"no image facts", QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone(3600)),
                             std::nullopt, u"Image 2000-12-31.png"_s},
                    NameCase{"a PNG of the first of May", QDateTime(QDate(2025, 5, 1), QTime(9, 0), QTimeZone::utc()),
                             u"public.png"_s, u"Image 2025-05-01.png"_s},
                    NameCase{"a titled JPEG takes its title", QDateTime(QDate(2025, 5, 1), QTime(9, 0), QTimeZone::utc()),
                             u"public.jpeg"_s, u"Receipt.jpeg"_s, u"Receipt"_s},
                    NameCase{"a slash or NUL in the title becomes a dash",
                             QDateTime(QDate(2025, 5, 1), QTime(9, 0), QTimeZone::utc()), std::nullopt,
                             u"a-b-c.png"_s, QString(u"a/b"_s) + QChar(u'\0') + u"c"_s},
                    NameCase{"a blank title is no title", QDateTime(QDate(2025, 5, 2), QTime(9, 0), QTimeZone::utc()),
                             u"public.png"_s, u"Image 2025-05-02.png"_s, u"  "_s}), testenv::caseName);

TEST(ImageCopyFile, WritesAllOrNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Image 2025-03-08.png"_s);
    ASSERT_TRUE(ImageCopyFile::write(path, QByteArray(5000, 'x')).has_value());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(5000, 'x'));
    written.close();

    // A folder the user may not write to keeps its old file, and says why.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0500), 0);
    // The answer is kept and judged after the rights are back. A failed ASSERT leaves the test at
    // once, and with the folder still closed to writing QTemporaryDir might not be able to remove
    // it.
    const auto refused = ImageCopyFile::write(path, QByteArray(10, 'y'));
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    // Permission bits do not hold back the superuser, so this refusal can be checked only for
    // other users.
    if (::geteuid() != 0) {
        ASSERT_FALSE(refused.has_value());
        EXPECT_FALSE(refused.error().isEmpty());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray(5000, 'x'));
    }
    // A file where the folder should be refuses even the superuser.
    const auto notAFolder = ImageCopyFile::write(path + u"/Image.png"_s, QByteArray(10, 'y'));
    ASSERT_FALSE(notAFolder.has_value());
    EXPECT_FALSE(notAFolder.error().isEmpty());
    // Hidden files are listed too, so a temporary file left behind by a refused write would be
    // counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(ImageCopyFile::write(QString(), "x").has_value());
}

} // namespace
