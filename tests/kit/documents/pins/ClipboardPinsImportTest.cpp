/*
 * Moves clipboard pins from two earlier stores, a widget list and a Corvel folder, into the shared
 * pins document. Each store is parsed on its own, then migrate() merges the pins, drops repeated
 * texts, keeps the newest and copies pictures into the shared folder. openClipboardPins() runs
 * this only when there is no shared file yet, and asks for the stores through callbacks. The tests
 * go from the whole path to the single steps, and end with input that must be skipped.
 */
#include "kit/documents/pins/ClipboardPinsImport.h"
#include "kit/documents/pins/OpenClipboardPins.h"
#include "kit/documents/pins/PinIDs.h"
#include "kit/foundation/UuidText.h"
#include "platform/fake/FakeNotificationCenter.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::ClipboardPins;
using kit::ClipboardPinsImport;
using kit::PinPictures;
using kit::PinRecord;

QString corvelFixture()
{
    return QStringLiteral(PELLMAR_TEST_DATA) + u"/pins/corvel"_s;
}

// A pin without text is listed by its kind, so image pins appear as "image" in the expected lists.
QStringList texts(const QList<PinRecord> &pins)
{
    QStringList result;
    for (const PinRecord &pin : pins)
        result.append(pin.text.value_or(pin.kind));
    return result;
}

class ClipboardPinsImportTest : public SharedFolderTest {
protected:
    QString pinsPath() const { return sharedFolder() + u"/clipboard-pins.json"_s; }
    platform::FakeNotificationCenter m_center;
};

} // namespace

TEST_F(ClipboardPinsImportTest, OpeningWithoutAFileImportsBothStoresOnce)
{
    // Counts calls to both callbacks. One call each makes 2, and the count has to stay there after
    // the second opening, which shows that the earlier stores are not consulted once the shared
    // file exists.
    int asked = 0;
    const auto widgets = [&asked]() -> std::optional<QByteArray> {
        ++asked;
        return testenv::fixture(u"pins/widgets.json"_s);
    };
    const auto folder = [&asked]() -> std::optional<QString> {
        ++asked;
        return corvelFixture();
    };
    // Later than every pin of the earlier stores, so the widgets' pins come first.
    m_clock.setNow(kit::Date{730000000});
    const auto document = kit::openClipboardPins(this->folder(), m_center, m_clock, widgets, folder);
    const QList<PinRecord> &pins = document->value().pins;
    // The widgets give three pins and Corvel three, but one text is in both, so five remain.
    EXPECT_EQ(texts(pins), (QStringList{u"Alpha"_s, u"Beta"_s, u"https://example.com/c"_s, u"image"_s, u"image"_s}));
    // Widget pins carry no application, so the name and id on Alpha come from the Corvel pin with
    // the same text.
    EXPECT_EQ(pins[0].appName, u"Notes"_s);
    EXPECT_EQ(pins[0].appID, u"com.example.notes"_s);
    EXPECT_EQ(pins[2].kind, u"link"_s);
    // The id is derived from the text as the widget stored it, with its spaces, although the pin's
    // text is trimmed. The literal's known length keeps the U+0000 in the middle; a conversion
    // from a C string would stop there.
    EXPECT_EQ(pins[2].id, kit::PinIDs::stableID(u"ostrel-pin\0  https://example.com/c  "_s));
    // A field the pin record does not know is carried through the import and not lost.
    EXPECT_EQ(pins[3].unknown.value(u"layer"_s), QJsonValue(3));
    EXPECT_EQ(document->revision(), 1);

    const QString images = sharedFolder() + u"/Pinned Images/"_s;
    // The Corvel store holds this picture as .png, but the copy is found under .data, so the name
    // in the shared folder does not simply repeat the source's.
    EXPECT_EQ(readAll(images + u"11111111-1111-4111-8111-111111111111.data"_s), "first picture");
    EXPECT_EQ(readAll(images + u"44444444-4444-4444-8444-444444444444.png"_s), "fourth picture");
    EXPECT_EQ(m_center.posted(),
              (QList<platform::FakeNotificationCenter::Posted>{{u"app.orlanthe.shared.changed"_s, u"clipboard-pins"_s}}));
    EXPECT_FALSE(QJsonDocument::fromJson(readAll(pinsPath())).object().value(u"value"_s).toObject().contains(u"note"_s));

    // Clearing the list first means that the later check sees only what the second opening posts.
    m_center.clearPosted();
    const auto again = kit::openClipboardPins(this->folder(), m_center, m_clock, widgets, folder);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(m_center.posted().isEmpty());
    EXPECT_EQ(again->value(), document->value());
}

