/*
 * Drives the detail pane as a person would: the real QML is loaded over real view models, shown in
 * a window drawn in software, and clicked and typed into. Tests that need copies put them in the
 * rig's library before show(), then select one and look up items by name, either the first visible
 * one or all of them. Timed behaviour such as saving runs on the rig's scheduler, which the tests
 * advance, while focus is waited for in real time. After a change that goes through the engine,
 * settle() runs before the result is read.
 */
#include "app/library/LibraryQmlModule.h"

#include "DetailRig.h"
#include "app/library/state/LibraryActions.h"
#include "app/library/state/LibraryUIState.h"
#include "app/common/preview/PreviewMaker.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/support/StallWatch.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFontMetricsF>
#include <QImage>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

using librarytest::at;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The most characters any visible text box under `root` holds.
qsizetype longestShownText(const QQuickItem *root)
{
    // Goes depth first and skips a hidden item with everything under it. The text property is read
    // by name, so items without one give an invalid value and count as nothing; with no text in
    // view the result is 0.
    qsizetype longest = 0;
    for (const QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        const QVariant text = child->property("text");
        if (text.typeId() == QMetaType::QString)
            longest = std::max(longest, text.toString().size());
        longest = std::max(longest, longestShownText(child));
    }
    return longest;
}

// The detail pane in a real window over a real view model, drawn in software.
class LibraryDetailViewTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window is constructed, and each test's
    // fixture constructs one, so this runs once before any fixture of the suite exists.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Both installs come before the pane is created, since its QML is loaded through this
        // engine. The light appearance is fixed so that colours do not follow the desktop, and 640
        // is wide enough for the pane's full layout, which begins at 520.
        app::LibraryQmlModule::install(engine, &appearance);
        pictures.pictures.install(engine);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(640, 720);
    }

    void TearDown() override { pane.reset(); }

    // Makes the detail model, creates the pane over it and puts it in the window. On failure it
    // reports the QML error and returns null, so callers stop on the result before they use the
    // pane.
    QQuickItem *show()
    {
        rig.make(&previews, &pictures.pictures);
        QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Library/LibraryDetail.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        const QVariantMap properties{{u"model"_s, QVariant::fromValue<QObject *>(rig.model.get())},
                                     {u"ui"_s, QVariant::fromValue<QObject *>(&ui)},
                                     {u"actions"_s, QVariant::fromValue<QObject *>(&actions)},
                                     {u"detail"_s, QVariant::fromValue<QObject *>(rig.detail.get())}};
        pane.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!pane) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // The unique_ptr owns the item; the parent set here only gives it a place in the scene,
        // without which it would not be drawn.
        pane->setParentItem(window.contentItem());
        pane->setSize(window.size());
        window.show();
        QCoreApplication::processEvents();
        return pane.get();
    }
    void select(const vavi::VaviItem &item)
    {
        rig.model->setSelectedID(item.id);
        QCoreApplication::processEvents();
    }
    // The first visible item of that name.
    QQuickItem *shown(const QString &name) const
    {
        // Several items can share a name and some of them may be hidden, so a null result means
        // that none is visible. Tests use it to check for absence too.
        for (QQuickItem *each : panelview::PanelViewRig::all(pane.get(), name)) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }
    QPoint centre(QQuickItem *item) const { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); }
    void click(const QString &name)
    {
        QQuickItem *item = shown(name);
        // A failed assertion leaves only this method; the test that called it goes on.
        ASSERT_TRUE(item) << name.toStdString();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(item));
        QCoreApplication::processEvents();
    }
    // Types Latin-1 text into the window, key by key.
    void type(const QString &text)
    {
        for (const QChar character : text)
            QTest::keyClick(&window, character.toLatin1());
    }
    static bool focused(QQuickItem *item) { return item && item->hasActiveFocus(); }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    PicturesRig pictures;
    DetailRig rig;
    // Built over the engine inside rig, so it has to be declared after rig.
    app::PreviewMaker previews{rig.lib.engine()};
    app::LibraryUIState ui;
    app::LibraryActions actions{app::LibraryActions::Closures{}};
    // Declared last and so destroyed before everything it refers to.
    std::unique_ptr<QQuickItem> pane;
};

