/*
 * Checks the detail pane's actions menu at three levels: the entries built from a
 * LibraryMenuState, the choice of text transforms to offer, and the effect of choosing one through
 * the model. The first two call plain functions with hand-made state, and whole menus are compared
 * as one line of text. The transforms are worked out by offeredTransforms and handed to
 * detailActionsMenu as a separate list, so each can be tested without the other. The last test
 * runs over DetailRig, where the chosen entry reaches the engine's copy.
 */
#include "app/library/detail/DetailActionsMenu.h"

#include "DetailRig.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/records/VaviTitle.h"

#include <gtest/gtest.h>

using app::LibraryMenuEntry;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The menu as one line: titles, "-" for a separator, a submenu's titles in brackets.
QString line(const QList<LibraryMenuEntry> &entries)
{
    QStringList titles;
    for (const LibraryMenuEntry &entry : entries) {
        // Only separators are told apart by command; a heading or a transform appears by its title
        // alone, so a test that cares about the command must check it separately.
        QString title = entry.command == LibraryMenuEntry::Command::separator ? u"-"_s : entry.title;
        // The call to itself puts a submenu in brackets after its parent's title, as in "Add to
        // Pinboard[A|B|-|New Pinboard]".
        if (!entry.entries.isEmpty())
            title += u'[' + line(entry.entries) + u']';
        titles.append(title);
    }
    return titles.join(u'|');
}

TEST(DetailActionsMenuTest, EntriesFollowTheCopyAndTheLibrary)
{
    struct Case {
        vavi::VaviItem::Content content;
        bool pinned;
        bool trusted;
        // How many boards to make, named A, B and so on; with none, the submenu holds only New
        // Pinboard and no separator.
        int boards;
        QString menu;
    };
    // The ending shared by the cases that have Quick Look but nothing to save. The sensitive text,
    // which has no Quick Look, and the image, which adds Save as File, spell out their own.
    const QString tail = u"-|Quick Look|-|Forget"_s;
    // The two links differ only in their address: the https one gets Open in Firefox, while the
    // javascript one loses the entry altogether instead of keeping it without an address.
    const Case cases[] = {
        {{.kind = VaviKind::text, .text = u"hunter2"_s, .isSensitive = true}, false, true, 0,
         u"Paste|Paste as Plain Text|Copy|-|Pin|Add to Pinboard[New Pinboard]|-|Forget"_s},
        {{.kind = VaviKind::code, .text = u"x = 1"_s}, true, false, 2,
         u"Copy to Paste|Copy|-|Unpin|Add to Pinboard[A|B|-|New Pinboard]|"_s + tail},
        {{.kind = VaviKind::link, .text = u"https://example.org/"_s}, false, true, 0,
         u"Paste|Paste as Plain Text|Copy|Open in Firefox|-|Pin|Add to Pinboard[New Pinboard]|"_s + tail},
        {{.kind = VaviKind::link, .text = u"javascript:alert(1)"_s}, false, true, 0,
         u"Paste|Paste as Plain Text|Copy|-|Pin|Add to Pinboard[New Pinboard]|"_s + tail},
        {{.kind = VaviKind::image, .text = std::nullopt}, false, true, 0,
         u"Paste|Copy|-|Pin|Add to Pinboard[New Pinboard]|-|Quick Look|Save as File…|-|Forget"_s},
    };
    for (const Case &c : cases) {
        const vavi::VaviItem item = vavi::VaviItem::make(c.content);
        QList<vavi::Pinboard> boards;
        for (int i = 0; i < c.boards; ++i)
            boards.append({.id = QUuid::createUuid(), .name = QString(QChar(u'A' + i)), .color = {}, .symbol = {}, .itemIDs = {}});
        // Trust reaches the menu only through the paste title. With canShare false there is no
        // Share entry; the next test sets it to true and expects one after Quick Look.
        const app::LibraryMenuState state{.item = item,
                                          .pinned = c.pinned,
                                          .boards = boards,
                                          .shownBoard = std::nullopt,
                                          .pasteTitle = c.trusted ? u"Paste"_s : u"Copy to Paste"_s,
                                          .browserName = u"Firefox"_s,
                                          .canShare = false};
        // The empty list of transforms leaves out the whole section, its heading and separator
        // included.
        EXPECT_EQ(line(app::detailActionsMenu(state, {})), c.menu);
    }
}