TEST_F(ClipboardPinsImportTest, WidgetPinsKeepOrderAndSkipEmptiesAndRepeats)
{
    const kit::Date now{730000000};
    const QList<PinRecord> pins = ClipboardPinsImport::widgetPins(testenv::fixture(u"pins/widgets.json"_s), now);
    ASSERT_EQ(texts(pins), (QStringList{u"Alpha"_s, u"Beta"_s, u"https://example.com/c"_s}));
    for (qsizetype i = 0; i < pins.size(); ++i) {
        // Each kept pin is dated one second before the one above it, so sorting by date gives back
        // the widget's order.
        EXPECT_EQ(pins[i].date, now.adding(-static_cast<double>(i)));
        EXPECT_EQ(pins[i].appID, std::nullopt);
    }
    // Computed with Python's hashlib and uuid from "ostrel-pin", U+0000 and "A".
    EXPECT_EQ(kit::uuidText(kit::PinIDs::stableID(u"ostrel-pin\0A"_s)), u"D06359FE-B4E8-52AE-9648-0D76A48501CE"_s);
    EXPECT_EQ(pins[0].id, kit::PinIDs::stableID(u"ostrel-pin\0Alpha"_s));
    // An object in place of the list and text that is no JSON both give no pins, not an error.
    EXPECT_TRUE(ClipboardPinsImport::widgetPins("{}", now).isEmpty());
    EXPECT_TRUE(ClipboardPinsImport::widgetPins("not json", now).isEmpty());
}

TEST_F(ClipboardPinsImportTest, TheNewerDuplicateWinsAndLearnsTheApplication)
{
    const kit::Date now{730000000};
    // This pin is dated 1 and the widget's pin with the same text gets now, so the widget's pin
    // wins. It knows no application, which is then filled in from the losing pin.
    PinRecord older = PinRecord::makeText(u"Same"_s, QUuid::createUuid(), u"com.example.a"_s, u"A"_s, kit::Date{1});
    const QString corvelFolder = testenv::freshFolder(u"corvel"_s);
    writeAll(corvelFolder + u"/Pins.json"_s, QJsonDocument(ClipboardPins{.pins = {older}}.toJson()).toJson());
    const QByteArray widgets = R"([{"kind":"clipboard","options":{"pinned":"[\"Same\"]"}}])";

    const std::optional<ClipboardPins> merged =
        ClipboardPinsImport::migrate(widgets, corvelFolder, PinPictures(folder()), now);
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->pins.size(), 1);
    EXPECT_EQ(merged->pins[0].date, now);
    EXPECT_EQ(merged->pins[0].appName, u"A"_s);
    EXPECT_EQ(merged->pins[0].appID, u"com.example.a"_s);
}

TEST_F(ClipboardPinsImportTest, AtMostThirtyNewestAreImported)
{
    ClipboardPins corvel;
    // As 7 and 40 share no factor, (i * 7) % 40 gives each date from 0 to 39 exactly once but out
    // of order: 0, 7, 14, 21, 28, 35, 2 and so on. An import that kept the first thirty in file
    // order would fail.
    for (int i = 0; i < 40; ++i)
        corvel.pins.append(PinRecord::makeText(QString::number(i), QUuid::createUuid(), std::nullopt, std::nullopt,
                                               kit::Date{static_cast<double>((i * 7) % 40)}));
    const QString corvelFolder = testenv::freshFolder(u"corvel"_s);
    writeAll(corvelFolder + u"/Pins.json"_s, QJsonDocument(corvel.toJson()).toJson());
    const std::optional<ClipboardPins> merged =
        ClipboardPinsImport::migrate(std::nullopt, corvelFolder, PinPictures(folder()), kit::Date{100});
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->pins.size(), 30);
    // The thirty newest run from 39 down to 10, so the pins dated 0 to 9 are the ones left out.
    for (qsizetype i = 0; i < 30; ++i)
        EXPECT_EQ(merged->pins[i].date, kit::Date{static_cast<double>(39 - i)});
}

