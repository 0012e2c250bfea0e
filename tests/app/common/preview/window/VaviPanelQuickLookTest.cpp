/*
 * Checks what a quick look of a copy shows and what it leaves on disk. plan() decides by kind
 * whether to write a file, fetch an image, open the copied file itself or show nothing; baseName()
 * turns the title into a file name, and PreviewScratch::write puts the bytes into a private folder
 * below the root. show() replaces the preview before it, and close() deletes what was written, but
 * not a copied file. An image's bytes arrive later from the engine, so its file may appear after
 * show() has returned. Tests run without presentation and read urls(), folder() and the disk.
 */
#include "app/common/preview/window/PreviewScratch.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"

#include "core/texts/VaviPanelText.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using app::PreviewScratch;
using app::VaviPanelQuickLook;
using Plan = app::VaviPanelQuickLook::Plan;
using vavi::VaviItem;
using vavi::VaviKind;

namespace {

// Title and text differ, so a test can tell whether a file's name or its content came from the
// wrong one.
VaviItem titled(VaviKind kind, const QString &title, const QString &text = u"the text"_s)
{
    VaviItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.text = text;
    item.customTitle = title;
    return item;
}

QStringList entries(const QString &folder)
{
    // Hidden and System are needed so leftovers such as dot files or dangling links count; a
    // missing folder gives an empty list as well.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString family(int count)
{
    QString text;
    // Each family is four emoji of 4 bytes and three joiners of 3: 16 + 9 = 25.
    for (int i = 0; i < count; ++i)
        text += u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s; // 25 bytes of UTF-8
    return text;
}

TEST(VaviPanelQuickLook, BaseNames)
{
    // Replaced characters become one dash each, blank titles become Copy. Two limits apply, 60
    // characters and 200 bytes, and just whole characters are kept: 60 families take 1500 bytes,
    // so 200 / 25 = 8 remain. The e with 300 combining accents is one character of 1 + 300 × 2 =
    // 601 bytes, so nothing fits and the fallback is used.
    const struct {
        const char *name;
        QString title;
        QString expected;
    } cases[] = {
        {"slashes and colons", u"a/b: c"_s, u"a-b- c"_s},
        {"blank", u" \t  "_s, u"Copy"_s},
        {"empty", QString(), u"Copy"_s},
        {"a leading space stays", u" lead"_s, u" lead"_s},
        {"controls", u"a\tb\nc"_s + QChar(0) + u"d\u007f"_s, u"a-b-c-d-"_s},
        {"dots stay dots: the extension follows", u".."_s, u".."_s},
        {"100 characters give 60", QString(100, u'x'), QString(60, u'x')},
        {"10 KB give 60", QString(10240, u'y'), QString(60, u'y')},
        {"emoji families stop at 200 bytes on a whole family", family(60), family(8)},
        {"one cluster longer than the limit", u"e"_s + QString(300, QChar(0x0301)), u"Copy"_s},
    };
    for (const auto &c : cases) {
        const QString name = VaviPanelQuickLook::baseName(c.title);
        EXPECT_EQ(name, c.expected) << c.name;
        EXPECT_LE(name.toUtf8().size(), VaviPanelQuickLook::baseNameBytes) << c.name;
    }
}

TEST(VaviPanelQuickLook, PlanPerKind)
{
    VaviItem rich = titled(VaviKind::richText, u"Rich"_s);
    rich.rtf = kit::PackedBytes(QByteArray("{\\rtf1 Rich}"));
    VaviItem plainRich = titled(VaviKind::richText, u"Rich"_s);
    // An absent type leaves item.image unset, which differs from a type that is set but unknown;
    // both are planned as PNG.
    const auto image = [](std::optional<QString> type) {
        VaviItem item = titled(VaviKind::image, u"Picture"_s);
        item.text.reset();
        if (type)
            item.image = vavi::VaviImageInfo{.type = *type, .width = 1, .height = 1, .byteCount = 1, .digest = {}};
        return item;
    };
    VaviItem file = titled(VaviKind::file, u"report.pdf"_s);
    // Two paths, of which plan() uses just the first.
    file.filePaths = QStringList{u"/home/me/report.pdf"_s, u"/home/me/other"_s};
    VaviItem noFiles = titled(VaviKind::file, u"nothing"_s);
    VaviItem sensitive = titled(VaviKind::text, u"secret"_s);
    sensitive.isSensitive = true;
    VaviItem textless = titled(VaviKind::text, u"Empty"_s);
    textless.text.reset();

    // The Plan values run source, file name, bytes, path. Images carry no bytes, since those are
    // fetched later, and are named Image whatever their title. No plan means no preview.
    const struct {
        const char *name;
        VaviItem item;
        std::optional<Plan> expected;
    } cases[] = {
        {"text", titled(VaviKind::text, u"a/b: c"_s), Plan{Plan::Source::written, u"a-b- c.txt"_s, "the text", {}}},
        {"link", titled(VaviKind::link, u"Page"_s), Plan{Plan::Source::written, u"Page.txt"_s, "the text", {}}},
        {"code", titled(VaviKind::code, u"main"_s), Plan{Plan::Source::written, u"main.txt"_s, "the text", {}}},
        {"text without text", textless, Plan{Plan::Source::written, u"Empty.txt"_s, {}, {}}},
        {"rich with RTF", rich, Plan{Plan::Source::written, u"Rich.rtf"_s, "{\\rtf1 Rich}", {}}},
        {"rich without RTF", plainRich, Plan{Plan::Source::written, u"Rich.txt"_s, "the text", {}}},
        {"PNG", image(u"public.png"_s), Plan{Plan::Source::image, u"Image.png"_s, {}, {}}},
        {"JPEG", image(u"public.jpeg"_s), Plan{Plan::Source::image, u"Image.jpeg"_s, {}, {}}},
        {"unknown type", image(u"com.example.nothing"_s), Plan{Plan::Source::image, u"Image.png"_s, {}, {}}},
        {"no image facts", image(std::nullopt), Plan{Plan::Source::image, u"Image.png"_s, {}, {}}},
        {"file", file, Plan{Plan::Source::ownFile, {}, {}, u"/home/me/report.pdf"_s}},
        {"file without paths", noFiles, std::nullopt},
        {"colour", titled(VaviKind::color, u"#ff0000"_s), std::nullopt},
        {"sensitive", sensitive, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VaviPanelQuickLook::plan(c.item), c.expected) << c.name;
}

TEST(VaviPanelQuickLook, RootPaths)
{
    const std::optional<QString> tag = u"beta"_s;
    // An absolute runtime folder wins; one that is missing or relative is passed over for the
    // temporary folder. A tag is added to the name, so a tagged run has a root of its own.
    EXPECT_EQ(PreviewScratch::rootPath(u"/run/user/1000"_s, u"/tmp"_s, std::nullopt),
              u"/run/user/1000/Pellmar Clipboard Quick Look"_s);
    EXPECT_EQ(PreviewScratch::rootPath(u"/run/user/1000"_s, u"/tmp"_s, tag),
              u"/run/user/1000/Pellmar Clipboard Quick Look (test-beta)"_s);
    EXPECT_EQ(PreviewScratch::rootPath(std::nullopt, u"/tmp"_s, std::nullopt), u"/tmp/Pellmar Clipboard Quick Look"_s);
    EXPECT_EQ(PreviewScratch::rootPath(u""_s, u"/tmp"_s, std::nullopt), u"/tmp/Pellmar Clipboard Quick Look"_s);
    EXPECT_EQ(PreviewScratch::rootPath(u"relative"_s, u"/tmp"_s, std::nullopt), u"/tmp/Pellmar Clipboard Quick Look"_s);
}

class QuickLookFiles : public ::testing::Test {
protected:
    // Declared before quickLook, which is initialised from it; members are built in declaration
    // order. The root itself is not made here: the first written preview creates it, with the mode
    // checked below.
    QString root = testenv::freshFolder(u"runtime"_s) + u"/Pellmar Clipboard Quick Look"_s;
    enginetest::Rig rig;
    VaviPanelQuickLook quickLook{root, VaviPanelQuickLook::Presentation::none};
};

TEST_F(QuickLookFiles, EachPreviewLeavesOneFolderAndClosingDeletesIt)
{
    // Text needs no fetch, so urls() is filled when show() returns.
    quickLook.show(titled(VaviKind::text, u"First"_s, u"one"_s), *rig.engine, nullptr);
    ASSERT_EQ(quickLook.urls().size(), 1);
    const QString first = quickLook.urls().constFirst().toLocalFile();
    EXPECT_EQ(QFileInfo(first).fileName(), u"First.txt"_s);
    EXPECT_EQ(testenv::readFile(first), "one");
    EXPECT_EQ(testenv::fileMode(root), 0700);
    EXPECT_EQ(testenv::fileMode(*quickLook.folder()), 0700);
    EXPECT_EQ(testenv::fileMode(first), 0600);
    // The folder is named by a UUID, so previews with the same title do not collide.
    EXPECT_FALSE(QUuid::fromString(QFileInfo(*quickLook.folder()).fileName()).isNull());

    quickLook.show(titled(VaviKind::text, u"Second"_s, u"two"_s), *rig.engine, nullptr);
    EXPECT_EQ(entries(root).size(), 1) << "only the second preview's folder stays";
    EXPECT_FALSE(QFile::exists(first));
    const QString second = quickLook.urls().constFirst().toLocalFile();
    EXPECT_EQ(testenv::readFile(second), "two");

    // A colour or a sensitive copy has no preview: the one up stays.
    VaviItem sensitive = titled(VaviKind::text, u"Secret"_s, u"hunter2"_s);
    sensitive.isSensitive = true;
    quickLook.show(sensitive, *rig.engine, nullptr);
    quickLook.show(titled(VaviKind::color, u"#ff0000"_s), *rig.engine, nullptr);
    EXPECT_EQ(quickLook.urls().constFirst().toLocalFile(), second);
    EXPECT_TRUE(QFile::exists(second));

    quickLook.close();
    EXPECT_TRUE(quickLook.urls().isEmpty());
    EXPECT_FALSE(quickLook.folder().has_value());
    EXPECT_TRUE(entries(root).isEmpty());
}

TEST_F(QuickLookFiles, AFileCopyPreviewsItselfAndWritesNothing)
{
    const QString own = testenv::freshFolder(u"own"_s) + u"/notes.md"_s;
    ASSERT_TRUE(testenv::writeFile(own, "# notes"));
    quickLook.show(titled(VaviKind::text, u"Before"_s), *rig.engine, nullptr);
    VaviItem file = titled(VaviKind::file, u"notes.md"_s);
    file.filePaths = QStringList{own};
    quickLook.show(file, *rig.engine, nullptr);
    EXPECT_EQ(quickLook.urls(), QList<QUrl>{QUrl::fromLocalFile(own)});
    // No folder is recorded for a file copy, so close() has nothing to delete.
    EXPECT_FALSE(quickLook.folder().has_value());
    EXPECT_TRUE(entries(root).isEmpty()) << "the text preview before it is gone";
    quickLook.close();
    EXPECT_TRUE(QFile::exists(own)) << "closing never deletes the copied file";
}

TEST_F(QuickLookFiles, AnImageIsWrittenWhenItsBytesArriveUnlessOvertaken)
{
    // Image bytes have to come back from a store, so this test opens a rig with one.
    enginetest::Rig stored(enginetest::WithStore::yes);
    stored.open();
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    {
        // The scope ends the buffer's hold on png before its bytes are used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    vavi::PasteboardSnapshot snapshot;
    snapshot.types = {u"public.png"_s};
    snapshot.image = vavi::PasteboardSnapshot::Image{u"public.png"_s, png};
    stored.copyAndTick(snapshot);
    stored.settle();
    ASSERT_FALSE(stored.engine->history().isEmpty());
    const VaviItem image = stored.engine->history().constFirst();
    ASSERT_EQ(image.kind, VaviKind::image);

    quickLook.show(image, *stored.engine, nullptr);
    // The bytes arrive through the event loop, so the file is waited for rather than expected at
    // once.
    ASSERT_TRUE(enginetest::Rig::waitFor([&] { return !quickLook.urls().isEmpty(); }));
    EXPECT_EQ(QFileInfo(quickLook.urls().constFirst().toLocalFile()).fileName(), u"Image.png"_s);
    // Byte for byte the copied PNG: it is not encoded again.
    EXPECT_EQ(testenv::readFile(quickLook.urls().constFirst().toLocalFile()), png);
    quickLook.close();

    // Closed before the bytes came: nothing is written when they do.
    quickLook.show(image, *stored.engine, nullptr);
    quickLook.close();
    stored.settle();
    // Showing that nothing comes needs time for a late delivery to act.
    QTest::qWait(50);
    EXPECT_TRUE(quickLook.urls().isEmpty());
    EXPECT_TRUE(entries(root).isEmpty());

    // Overtaken by a text preview: the text stays.
    quickLook.show(image, *stored.engine, nullptr);
    // The text goes through the other rig; what must lose is the image request still open in
    // quickLook.
    quickLook.show(titled(VaviKind::text, u"Later"_s), *rig.engine, nullptr);
    stored.settle();
    QTest::qWait(50);
    EXPECT_EQ(QFileInfo(quickLook.urls().constFirst().toLocalFile()).fileName(), u"Later.txt"_s);
    EXPECT_EQ(entries(root).size(), 1);
}

TEST_F(QuickLookFiles, RootsThatAreNotOwnPrivateFoldersAreRefused)
{
    const QString base = testenv::freshFolder(u"roots"_s);
    const QString real = base + u"/real"_s;
    // The mode is set by hand because mkpath's result depends on the umask.
    ASSERT_TRUE(QDir().mkpath(real));
    ::chmod(QFile::encodeName(real).constData(), 0700);
    const QString linked = base + u"/linked"_s;
    ASSERT_TRUE(QFile::link(real, linked));
    const QString open = base + u"/open"_s;
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QString plainFile = base + u"/file"_s;
    ASSERT_TRUE(testenv::writeFile(plainFile, "x"));

    EXPECT_TRUE(PreviewScratch::write(real, u"a.txt"_s, "a").has_value());
    // The link points at the folder that was just accepted, so being a link is the sole reason for
    // refusal.
    EXPECT_FALSE(PreviewScratch::write(linked, u"a.txt"_s, "a").has_value());
    // Mode 0755 lets other users list the folder, so it does not count as private.
    EXPECT_FALSE(PreviewScratch::write(open, u"a.txt"_s, "a").has_value());
    EXPECT_FALSE(PreviewScratch::write(plainFile, u"a.txt"_s, "a").has_value());
    EXPECT_TRUE(entries(open).isEmpty());
    // Giving a folder to another user needs root rights, so this case runs just there. Its mode is
    // right, which leaves the owner as the reason.
    if (::geteuid() == 0) {
        const QString foreign = base + u"/foreign"_s;
        ASSERT_TRUE(QDir().mkpath(foreign));
        ::chmod(QFile::encodeName(foreign).constData(), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(PreviewScratch::write(foreign, u"a.txt"_s, "a").has_value());
    }
    // Names that would leave the folder are refused too.
    EXPECT_FALSE(PreviewScratch::write(real, u"../escape.txt"_s, "a").has_value());
    EXPECT_FALSE(PreviewScratch::write(real, u".."_s, "a").has_value());
}

TEST_F(QuickLookFiles, RemovingTheRootFollowsNoLink)
{
    const QString outside = testenv::freshFolder(u"outside"_s);
    ASSERT_TRUE(testenv::writeFile(outside + u"/keep.txt"_s, "keep"));
    quickLook.show(titled(VaviKind::text, u"Inside"_s), *rig.engine, nullptr);
    // One link lies in the root and one in the preview's folder: removal has to delete the links
    // themselves and not go on into outside.
    ASSERT_TRUE(QFile::link(outside, root + u"/link"_s));
    ASSERT_TRUE(QFile::link(outside + u"/keep.txt"_s, *quickLook.folder() + u"/file-link"_s));

    VaviPanelQuickLook::removeFolder(root);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(testenv::readFile(outside + u"/keep.txt"_s), "keep");

    // A root that is itself a link is left alone, and so is what it points at.
    const QString linkedRoot = testenv::freshFolder(u"linkroot"_s) + u"/Quick Look"_s;
    ASSERT_TRUE(QFile::link(outside, linkedRoot));
    VaviPanelQuickLook::removeFolder(linkedRoot);
    EXPECT_EQ(testenv::readFile(outside + u"/keep.txt"_s), "keep");
    // A missing root is no error.
    VaviPanelQuickLook::removeFolder(root);
}

TEST_F(QuickLookFiles, WithoutARootOnlyFilesPreview)
{
    // Without a root there is nowhere to write, so a text copy opens nothing and leaves urls()
    // empty.
    VaviPanelQuickLook rootless(std::nullopt, VaviPanelQuickLook::Presentation::none);
    rootless.show(titled(VaviKind::text, u"Text"_s), *rig.engine, nullptr);
    EXPECT_TRUE(rootless.urls().isEmpty());
    EXPECT_FALSE(rootless.isVisible());
}

} // namespace