TEST_F(LibraryDetailViewTest, HeaderEmptyStateAndSearchFocus)
{
    ASSERT_TRUE(show());
    EXPECT_TRUE(shown(u"empty"_s));
    EXPECT_EQ(shown(u"empty"_s)->property("text").toString(), u"No copy selected"_s);
    EXPECT_FALSE(shown(u"toolbar"_s));
    QQuickItem *header = shown(u"header"_s);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->height(), 58);
    // The two widths lie on either side of the switch at 520: just below it the header starts at
    // 20, and from 520 on at 28.
    for (const auto &[width, leading] : {std::pair{519.5, 20.0}, std::pair{520.0, 28.0}}) {
        pane->setWidth(width);
        EXPECT_EQ(header->x(), leading) << width;
    }
    QQuickItem *field = shown(u"searchField"_s);
    // The field's right edge, mapped into the pane, plus a margin of 16 must come to the pane's
    // width, which is 520 after the loop above.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->mapToItem(pane.get(), {field->width(), 0}).x() + 16 == pane->width(); }, 5000))
        << "the field stays at the end";

    QQuickItem *input = panelview::PanelViewRig::all(field, u"input"_s).value(0);
    EXPECT_FALSE(focused(input)) << "the value found at creation asks nothing";
    // Focus is taken away before each request, and there are two requests, so a signal that worked
    // only the first time would fail here.
    for (int bump = 0; bump < 2; ++bump) {
        window.contentItem()->forceActiveFocus();
        ui.raiseFocusSearch();
        EXPECT_TRUE(focused(input)) << bump;
    }
    type(u"xyz"_s);
    EXPECT_EQ(rig.model->query(), u"xyz"_s);
}

// Showing the text belongs to the body and not to the copy: leaving for another copy drops that
// body, and coming back makes a new one with the notice up.
TEST_F(LibraryDetailViewTest, ASensitiveCopyIsHiddenUntilShownForThisBodyOnly)
{
    const vavi::VaviItem other = rig.lib.text(u"plain"_s, at(13, 8));
    const vavi::VaviItem secret =
        rig.lib.add({.kind = VaviKind::text, .text = u"hunter2"_s, .date = at(13, 9), .isSensitive = true});
    ASSERT_TRUE(show());
    select(secret);
    EXPECT_TRUE(shown(u"notice"_s));
    EXPECT_FALSE(shown(u"editor"_s));
    EXPECT_EQ(shown(u"titleText"_s)->property("text").toString(), u"Sensitive copy"_s);

    click(u"show"_s);
    EXPECT_FALSE(shown(u"notice"_s));
    ASSERT_TRUE(shown(u"editor"_s));
    select(other);
    select(secret);
    EXPECT_TRUE(shown(u"notice"_s)) << "a new body hides it again";
}

