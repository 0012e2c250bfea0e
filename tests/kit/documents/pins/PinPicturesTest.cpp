/*
 * Checks where the pictures of image pins are stored, how they are written and removed, and which
 * leftovers a sweep deletes. A file's path comes from the pin's id and picture type, and the sweep
 * works the other way, from file names back to the ids of the pins. The tests create files in the
 * shared folder and set their modification times by hand, so no test has to wait for a file to
 * grow old.
 */
#include "kit/documents/pins/PinPictures.h"

#include "kit/documents/pins/ClipboardPins.h"
#include "kit/foundation/UuidText.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/time.h>

using namespace Qt::StringLiterals;

namespace {

using kit::ClipboardPins;
using kit::PinPictures;
using kit::PinRecord;

// Sets whole seconds so that ages can be compared exactly. The assertion needs a function
// returning void, and a failure leaves this helper but not the calling test.
void setModified(const QString &path, qint64 unixSeconds)
{
    const struct timeval times[2] = {{unixSeconds, 0}, {unixSeconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

// The type is set after the pin is made, because makeImage is given a fixed type here and a test
// also needs pins with none.
PinRecord imagePin(kit::Clock &clock, std::optional<QString> type)
{
    PinRecord pin = PinRecord::makeImage(u"public.png"_s, 10, 10, clock);
    pin.imageType = std::move(type);
    return pin;
}

using PinPicturesTest = SharedFolderTest;

} // namespace

TEST_F(PinPicturesTest, PictureFilesAreNamedByIdAndType)
{
    // A known type has its own extension, an unrecognised one gives "data", and a pin with no type
    // at all gives "png".
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {u"public.jpeg"_s, "jpg"},  {u"public.heic"_s, "heic"}, {u"NeXT TIFF v4.0 pasteboard type"_s, "tiff"},
        {u"public.tiff"_s, "tiff"}, {u"public.png"_s, "png"},   {u"Apple PNG pasteboard type"_s, "data"},
        {u"com.example.x"_s, "data"}, {std::nullopt, "png"},
    };
    const PinPictures pictures(folder());
    for (const auto &[type, extension] : cases) {
        const PinRecord pin = imagePin(m_clock, type);
        EXPECT_EQ(pictures.imageURL(pin),
                  sharedFolder() + u"/Pinned Images/"_s + kit::uuidText(pin.id) + u'.' + QLatin1StringView(extension));
    }
    EXPECT_EQ(pictures.imageURL(PinRecord::makeText(u"x"_s, m_clock)), std::nullopt);
    // Asking for a path creates nothing.
    EXPECT_EQ(testenv::fileMode(sharedFolder() + u"/Pinned Images"_s), -1);

    const PinRecord pin = imagePin(m_clock, std::nullopt);
    // A named folder gets its own "Pinned Images" below the shared folder, so its pictures do not
    // mix with those of the unnamed one.
    EXPECT_EQ(PinPictures(folder(u"test-n"_s)).imageURL(pin), sharedFolder() + u"/test-n/Pinned Images/"_s + kit::uuidText(pin.id) + u".png"_s);
}

TEST_F(PinPicturesTest, WritingRecreatesTheFolderPrivately)
{
    const PinPictures pictures(folder());
    const PinRecord pin = imagePin(m_clock, u"public.png"_s);
    const QString path = pictures.imageURL(pin).value_or(QString());
    // The folder is removed after the path was worked out, so writeImage has to create it again
    // itself, with access for the owner alone.
    QDir(sharedFolder() + u"/Pinned Images"_s).removeRecursively();
    ASSERT_TRUE(PinPictures::writeImage("picture", path).has_value());
    EXPECT_EQ(readAll(path), "picture");
    EXPECT_EQ(testenv::fileMode(path), 0600);
    EXPECT_EQ(testenv::fileMode(sharedFolder() + u"/Pinned Images"_s), 0700);
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(QDir(sharedFolder() + u"/Pinned Images"_s).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A text pin has no picture path and is passed over, so callers can hand in a mixed list.
    pictures.removeImageFiles({PinRecord::makeText(u"x"_s, m_clock), pin});
    EXPECT_FALSE(QFileInfo::exists(path));
    pictures.removeImageFiles({pin}); // already gone: ignored
}

TEST_F(PinPicturesTest, SweepDeletesOnlyOldPicturesOfNoImagePin)
{
    const qint64 modified = 1700000000;
    const double age = 3600;
    const PinPictures pictures(folder());
    const PinRecord kept = imagePin(m_clock, u"public.png"_s);
    const PinRecord text = PinRecord::makeText(u"t"_s, m_clock);
    const QUuid exactlyOld = m_clock.newID();
    const QUuid orphan = m_clock.newID();
    const QString inFolder = pictures.folder() + u'/';
    // The flag says whether the file must survive. A picture is matched by id whatever its
    // extension, so the kept pin's ".data" file stays although its type is PNG. A text pin's id
    // protects nothing. Files not named by a UUID, and hidden ones, are left alone.
    const std::pair<QString, bool> files[] = {
        {inFolder + u"notes.txt"_s, true},
        {inFolder + kit::uuidText(kept.id) + u".data"_s, true},
        {inFolder + kit::uuidText(text.id) + u".png"_s, false},
        {inFolder + kit::uuidText(orphan) + u".png"_s, false},
        {inFolder + u'.' + kit::uuidText(orphan) + u".png"_s, true},
        {inFolder + kit::uuidText(exactlyOld) + u".png"_s, true},
    };
    for (const auto &[path, stays] : files) {
        writeAll(path, "x");
        // Has to follow the write, which would set the modification time to now.
        setModified(path, modified);
    }
    // Exactly as old as the age: left.
    setModified(inFolder + kit::uuidText(exactlyOld) + u".png"_s, modified + 1);
    const ClipboardPins pins{.pins = {kept, text}};
    // The sweep runs as if at modified + 3601. Most files are then 3601 seconds old, past the
    // limit of 3600, while the one moved a second later is exactly 3600 and stays.
    pictures.sweepImages(pins, kit::Date::fromUnixSeconds(static_cast<double>(modified + 1) + age), age);
    for (const auto &[path, stays] : files)
        EXPECT_EQ(QFileInfo::exists(path), stays) << qPrintable(path);
}