TEST(DetailActionsMenuTest, TransformsAreOfferedWhenTheyChangeTheTextOrItIsTooLongToTry)
{
    // A fixed locale keeps the case changes the same on whatever machine runs the test.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const auto offeredFor = [&](const QString &text) {
        return app::offeredTransforms(vavi::VaviItem::make({.kind = VaviKind::text, .text = text}), locale);
    };
    const QList<vavi::VaviTransform> upper = offeredFor(u"HELLO THERE"_s);
    EXPECT_FALSE(upper.contains(vavi::VaviTransform::uppercase)) << "an unchanged result is left out";
    EXPECT_TRUE(upper.contains(vavi::VaviTransform::lowercase));

    // One character past the limit, and all capitals: uppercase would change nothing, yet it is
    // expected among the offers because a text this long is not tried first.
    const vavi::VaviItem longText =
        vavi::VaviItem::make({.kind = VaviKind::text, .text = QString(app::triedTransformsUpTo + 1, u'A')});
    EXPECT_EQ(app::offeredTransforms(longText, locale), vavi::availableTransforms(longText)) << "offered untried";
    // A sensitive text is offered no transforms, though "a b" in capitals would differ.
    EXPECT_TRUE(app::offeredTransforms(vavi::VaviItem::make({.kind = VaviKind::text, .text = u"a b"_s, .isSensitive = true}),
                                       locale)
                    .isEmpty());

    // The menu lists them under a disabled heading, in their order.
    const app::LibraryMenuState state{.item = vavi::VaviItem::make({.kind = VaviKind::text, .text = u"x"_s}),
                                      .pinned = false, .boards = {}, .shownBoard = std::nullopt,
                                      .pasteTitle = u"Paste"_s, .browserName = {}, .canShare = true};
    // The transforms are given directly, so this checks their place and order in the menu and not
    // how they were picked.
    const QList<LibraryMenuEntry> menu =
        app::detailActionsMenu(state, {vavi::VaviTransform::uppercase, vavi::VaviTransform::base64Encode});
    EXPECT_EQ(line(menu), u"Paste|Paste as Plain Text|Copy|-|Transform the Text|"_s + vavi::title(vavi::VaviTransform::uppercase)
                              + u'|' + vavi::title(vavi::VaviTransform::base64Encode)
                              + u"|-|Pin|Add to Pinboard[New Pinboard]|-|Quick Look|Share…|-|Forget"_s);
    // Index 4 follows Paste, Paste as Plain Text, Copy and the separator. The line above shows
    // only the heading's title, so its command is checked here.
    EXPECT_EQ(menu.at(4).command, LibraryMenuEntry::Command::heading);
}

TEST(DetailActionsMenuTest, ALongTextsNoOpTransformSaysSo)
{
    DetailRig rig;
    // The copy has to exist before rig.make(), which builds the view model over the copies made so
    // far.
    const vavi::VaviItem item = rig.lib.text(QString(app::triedTransformsUpTo + 1, u'A'), librarytest::at(13, 9));
    app::LibraryDetailModel &detail = rig.make();
    rig.model->setSelectedID(item.id);
    const QVariantList menu = detail.menu();
    for (qsizetype i = 0; i < detail.menuEntries().size(); ++i) {
        // An entry is matched on its command as well as its transform, and choose takes the
        // entry's position in the menu as text.
        if (detail.menuEntries().at(i).transform == vavi::VaviTransform::uppercase
            && detail.menuEntries().at(i).command == LibraryMenuEntry::Command::transform)
            detail.choose(QString::number(i));
    }
    // A long text is offered transforms untried, so one that does nothing is found out only when
    // chosen, and the notice tells the user.
    EXPECT_EQ(rig.model->notice(), u"That doesn\u2019t change this copy"_s);
    // textOf reads the engine's own copy and gives "-" once it is gone, so this also shows that
    // the copy was kept.
    EXPECT_EQ(rig.textOf(item), item.text->toString());
}

} // namespace