TEST_F(LibraryDetailViewTest, TheTitleIsRenamedInPlace)
{
    const vavi::VaviItem item = rig.lib.text(u"derived title"_s, at(13, 9));
    ASSERT_TRUE(show());
    select(item);
    QQuickItem *field = nullptr;
    // The field is looked up after each click on the pencil, and focus is waited for because key
    // events go to whichever item has it.
    const auto begin = [&] {
        click(u"pencil"_s);
        field = shown(u"field"_s);
        return QTest::qWaitFor([&] { return focused(field); }, 5000);
    };
    enum class End { returnKey, escape, clickElsewhere };
    struct Case {
        QString typed;
        End end;
        std::optional<QString> stored;
    };
    // The cases build on each other. An empty name stores nothing at first, and at the end it
    // clears the one stored before it. Escape stores "Bar" just as Return would, so it closes the
    // field without undoing.
    const Case cases[] = {
        {QString(), End::returnKey, std::nullopt},
        {u"  Foo  "_s, End::returnKey, u"Foo"_s},
        {u"Bar"_s, End::escape, u"Bar"_s},
        {u"Baz"_s, End::clickElsewhere, u"Baz"_s},
        {QString(), End::returnKey, std::nullopt},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(begin());
        EXPECT_EQ(field->property("placeholderText").toString(), rig.detail->title());
        // Erases what the field holds, as the person would.
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        type(c.typed);
        switch (c.end) {
        case End::returnKey: QTest::keyClick(&window, Qt::Key_Return); break;
        case End::escape: QTest::keyClick(&window, Qt::Key_Escape); break;
        case End::clickElsewhere: click(u"date"_s); break;
        }
        librarytest::LibraryRig::settle();
        EXPECT_EQ(rig.lib.engine().item(item.id)->customTitle, c.stored) << c.typed.toStdString();
        EXPECT_FALSE(shown(u"field"_s));
    }
    EXPECT_EQ(shown(u"titleText"_s)->property("text").toString(), u"derived title"_s);
}

TEST_F(LibraryDetailViewTest, TheEditorSavesAfterTypingStopsAndShowsItsNotes)
{
    const vavi::VaviItem rich = rig.lib.text(u"styled"_s, at(13, 8), VaviKind::richText);
    const vavi::VaviItem item = rig.lib.text(u"abc"_s, at(13, 9));
    ASSERT_TRUE(show());
    select(item);
    EXPECT_FALSE(shown(u"note"_s)) << "an unedited plain text has no note";
    EXPECT_EQ(shown(u"counts"_s)->property("text").toString(), u"3 characters · 1 word · 1 line"_s);

    QQuickItem *editor = shown(u"editor"_s);
    ASSERT_TRUE(editor);
    click(u"editor"_s);
    // The click puts the cursor wherever it lands, so it is sent to the end before typing.
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    type(u" de"_s);
    // The save waits for 0.6 s without a key: at 0.59 s the engine still has the old text, and
    // 0.01 s later it has the new one.
    rig.scheduler.advance(0.59);
    EXPECT_EQ(rig.textOf(item), u"abc"_s);
    rig.scheduler.advance(0.01);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(rig.textOf(item), u"abc de"_s);
    EXPECT_TRUE(shown(u"editedBadge"_s));
    EXPECT_EQ(shown(u"note"_s)->property("text").toString(), u"Pastes your version. The original is kept."_s);

    click(u"revert"_s);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(rig.textOf(item), u"abc"_s);
    EXPECT_FALSE(shown(u"editedBadge"_s));

    select(rich);
    EXPECT_EQ(shown(u"note"_s)->property("text").toString(),
              u"Edits paste as plain text; Revert restores the formatting."_s);
    EXPECT_FALSE(shown(u"revert"_s));
    pane->setWidth(519);
    EXPECT_FALSE(shown(u"counts"_s)) << "compact";
}

