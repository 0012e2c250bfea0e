#include "tests/app/library/window/LibraryWindowX11Rig.h"

#include "app/library/detail/DraftPieces.h"
#include "kit/foundation/EnumNames.h"
#include "tests/support/HeardWarnings.h"
#include "tests/support/StallWatch.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

#include <iostream>

using namespace Qt::StringLiterals;
using vavi::VaviKind;

namespace {

// What browsing, typing and pasting in the detail pane of the real window do to the copies.
class LibraryDetailX11 : public LibraryWindowX11Rig {
protected:
    ~LibraryDetailX11() override
    {
        for (QProcess *owner : {&m_owner, &m_selectionOwner}) {
            if (owner->state() != QProcess::NotRunning) {
                owner->kill();
                owner->waitForFinished(5000);
            }
        }
    }

    vavi::VaviItem keep(VaviKind kind, const QString &text)
    {
        vavi::VaviItem::Content content{.kind = kind, .text = text};
        if (kind == VaviKind::richText)
            content.rtf = QByteArray("{\\rtf1\\ansi {\\b ") + text.toUtf8() + "}}";
        return LibraryWindowX11Rig::keep(std::move(content));
    }

    // Clicks into the editor's first box, as the person does before typing; true once it has the
    // keyboard.
    bool clickIntoText()
    {
        QQuickItem *box = textBox();
        if (!box)
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, box->mapToScene({4, 4}).toPoint());
        return QTest::qWaitFor([&] { return box->hasActiveFocus(); }, 5000);
    }

    // Another program, xclip, takes the clipboard or the X selection (PRIMARY) with `text` and
    // serves it until it is ended.
    bool copyElsewhere(const QString &text, QClipboard::Mode mode)
    {
        QProcess &owner = mode == QClipboard::Selection ? m_selectionOwner : m_owner;
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished(5000);
        }
        owner.start(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, mode == QClipboard::Selection ? u"primary"_s : u"clipboard"_s});
        if (!owner.waitForStarted(5000))
            return false;
        owner.write(text.toUtf8());
        owner.closeWriteChannel();
        return QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text(mode) == text; }, 10000);
    }

    // The last text box the editor shows: the piece of the highest index made, or the one box.
    QQuickItem *lastTextBox() const
    {
        QQuickItem *last = nullptr;
        for (QQuickItem *each : panelview::PanelViewRig::all(window()->contentItem(), u"piece"_s)) {
            if (each->isVisible() && (!last || each->property("index").toInt() > last->property("index").toInt()))
                last = each;
        }
        return last ? last : textBox();
    }

    // The point of the window over unit `position` of a box's text.
    QPoint pointOf(QQuickItem *box, int position) const
    {
        QRectF cursor;
        QMetaObject::invokeMethod(box, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor), Q_ARG(int, position));
        return box->mapToScene(cursor.center()).toPoint();
    }

    // The first text box the editor shows: a piece's, or the one box of a text shown whole.
    QQuickItem *textBox() const
    {
        if (QQuickItem *piece = shown(u"piece"_s))
            return piece;
        for (QQuickItem *each : panelview::PanelViewRig::all(window()->contentItem(), u"editor"_s)) {
            if (each->isVisible() && each->property("textDocument").isValid())
                return each;
        }
        return nullptr;
    }

    // Twenty-four lines of Python.
    static QString python()
    {
        QString code = u"import sys\n\n"_s;
        for (int i = 0; i < 11; ++i)
            code += u"def step_%1(value):\n    return value + %1\n"_s.arg(i);
        return code;
    }

    QProcess m_owner;
    QProcess m_selectionOwner;
};

