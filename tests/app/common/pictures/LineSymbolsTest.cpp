/*
 * Makes sure that symbol names used in core and in the views have a bundled drawing, and that the
 * drawings come out in the colour asked for. Names are gathered from three sides: by running
 * core's action catalogue, kinds and filters, by searching the QML text, and from two handwritten
 * lists. They are merged into one set and looked up one by one. The other tests cover names that
 * must not resolve, the rendered pixels, and a LineSymbol in a real window.
 */
#include "app/common/qml/CommonQmlModule.h"
#include "app/common/pictures/LineSymbols.h"

#include "core/analysis/search/VaviFilter.h"
#include "core/models/panel/VaviPanelActions.h"
#include "core/records/VaviKind.h"
#include "kit/house/HouseAppearance.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

VaviItem copyOf(VaviKind kind, std::optional<QString> text, std::optional<QStringList> paths = std::nullopt)
{
    VaviItem out;
    // The id is fixed, so the copies differ only in what the caller passes in.
    out.id = QUuid::fromString(u"{5E0C0F1A-0000-4000-8000-000000000001}"_s);
    out.kind = kind;
    out.text = std::move(text);
    if (kind == VaviKind::image)
        out.image = VaviImageInfo{};
    // Without paths the field keeps its default, so only the file copy in the sweep below sets it.
    if (paths)
        out.filePaths = *paths;
    return out;
}

// Every symbol name core hands the views: the action catalogue over copies that reach each of
// its rows, the kinds and the filters.
std::set<QString> coreSymbolNames()
{
    const testenv::DefaultLocale c(QLocale::c());
    const QList<Pinboard> boards;
    const VaviItem copies[] = {
        copyOf(VaviKind::text, u"  banana apple\nbanana apple\nbanana apple\n  cherry  "_s),
        copyOf(VaviKind::text, u"line one\r\nline two\nline two"_s),
        copyOf(VaviKind::link, u"https://example.com/page?utm_source=news&id=4"_s),
        copyOf(VaviKind::image, std::nullopt),
        copyOf(VaviKind::file, std::nullopt, QStringList{u"/home/user/notes.txt"_s}),
        copyOf(VaviKind::color, u"#FF8800"_s),
        copyOf(VaviKind::code, u"int main() { return 0; }"_s),
    };
    std::set<QString> names;
    for (const VaviItem &copy : copies) {
        // Both pin states are swept because the catalogue is given the state and may answer with
        // other rows and symbols for it.
        for (const auto pin : {VaviPanelActions::PinState::unpinned, VaviPanelActions::PinState::pinned}) {
            for (const VaviPanelAction &action :
                 VaviPanelActions::list(copy, pin, boards, std::nullopt, VaviPanelActions::ReturnAction::paste)) {
                // The symbol is optional, and a row without one has nothing to look up.
                if (action.symbol)
                    names.insert(*action.symbol);
            }
        }
    }
    // Going through all cases means a kind the enumeration gains later is checked here without a
    // change to this test; the filters below work the same way.
    for (const VaviKind kind : kit::allCases<VaviKind>())
        names.insert(symbolName(kind));
    for (const VaviFilter filter : kit::allCases<VaviFilter>())
        names.insert(symbol(filter));
    return names;
}

// Every literal symbol name the module's views write (`symbol: "pin"`, `name: "xmark"` …).
std::set<QString> viewSymbolNames()
{
    // Group 1 captures lower-case letters and digits in parts joined by single dots, so symbol:
    // "pin.fill" gives pin.fill. A name chosen by an expression after the colon is not matched,
    // which is why the handwritten lists are needed too. The pattern has no word boundary in
    // front, so a property such as hostname with a lower-case literal would also be taken for a
    // symbol.
    static const QRegularExpression literal(
        uR"re((?:symbol|trailingSymbol|fallback|name|symbolName)\s*:\s*"([a-z0-9]+(?:\.[a-z0-9]+)*)")re"_s);
    std::set<QString> names;
    for (const QString &module : {u":/Pellmar/Common"_s, u":/Pellmar/Panel"_s, u":/Pellmar/Library"_s}) {
        // No subdirectory flag is set, so only QML files lying directly in the module's folder are
        // read.
        QDirIterator files(module, {u"*.qml"_s}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : literal.globalMatch(text))
                names.insert(match.captured(1));
        }
    }
    return names;
}