TEST_F(LibraryDetailViewTest, ALongCopyIsShownAndEditedWithoutHoldingTheWindow)
{
    struct Case {
        const char *name;
        QString text;
    };
    const Case cases[] = {
        {"300,000 characters on one line", QString(u"abcdefghij"_s).repeated(30'000)},
        {"100,000 lines", QString(u"a short line\n"_s).repeated(100'000)},
    };
    const vavi::VaviItem plain = rig.lib.text(u"plain"_s, at(13, 8));
    QList<vavi::VaviItem> copies;
    for (const Case &c : cases)
        copies.append(rig.lib.text(c.text, at(13, 9)));
    ASSERT_TRUE(show());
    select(plain);
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const vavi::VaviItem &copy = copies.at(i);
        testenv::StallWatch watch;
        select(copy);
        QTest::qWait(500); // its first frames are drawn meanwhile
        // Laying the whole text out at once held the window 10 s and more; in pieces it is 100 to
        // 200 ms on the sanitized build. The stall is printed for a person; what is asserted is its
        // cause, so a busy machine cannot fail the test: no box in view holds the whole text.
        std::cout << cases[i].name << ": the longest stall was " << watch.longest().count() << " ms\n";
        // If the pane laid the text out as a whole, one box would hold all 300,000 characters of
        // the first case and this would not be less.
        EXPECT_LT(longestShownText(pane.get()), copy.plainText().size()) << cases[i].name;

        QQuickItem *piece = shown(u"piece"_s);
        ASSERT_TRUE(piece) << cases[i].name << ": shown in pieces";
        // Clicked near its top left corner, since the centre of a tall or wide piece can lie
        // outside the window.
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, piece->mapToScene({2, 2}).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused(piece); }, 5000));
        // Ctrl+Home has to lead to the start of the copy, and the saved text must be the typed
        // letter followed by everything else. That covers the joining of the pieces when an edit
        // is stored.
        QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
        type(u"Z"_s);
        rig.scheduler.advance(0.6);
        librarytest::LibraryRig::settle();
        EXPECT_EQ(rig.textOf(copy), u"Z"_s + copy.plainText()) << cases[i].name;
        select(plain);
    }
}

TEST_F(LibraryDetailViewTest, TheEditorSpacesItsLines)
{
    const vavi::VaviItem code = rig.lib.text(u"int a;\nint b;"_s, at(13, 8), VaviKind::code);
    const vavi::VaviItem prose = rig.lib.text(u"one\ntwo"_s, at(13, 9));
    ASSERT_TRUE(show());
    for (const auto &[item, spacing] : {std::pair{prose, 6.0}, std::pair{code, 4.0}}) {
        select(item);
        QQuickItem *editor = nullptr;
        for (QQuickItem *each : panelview::PanelViewRig::all(pane.get(), u"editor"_s)) {
            // More than one visible item can bear this name; the one wanted is the text box with a
            // textDocument, as the font and height below are read from it.
            if (each->isVisible() && each->property("textDocument").isValid())
                editor = each;
        }
        ASSERT_TRUE(editor);
        // Two lines of the font alone are less than two lines and the spacing between them.
        const QFontMetricsF metrics(editor->property("font").value<QFont>());
        EXPECT_GE(editor->property("contentHeight").toDouble(), 2 * metrics.height() + spacing) << spacing;
        // The upper bound keeps the spacing from being applied several times over: for prose the
        // height lies from 6 to less than 18 above two plain lines, for code from 4 to less than
        // 12.
        EXPECT_LT(editor->property("contentHeight").toDouble(), 2 * metrics.height() + 3 * spacing) << spacing;
    }
}

TEST_F(LibraryDetailViewTest, TheInformationGridPairsItsCells)
{
    const vavi::VaviItem item = rig.lib.text(u"abc"_s, at(13, 9), VaviKind::text, u"org.kde.kate"_s, u"Kate"_s);
    ASSERT_TRUE(show());
    select(item);
    const QList<QQuickItem *> lines = panelview::PanelViewRig::all(pane.get(), u"infoLine"_s);
    EXPECT_EQ(lines.size(), 3) << "six rows, two to a line";
    EXPECT_TRUE(shown(u"separator"_s)) << "the kind line names the application";
    // A copy on no board offers to add one; once it is on a board, the chip takes that place and
    // leads to the board.
    QQuickItem *add = shown(u"addToBoard"_s);
    ASSERT_TRUE(add);

    rig.detail->addToNewPinboard();
    librarytest::LibraryRig::settle();
    rig.model->setSelectedID(item.id);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown(u"addToBoard"_s));
    ASSERT_TRUE(shown(u"chip"_s));
    EXPECT_FALSE(shown(u"overflow"_s)) << "one board never shows +1";
    click(u"chip"_s);
    EXPECT_EQ(rig.model->section().which, vavi::VaviLibrarySection::Case::pinboard);
}