TEST_F(LibraryDetailX11, BrowsingBetweenCopiesChangesNone)
{
    struct Copy {
        VaviKind kind;
        QString text;
    };
    struct Case {
        const char *name;
        Copy first;
        Copy second;
    };
    const QString code = python();
    const QString longText = QString(30'000, u'a');
    QString longCode;
    while (longCode.size() < 30'000)
        longCode += code;
    const Case cases[] = {
        {"long text and code", {VaviKind::text, longText}, {VaviKind::code, code}},
        {"long code and text", {VaviKind::code, longCode}, {VaviKind::text, u"a short note"_s}},
        {"rich text and code", {VaviKind::richText, u"Styled words"_s}, {VaviKind::code, code}},
        {"text and link", {VaviKind::text, u"plain words"_s}, {VaviKind::link, u"https://example.com/a?utm_source=mail"_s}},
        {"long text and rich text", {VaviKind::text, longText}, {VaviKind::richText, u"Bold words"_s}},
        {"long text and long code", {VaviKind::text, longText}, {VaviKind::code, longCode}},
        {"code and link", {VaviKind::code, code}, {VaviKind::link, u"https://example.org/"_s}},
    };
    // Each case's copies differ from every other's: the history keeps one copy of a text.
    std::vector<std::pair<vavi::VaviItem, vavi::VaviItem>> pairs;
    for (const Case &c : cases) {
        const auto marked = [n = pairs.size()](const Copy &copy) -> QString {
            return copy.text + (copy.kind == VaviKind::link ? u"#%1"_s : u"\n%1"_s).arg(n);
        };
        const vavi::VaviItem first = keep(c.first.kind, marked(c.first));
        pairs.emplace_back(first, keep(c.second.kind, marked(c.second)));
    }
    ASSERT_NO_FATAL_FAILURE(open(QRect(40, 40, 1200, 760)));

    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto &[first, second] = pairs.at(i);
        // The newer copy lies above the older one: Up and Down go back and forth between them,
        // as a click on each would.
        select(first);
        for (const int move : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
            key(move);
        ASSERT_EQ(controller->model().selectedID(), first.id) << cases[i].name;
        EXPECT_FALSE(detail()->edited()) << cases[i].name;
        for (const vavi::VaviItem &each : {first, second}) {
            const std::optional<vavi::VaviItem> copy = now(each);
            ASSERT_TRUE(copy) << cases[i].name;
            EXPECT_EQ(copy->plainText().size(), each.plainText().size())
                << cases[i].name << ": " << kit::enumName(each.kind).toStdString();
            EXPECT_TRUE(copy->plainText() == each.plainText()) << cases[i].name << ": " << kit::enumName(each.kind).toStdString();
            EXPECT_FALSE(copy->original.has_value()) << cases[i].name << ": " << kit::enumName(each.kind).toStdString();
        }
    }
}

// Both ways a long text is pasted into the editor go through the pieces: the paste key, and a
// middle click, which pastes the X selection where it points.
TEST_F(LibraryDetailX11, ALongPasteAndTheKeysAfterItAreKept)
{
    enum class Way { pasteKey, middleClick };
    struct Place {
        const char *name;
        QString text;
        // Where the paste goes: the end of the text, or its start.
        bool atEnd;
    };
    const Place places[] = {
        {"into a short copy", u"short note"_s, true},
        {"into a piece of a long copy", QString(30'000, u'b'), false},
    };
    const std::pair<Way, const char *> ways[] = {{Way::pasteKey, "Ctrl+V"}, {Way::middleClick, "a middle click"}};
    struct Case {
        std::string name;
        Way way;
        QString text;
        bool atEnd;
        vavi::VaviItem copy;
    };
    std::vector<Case> cases;
    for (const auto &[way, wayName] : ways) {
        for (const Place &place : places) {
            // The history keeps one copy of a text: each case's copy is its own.
            const QString text = place.text + u"\n%1"_s.arg(cases.size());
            cases.push_back({std::string(wayName) + " " + place.name, way, text, place.atEnd, keep(VaviKind::text, text)});
        }
    }
    const QString pasted(300'000, u'a');
    ASSERT_NO_FATAL_FAILURE(open(QRect(40, 40, 1200, 760)));
    ASSERT_TRUE(copyElsewhere(pasted, QClipboard::Clipboard));

    for (const Case &c : cases) {
        select(c.copy);
        ASSERT_TRUE(clickIntoText()) << c.name;
        // The place the paste goes to: the cursor, or the point a click is made at.
        QTest::keyClick(window(), c.atEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        QQuickItem *box = c.atEnd ? lastTextBox() : textBox();
        ASSERT_TRUE(box) << c.name;
        const QPoint point = pointOf(box, c.atEnd ? box->property("length").toInt() : 0);
        // Selected in another program last: a click of the test's may have selected text here.
        if (c.way == Way::middleClick) {
            ASSERT_TRUE(copyElsewhere(pasted, QClipboard::Selection)) << c.name;
        }

        testenv::StallWatch watch;
        switch (c.way) {
        case Way::pasteKey:
            QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::middleClick:
            QTest::mouseClick(window(), Qt::MiddleButton, Qt::NoModifier, point);
            break;
        }
        QTest::qWait(300); // the frames after the paste are drawn meanwhile
        std::cout << c.name << ": the longest stall of the paste was " << watch.longest().count() << " ms\n";

        for (const char letter : {'x', 'y', 'z'})
            QTest::keyClick(window(), letter);
        scheduler.advance(0.6);
        settle();
        const QString expected = c.atEnd ? c.text + pasted + u"xyz"_s : pasted + u"xyz"_s + c.text;
        const std::optional<vavi::VaviItem> copy = now(c.copy);
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(copy->plainText().size(), expected.size()) << c.name;
        EXPECT_TRUE(copy->plainText() == expected) << c.name;
        // Pasted text is laid out a piece at a time, never as one box.
        for (QQuickItem *each : panelview::PanelViewRig::all(window()->contentItem(), u"piece"_s))
            EXPECT_LE(each->property("text").toString().size(), 2 * app::DraftPieces::pieceLength) << c.name;
    }
}

// A text that grows past what one box shows, or shrinks back under it, moves to the other kind
// of box under the person's fingers: the keys after that go on where they were.
TEST_F(LibraryDetailX11, TypingGoesOnWhenTheTextMovesBetweenOneBoxAndPieces)
{
    struct Case {
        const char *name;
        QString text;
        QList<int> keys;
        QString expected;
    };
    const QString whole(app::DraftPieces::wholeLength - 1, u'c');
    const QString pieced(app::DraftPieces::wholeLength + 1, u'd');
    const Case cases[] = {
        {"into pieces", whole, {Qt::Key_X, Qt::Key_Y, Qt::Key_Z}, whole + u"xyz"_s},
        {"back into one box", pieced, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Q}, pieced.chopped(2) + u"q"_s},
    };
    std::vector<vavi::VaviItem> copies;
    for (const Case &c : cases)
        copies.push_back(keep(VaviKind::text, c.text));
    ASSERT_NO_FATAL_FAILURE(open(QRect(40, 40, 1200, 760)));

    for (std::size_t i = 0; i < copies.size(); ++i) {
        const Case &c = cases[i];
        select(copies.at(i));
        ASSERT_TRUE(clickIntoText()) << c.name;
        // The end of the whole text: the last piece's end, when it is in pieces.
        QTest::keyClick(window(), Qt::Key_End, Qt::ControlModifier);
        if (shown(u"piece"_s)) {
            const QList<QQuickItem *> boxes = panelview::PanelViewRig::all(window()->contentItem(), u"pieces"_s);
            ASSERT_FALSE(boxes.isEmpty());
            QMetaObject::invokeMethod(boxes.constFirst(), "positionViewAtEnd");
            QCoreApplication::processEvents();
            QQuickItem *last = nullptr;
            for (QQuickItem *each : panelview::PanelViewRig::all(window()->contentItem(), u"piece"_s)) {
                if (each->isVisible() && (!last || each->property("index").toInt() > last->property("index").toInt()))
                    last = each;
            }
            ASSERT_TRUE(last);
            last->forceActiveFocus();
            last->setProperty("cursorPosition", last->property("length"));
        }
        for (const int each : c.keys)
            QTest::keyClick(window(), static_cast<Qt::Key>(each));
        scheduler.advance(0.6);
        settle();
        const std::optional<vavi::VaviItem> copy = now(copies.at(i));
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(copy->plainText().size(), c.expected.size()) << c.name;
        EXPECT_TRUE(copy->plainText() == c.expected) << c.name << ": ends " << copy->plainText().right(5).toStdString();
    }
}

// The note under the editor shares its row with the counts; Ctrl+2 then Ctrl+1 makes the pane
// anew at the window's width, where the two were printed over each other.
TEST_F(LibraryDetailX11, TheNoteAndTheCountsNeverOverlapAfterALayoutSwitch)
{
    const vavi::VaviItem rich = keep(VaviKind::richText, u"Some styled words in a rich copy."_s);
    const vavi::VaviItem edited = keep(VaviKind::text, u"A text as it was copied."_s);
    engine.engine->edits().edit(edited, u"A text as it was edited."_s);
    // The list at its narrowest, so that every width leaves the pane room for the counts.
    controller->setListWidth(0);
    ASSERT_NO_FATAL_FAILURE(open(QRect(0, 0, 1120, 760)));
    const testenv::HeardWarnings warnings;
    for (const vavi::VaviItem &copy : {rich, edited}) {
        const std::string name = kit::enumName(copy.kind).toStdString();
        select(copy);
        for (const int width : {1120, 1200, 1280}) {
            window()->resize(width, 760);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window()->width() == width; }, 5000)) << width;
            key(Qt::Key_2, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"gridPage"_s); }, 5000)) << width;
            key(Qt::Key_1, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"note"_s) && shown(u"counts"_s); }, 5000))
                << name << " " << width << ": the pane is " << shown(u"detailPane"_s)->width() << " wide";
            ASSERT_TRUE(drawn()) << width;
            QQuickItem *note = shown(u"note"_s);
            QQuickItem *counts = shown(u"counts"_s);
            const QRectF noteDrawn(note->mapToScene({0, 0}), QSizeF(note->property("contentWidth").toDouble(), note->height()));
            EXPECT_FALSE(noteDrawn.intersects(onScene(counts))) << name << " " << width << ": the note ends at "
                                                                << noteDrawn.right() << ", the counts begin at "
                                                                << onScene(counts).left();
            EXPECT_FALSE(onScene(note).intersects(onScene(counts))) << name << " " << width;
            if (QQuickItem *revert = shown(u"revert"_s)) {
                EXPECT_FALSE(onScene(revert).intersects(onScene(counts))) << name << " " << width;
                EXPECT_FALSE(onScene(revert).intersects(noteDrawn)) << name << " " << width;
            }
            EXPECT_FALSE(note->property("truncated").toBool()) << name << " " << width << ": room for the whole note";
        }
    }
    EXPECT_EQ(warnings.containing(u"Polish loop"_s), QStringList()) << "a layout gave up";
}

} // namespace