TEST_F(ClipboardPinsImportTest, NothingToImportWritesNothing)
{
    const QString corvelFolder = testenv::freshFolder(u"corvel"_s);
    writeAll(corvelFolder + u"/Pins.json"_s, R"({"pins":[]})");
    // One store is absent and the other has an empty list. The document still opens with default
    // values, but no file is written and nothing is announced.
    const auto document = kit::openClipboardPins(
        folder(), m_center, m_clock, [] { return std::optional<QByteArray>(); },
        [&corvelFolder] { return std::optional(corvelFolder); });
    EXPECT_TRUE(document->value().pins.isEmpty());
    EXPECT_EQ(document->value().version, 1);
    EXPECT_FALSE(QFileInfo::exists(pinsPath()));
    EXPECT_TRUE(m_center.posted().isEmpty());
}

TEST_F(ClipboardPinsImportTest, EarlierStoresAreNamedByOwnDefaultsUnderATestNamespace)
{
    kit::UserDefaults ostrel(u"app.orlanthe.ostrel"_s);
    ostrel.setData(u"widgets"_s, "[1]");
    // Writes the value to disk, because legacyWidgetList() reads the domain by its name and not
    // through this object.
    ostrel.sync();
    auto own = kit::UserDefaults::atPath(testenv::freshFolder(u"own"_s) + u"/app.conf"_s);

    EXPECT_EQ(ClipboardPinsImport::legacyWidgetList(own, folder()), QByteArray("[1]"));
    EXPECT_EQ(ClipboardPinsImport::legacyCorvelFolder(own, folder()),
              qEnvironmentVariable("XDG_DATA_HOME") + u"/Pellmar Corvel/Clipboard"_s);

    // With a tag, the usual places are ignored even though the widget list above still exists.
    // Only keys set in the application's own defaults can name the earlier stores, which keeps
    // tagged runs away from a user's real data.
    const kit::SharedFolder tagged = folder(u"test-tag"_s);
    EXPECT_EQ(ClipboardPinsImport::legacyWidgetList(own, tagged), std::nullopt);
    EXPECT_EQ(ClipboardPinsImport::legacyCorvelFolder(own, tagged), std::nullopt);

    kit::UserDefaults other(u"test.ostrel"_s);
    other.setData(u"widgets"_s, "[2]");
    other.sync();
    own.setValue(u"legacyOstrelDomain"_s, u"test.ostrel"_s);
    own.setValue(u"legacyCorvelClipboard"_s, u"/some/folder"_s);
    EXPECT_EQ(ClipboardPinsImport::legacyWidgetList(own, tagged), QByteArray("[2]"));
    EXPECT_EQ(ClipboardPinsImport::legacyCorvelFolder(own, tagged), u"/some/folder"_s);
    // A domain that is not a plain name gives no list, so the setting cannot lead to a file
    // elsewhere.
    own.setValue(u"legacyOstrelDomain"_s, u"../escape"_s);
    EXPECT_EQ(ClipboardPinsImport::legacyWidgetList(own, tagged), std::nullopt);

    // Removes the settings files written above, so that their values do not reach other tests.
    QFile::remove(ostrel.filePath());
    QFile::remove(other.filePath());
}

TEST_F(ClipboardPinsImportTest, CorvelImagePinsNeedTheirPicture)
{
    const ClipboardPinsImport::CorvelPins corvel = ClipboardPinsImport::corvelPins(corvelFixture());
    EXPECT_EQ(corvel.pins.size(), 3);
    EXPECT_EQ(corvel.pictures.size(), 2);
    // Pictures are keyed by the pin's id and hold the path of the source file; nothing is copied
    // at this stage.
    EXPECT_EQ(corvel.pictures.value(QUuid(u"11111111-1111-4111-8111-111111111111"_s)),
              corvelFixture() + u"/Pinned Images/11111111-1111-4111-8111-111111111111.png"_s);
    EXPECT_TRUE(ClipboardPinsImport::corvelPins(testenv::freshFolder(u"empty"_s)).pins.isEmpty());
}

