#include "kit/foundation/ClipboardPins.h"

#include "tests/kit/foundation/SharedDocumentTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/time.h>

using namespace Qt::StringLiterals;

namespace {

using kit::ClipboardPins;
using kit::PinRecord;

void setModified(const QString &path, qint64 unixSeconds)
{
    const struct timeval times[2] = {{unixSeconds, 0}, {unixSeconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

PinRecord imagePin(std::optional<QString> type)
{
    PinRecord pin = PinRecord::makeImage(u"public.png"_s, 10, 10);
    pin.imageType = std::move(type);
    return pin;
}

using ClipboardPinsImagesTest = SharedFolderTest;

} // namespace

TEST_F(ClipboardPinsImagesTest, PictureFilesAreNamedByIdAndType)
{
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {u"public.jpeg"_s, "jpg"},  {u"public.heic"_s, "heic"}, {u"NeXT TIFF v4.0 pasteboard type"_s, "tiff"},
        {u"public.tiff"_s, "tiff"}, {u"public.png"_s, "png"},   {u"Apple PNG pasteboard type"_s, "data"},
        {u"com.example.x"_s, "data"}, {std::nullopt, "png"},
    };
    for (const auto &[type, extension] : cases) {
        const PinRecord pin = imagePin(type);
        EXPECT_EQ(ClipboardPins::imageURL(pin),
                  sharedFolder() + u"/Pinned Images/"_s + kit::uuidText(pin.id) + u'.' + QLatin1StringView(extension));
    }
    EXPECT_EQ(ClipboardPins::imageURL(PinRecord::makeText(u"x"_s)), std::nullopt);
    EXPECT_EQ(testenv::fileMode(sharedFolder() + u"/Pinned Images"_s), 0700);

    kit::SharedDocuments::setNamespace(u"test-n"_s);
    const PinRecord pin = imagePin(std::nullopt);
    EXPECT_EQ(ClipboardPins::imageURL(pin), sharedFolder() + u"/test-n/Pinned Images/"_s + kit::uuidText(pin.id) + u".png"_s);
}

TEST_F(ClipboardPinsImagesTest, WritingRecreatesTheFolderPrivately)
{
    const PinRecord pin = imagePin(u"public.png"_s);
    const QString path = ClipboardPins::imageURL(pin).value_or(QString());
    QDir(sharedFolder() + u"/Pinned Images"_s).removeRecursively();
    ASSERT_TRUE(ClipboardPins::writeImage("picture", path));
    EXPECT_EQ(readAll(path), "picture");
    EXPECT_EQ(testenv::fileMode(path), 0600);
    EXPECT_EQ(testenv::fileMode(sharedFolder() + u"/Pinned Images"_s), 0700);
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(QDir(sharedFolder() + u"/Pinned Images"_s).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ClipboardPins::removeImageFiles({PinRecord::makeText(u"x"_s), pin});
    EXPECT_FALSE(QFileInfo::exists(path));
    ClipboardPins::removeImageFiles({pin}); // already gone: ignored
}

TEST_F(ClipboardPinsImagesTest, SweepDeletesOnlyOldPicturesOfNoImagePin)
{
    const qint64 modified = 1700000000;
    const double age = 3600;
    const PinRecord kept = imagePin(u"public.png"_s);
    const PinRecord text = PinRecord::makeText(u"t"_s);
    const QUuid exactlyOld = QUuid::createUuid();
    const QUuid orphan = QUuid::createUuid();
    const QString folder = ClipboardPins::imagesFolder() + u'/';
    const std::pair<QString, bool> files[] = {
        {folder + u"notes.txt"_s, true},
        {folder + kit::uuidText(kept.id) + u".data"_s, true},
        {folder + kit::uuidText(text.id) + u".png"_s, false},
        {folder + kit::uuidText(orphan) + u".png"_s, false},
        {folder + u'.' + kit::uuidText(orphan) + u".png"_s, true},
        {folder + kit::uuidText(exactlyOld) + u".png"_s, true},
    };
    for (const auto &[path, stays] : files) {
        writeAll(path, "x");
        setModified(path, modified);
    }
    // Exactly as old as the age: left.
    setModified(folder + kit::uuidText(exactlyOld) + u".png"_s, modified + 1);
    const ClipboardPins pins{.pins = {kept, text}};
    pins.sweepImages(kit::Date::fromUnixSeconds(static_cast<double>(modified + 1) + age), age);
    for (const auto &[path, stays] : files)
        EXPECT_EQ(QFileInfo::exists(path), stays) << qPrintable(path);
}