// The names the panel's views draw by their own choice: row pictures, banners, search bar,
// results, empty states, the action list, paste stack and library switches.
const char16_t *const viewNames[] = {
    u"lock", u"at", u"phone", u"text.alignleft", u"link", u"photo", u"doc", u"circle.lefthalf.filled",
    u"chevron.left.forwardslash.chevron.right", u"square.grid.2x2", u"pin", u"pause", u"pause.fill",
    u"play.fill", u"hand.raised", u"nosign", u"magnifyingglass", u"xmark", u"calendar", u"checkmark",
    u"chevron.down", u"chevron.up", u"chevron.right", u"plus", u"doc.on.doc", u"square.stack", u"tray",
    u"eye.slash", u"gearshape", u"line.3.horizontal", u"list.clipboard", u"sidebar.left",
    u"checkmark.shield", u"list.bullet",
};

// The names the library, settings and welcome windows draw: the sixteen pinboard symbols, the
// sidebar, the detail toolbar and actions, the settings pages' badges and the welcome's symbols.
const char16_t *const windowNames[] = {
    u"briefcase.fill", u"chevron.left.forwardslash.chevron.right", u"circle.lefthalf.filled",
    u"bubble.left.fill", u"book.fill", u"house.fill", u"envelope.fill", u"star.fill", u"link", u"photo.fill",
    u"mappin", u"cart.fill", u"lightbulb.fill", u"terminal.fill", u"heart.fill", u"folder.fill",
    u"tray", u"calendar", u"pin", u"pin.fill", u"text.alignleft", u"photo", u"doc", u"plus", u"minus",
    u"sidebar.left", u"square.grid.2x2", u"list.bullet", u"line.3.horizontal", u"chevron.left",
    u"chevron.right", u"chevron.up", u"chevron.down", u"chevron.up.chevron.down", u"pencil", u"trash",
    u"doc.on.doc", u"doc.on.clipboard", u"square.and.arrow.up", u"square.and.arrow.down",
    u"rectangle.stack.badge.plus", u"square.stack", u"xmark", u"xmark.circle.fill", u"checkmark",
    u"checkmark.circle.fill", u"checkmark.shield", u"magnifyingglass", u"gearshape", u"eye.slash",
    u"lock", u"lock.fill", u"pause.fill", u"play.fill", u"arrow.up", u"list.clipboard",
    u"slider.horizontal.3", u"hand.raised.fill", u"clock", u"info", u"keyboard", u"accessibility", u"app",
};

TEST(LineSymbols, EveryNameInUseHasADrawing)
{
    std::set<QString> names = coreSymbolNames();
    // The sweep reaches the catalogue's transform and open rows, not only the fixed ones.
    for (const QString &reached : {u"checkmark.shield"_s, u"text.badge.minus"_s, u"arrow.up.right.square"_s,
                                  u"square.and.arrow.down"_s, u"pin.slash"_s, u"folder"_s})
        EXPECT_TRUE(names.contains(reached)) << reached.toStdString();
    // Merging moves over the names not yet in the set, so one used by both core and a view is
    // looked up once.
    names.merge(viewSymbolNames());
    for (const char16_t *name : viewNames)
        names.insert(QString::fromUtf16(name));
    for (const char16_t *name : windowNames)
        names.insert(QString::fromUtf16(name));
    // A non-fatal check, so one run reports all the names that lack a drawing.
    for (const QString &name : names)
        EXPECT_TRUE(app::LineSymbols::drawing(name)) << name.toStdString();
}