TEST_F(ClipboardPinsImportTest, APictureLargerThanAnyPinIsNotCopied)
{
    const QString corvelFolder = testenv::freshFolder(u"corvel"_s);
    const PinRecord image = PinRecord::makeImage(u"public.png"_s, 1, 1, m_clock);
    writeAll(corvelFolder + u"/Pins.json"_s, QJsonDocument(ClipboardPins{.pins = {image}}.toJson()).toJson());
    QFile picture(corvelFolder + u"/Pinned Images/"_s + kit::uuidText(image.id) + u".png"_s);
    QDir().mkpath(QFileInfo(picture).absolutePath());
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // Sets the file's length without writing any picture data, one byte over the limit.
    ASSERT_TRUE(picture.resize(ClipboardPins::maxImageBytes + 1));
    picture.close();
    const PinPictures pictures(folder());
    // The image was the only pin, so leaving it out leaves nothing to import and migrate() returns
    // none.
    EXPECT_EQ(ClipboardPinsImport::migrate(std::nullopt, corvelFolder, pictures, kit::Date{0}), std::nullopt);
    // Comparing with false asks for two things: imageURL() still gives a path for the pin, and no
    // file exists there. An empty optional would not equal false.
    EXPECT_EQ(pictures.imageURL(image).transform([](const QString &path) { return QFileInfo::exists(path); }),
              false);
}

// Corvel's pins file belongs to another program: a pipe, a link or a file far larger than any
// pins file in its place is passed over at once, as no pins, and never waited on.
TEST_F(ClipboardPinsImportTest, APinsFileThatIsNoPinsFileIsPassedOver)
{
    // The pipe gets no content, but the link's target and the start of the huge file hold these
    // valid pins. An empty result there must come from the kind or size of the file, not from bad
    // content.
    const QByteArray pins = QJsonDocument(ClipboardPins{.pins = {PinRecord::makeText(u"kept"_s, m_clock)}}.toJson()).toJson();
    const struct {
        const char *name;
        std::function<void(const QString &)> plant;
    } cases[] = {
        {"pipe", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"link",
         [&pins](const QString &path) {
             const QString target = testenv::freshFolder(u"elsewhere"_s) + u"/Pins.json"_s;
             writeAll(target, pins);
             ASSERT_TRUE(QFile::link(target, path));
         }},
        {"huge",
         [&pins](const QString &path) {
             writeAll(path, pins);
             QFile file(path);
             // Extends the valid file to 300 MiB by changing its length, without writing that much
             // data.
             ASSERT_TRUE(file.resize(qint64(300) * 1024 * 1024));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString corvelFolder = testenv::freshFolder(u"corvel"_s);
        const QString path = corvelFolder + u"/Pins.json"_s;
        c.plant(path);
        // Reading runs on its own thread so that the test can give up after ten seconds and report
        // a failure instead of hanging.
        auto reading = std::async(std::launch::async, [&corvelFolder] { return ClipboardPinsImport::corvelPins(corvelFolder); });
        const bool answered = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // The future from std::async waits for its thread when read or destroyed, so a reader
        // still blocked on the pipe has to be released first.
        if (!answered) {
            // A reader stuck on the pipe is let go by a writer that comes and goes.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK the open fails at once if nobody is reading the pipe, so the test
            // itself cannot block here. If it succeeds, closing the writer gives the reader its
            // end of file.
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_TRUE(answered) << "the import waited on the file";
        EXPECT_TRUE(reading.get().pins.isEmpty());
    }
    // The same file as a plain file is read.
    const QString corvelFolder = testenv::freshFolder(u"corvel"_s);
    // Without this control, a reader that found no pins in any file would pass all the cases
    // above.
    writeAll(corvelFolder + u"/Pins.json"_s, pins);
    EXPECT_EQ(texts(ClipboardPinsImport::corvelPins(corvelFolder).pins), QStringList{u"kept"_s});
}