// The source row shows the application's icon; no other row looks the icon up or loads it only
// to hide it.
TEST_F(LibraryDetailViewTest, OnlyTheSourceRowAsksForTheApplicationsIcon)
{
    QTemporaryDir folder;
    const QString icon = folder.filePath(u"kate.png"_s);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(icon));
    // The icon is a real file, and the index names it before the pane is shown, so the lookup by
    // application id can succeed and a load can follow.
    pictures.index.icons.insert(u"org.kde.kate"_s, icon);
    const vavi::VaviItem item = rig.lib.text(u"abc"_s, at(13, 9), VaviKind::text, u"org.kde.kate"_s, u"Kate"_s);
    ASSERT_TRUE(show());
    select(item);
    QStringList withIcon;
    for (QQuickItem *cell : panelview::PanelViewRig::all(pane.get(), u"cell"_s)) {
        QQuickItem *glyph = panelview::PanelViewRig::all(cell, u"glyph"_s).value(0);
        QQuickItem *key = panelview::PanelViewRig::all(cell, u"key"_s).value(0);
        ASSERT_TRUE(glyph && key);
        if (glyph->property("hasIcon").toBool())
            withIcon.append(key->property("text").toString());
    }
    EXPECT_EQ(withIcon.join(u", "_s).toStdString(), "Source");
}

TEST_F(LibraryDetailViewTest, TheActionsRowFitsItsButtonsAndClearsItsNotice)
{
    const vavi::VaviItem item = rig.lib.text(u"abc"_s, at(13, 9));
    ASSERT_TRUE(show());
    select(item);
    QQuickItem *row = shown(u"buttons"_s);
    ASSERT_TRUE(row);
    const auto titles = [&] {
        QStringList shownTitles;
        for (QQuickItem *button : panelview::PanelViewRig::all(row, u"action"_s))
            shownTitles.append(button->property("title").toString() + u' ' + button->property("key").toString());
        return shownTitles;
    };
    EXPECT_EQ(titles(), (QStringList{u"Paste ↩"_s, u"Copy Ctrl+C"_s, u"Paste as Plain Text Shift+↩"_s}));
    pane->setWidth(100); // too narrow for any: the paste button alone
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles() == QStringList{u"Paste ↩"_s}; }, 5000)) << titles().join(u", "_s).toStdString();
    pane->setWidth(640);
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles().size() == 3; }, 5000));

    QQuickItem *copy = panelview::PanelViewRig::all(row, u"action"_s).value(1);
    ASSERT_TRUE(copy);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(copy));
    QQuickItem *notice = panelview::PanelViewRig::all(pane.get(), u"notice"_s).value(0);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->property("text").toString(), QString());
    // The notice clears by the rig's scheduler, so 2.4 s pass here without a real wait.
    rig.scheduler.advance(2.4);
    EXPECT_EQ(notice->property("text").toString(), QString());
}