TEST(LineSymbols, NamesOnlyReachTheBundledDrawings)
{
    // Several of these are variations on xmark, which does exist. They would reach its file if the
    // name were pasted into a path unchecked or compared without regard to case.
    for (const QString &name : {u""_s, u"no.such.symbol"_s, u"../symbols/xmark"_s, u"xmark/"_s, u".xmark"_s,
                               u"XMARK"_s, u"xmark.svg"_s, u"xmark..x"_s, u"/Pellmar/Common/symbols/xmark"_s})
        EXPECT_FALSE(app::LineSymbols::drawing(name)) << name.toStdString();
    EXPECT_EQ(app::LineSymbols::drawing(u"xmark"), u":/Pellmar/Common/symbols/xmark.svg"_s);
}

TEST(LineSymbols, DrawsInTheGivenColour)
{
    const QColor tint(0x0A, 0x6C, 0xF0);
    const QImage image = app::LineSymbols::render(u"plus", QSize(48, 48), tint);
    ASSERT_EQ(image.size(), QSize(48, 48));
    // The middle of the cross is drawn in the tint, a corner is left clear.
    EXPECT_EQ(image.pixelColor(24, 24).rgb(), tint.rgb());
    EXPECT_EQ(image.pixelColor(24, 24).alpha(), 255);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    QColor faint = tint;
    faint.setAlphaF(0.5);
    // Half of 255 is 127.5, so 128 with a margin of 2 allows for rounding in either direction.
    EXPECT_NEAR(app::LineSymbols::render(u"plus", QSize(48, 48), faint).pixelColor(24, 24).alpha(), 128, 2);
    EXPECT_TRUE(app::LineSymbols::render(u"no.such.symbol", QSize(48, 48), tint).isNull());
}

// A symbol in a view shows its tint on screen, in the software renderer too (no shader).
TEST(LineSymbols, ViewDrawsTheTintedSymbol)
{
    // Qt wants the graphics API chosen before the first QQuickWindow is constructed, so this comes
    // ahead of everything else.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Declared before the engine that is given its address, so it is still alive when the engine
    // is destroyed.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    app::CommonQmlModule::install(engine, &appearance);
    QQuickWindow window;
    window.resize(100, 100);
    window.setColor(Qt::white);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Pellmar.Common
Item {
    LineSymbol { objectName: "plus"; x: 10; y: 10; name: "plus"; size: 40; color: "#ff0000" }
    LineSymbol { objectName: "unknown"; x: 60; y: 10; name: "no.such"; size: 40; color: "#ff0000" }
}
)", QUrl(u"qrc:/LineSymbolsTest.qml"_s));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // This sets the visual parent only, which is what gets the item drawn in the window. The
    // unique_ptr still owns it and, declared after the window, destroys it first.
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The drawing is made on Qt's picture thread, and shows once it is ready.
    const QQuickItem *tinted = root->findChild<QQuickItem *>(u"plus"_s)->findChild<QQuickItem *>(u"tinted"_s);
    ASSERT_TRUE(tinted);
    // The value 1 is Image.Ready in Qt Quick. Grabbing the window earlier could catch it before
    // the symbol is there.
    ASSERT_TRUE(QTest::qWaitFor([tinted] { return tinted->property("status").toInt() == 1; }, 5000));
    QCoreApplication::processEvents();
    const QImage image = window.grabWindow();
    // The symbol starts at 10 and is 40 wide, so its middle is at 30. The point at 12 lies just
    // inside its corner, where the cross leaves the window's white showing. These coordinates
    // assume one device pixel per unit.
    const QColor middle = image.pixelColor(30, 30);
    EXPECT_GT(middle.red(), 240);
    EXPECT_LT(middle.green(), 15);
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::white));
    // An unknown name takes up no width, so it leaves no gap in a layout that goes by implicit
    // size.
    EXPECT_EQ(root->findChild<QQuickItem *>(u"unknown"_s)->implicitWidth(), 0);
}

} // namespace