// Across the pane's widths the row shows the widest variant whose buttons fit its room, and none
// of the wider ones would have: checked against the widths the shown rows really take.
TEST_F(LibraryDetailViewTest, TheActionsRowShowsTheWidestVariantThatFits)
{
    const vavi::VaviItem item = rig.lib.text(u"abc"_s, at(13, 9));
    ASSERT_TRUE(show());
    select(item);
    // One step of the sweep. Variants are numbered from the widest, so a smaller chosen means a
    // wider row.
    struct Seen {
        double width;
        int chosen;
        double room;
    };
    std::vector<Seen> seen;
    std::map<int, double> rowWidths;
    // The width of a variant is known only once it has been shown, so the sweep of 101 widths,
    // from 200 to 900 in steps of 7, collects first and the checks come after.
    for (double width = 200; width <= 900; width += 7) {
        pane->setWidth(width);
        QCoreApplication::processEvents();
        // The buttons' row takes its width when it is laid out, at the next frame: on a busy
        // machine that can come after this reads it.
        testenv::ViewSnippets::polish(pane.get());
        QQuickItem *actionsRow = shown(u"actions"_s);
        QQuickItem *row = shown(u"buttons"_s);
        ASSERT_TRUE(actionsRow && row) << width;
        const int chosen = actionsRow->property("chosen").toInt();
        seen.push_back({width, chosen, actionsRow->property("room").toDouble()});
        rowWidths[chosen] = row->implicitWidth();
    }
    ASSERT_GE(rowWidths.size(), 3u) << "the sweep passes several variants";
    // The highest number seen is the narrowest variant. It may be shown even where it does not
    // fit, as nothing narrower came up, so it is exempt from the fit check.
    const int last = rowWidths.rbegin()->first;
    for (const Seen &s : seen) {
        if (s.chosen != last) {
            EXPECT_LE(rowWidths.at(s.chosen), s.room) << s.width;
        }
        // If variants 0, 1 and 2 were seen and 1 is chosen, 1 must fit the room and 0 must be
        // wider than it; 2 is narrower and is not looked at.
        for (const auto &[wider, rowWidth] : rowWidths) {
            if (wider < s.chosen) {
                EXPECT_GT(rowWidth, s.room) << s.width << " variant " << wider;
            }
        }
    }
}

TEST_F(LibraryDetailViewTest, ThePinFollowsTheEngine)
{
    const vavi::VaviItem item = rig.lib.text(u"abc"_s, at(13, 9));
    ASSERT_TRUE(show());
    select(item);
    QQuickItem *pin = shown(u"pin"_s);
    ASSERT_TRUE(pin);
    // Looked up once: the same item changes its symbol and colour in place, so the pointer is used
    // through both clicks.
    QQuickItem *symbol = panelview::PanelViewRig::all(pin, u"symbol"_s).value(0);
    EXPECT_FALSE(shown(u"share"_s)) << "no way to share here";
    for (const bool pinned : {true, false}) {
        click(u"pin"_s);
        librarytest::LibraryRig::settle();
        EXPECT_EQ(symbol->property("name").toString(), pinned ? u"pin.fill"_s : u"pin"_s);
        EXPECT_EQ(pin->property("help").toString(), pinned ? u"Unpin (Ctrl+P)"_s : u"Pin (Ctrl+P)"_s);
        // Compared with the flag and not just checked for orange, so the colour must also be gone
        // after unpinning.
        EXPECT_EQ(symbol->property("color").value<QColor>() == QColor(0xFF, 0x95, 0x00), pinned) << "orange while pinned";
    }
}

TEST_F(LibraryDetailViewTest, RowsFromTheCopyKeepTheirWordsAsCopied)
{
    // A folder and another program's name that happen to hold the other platform's words and
    // keys: they are the copy's and that program's, so the wording table leaves them be.
    const vavi::VaviItem file = rig.lib.add({.kind = VaviKind::file,
                                             .filePaths = QStringList{u"/home/ada/⌘ Projects/plan.txt"_s},
                                             .appID = u"org.example.notes"_s,
                                             .appName = u"Show in Finder notes"_s,
                                             .date = at(13, 9)});
    ASSERT_TRUE(show());
    select(file);
    QMap<QString, QString> values;
    for (QQuickItem *cell : panelview::PanelViewRig::all(pane.get(), u"cell"_s)) {
        QQuickItem *key = panelview::PanelViewRig::all(cell, u"key"_s).value(0);
        QQuickItem *text = panelview::PanelViewRig::all(cell, u"text"_s).value(0);
        if (key && text)
            values.insert(key->property("text").toString(), text->property("text").toString());
    }
    // The home part of the path is shortened to ~ while the rest of the folder name stays as it
    // was.
    EXPECT_EQ(values.value(u"Where"_s), u"~/⌘ Projects"_s);
    EXPECT_EQ(values.value(u"Source"_s), u"Show in Finder notes"_s);
}

} // namespace
