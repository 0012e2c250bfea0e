#include "app/common/controls/KeyCaption.h"

#include "core/models/panel/VaviPanelActions.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

// Every key hint and caption the panel's views show, as core and the views write them, and as
// the view reads it.
TEST(KeyCaption, EveryCaptionOfThePanelReadsAsLinuxKeys)
{
    const std::pair<QString, QString> cases[] = {
        // Buttons and key caps of the preview, the action list and the empty states.
        {u"↩"_s, u"↩"_s},
        {u"⌘↩"_s, u"Ctrl+↩"_s},
        {u"⌘K"_s, u"Ctrl+K"_s},
        {u"⌘C"_s, u"Ctrl+C"_s},
        {u"⌘O"_s, u"Ctrl+O"_s},
        {u"Space"_s, u"Space"_s},
        {u"⌘"_s, u"Ctrl"_s},
        {u"1–9"_s, u"1–9"_s},
        {u"⇧"_s, u"Shift"_s},
        {u"K"_s, u"K"_s},
        // Row shortcuts and the result list's hint.
        {u"⌘1"_s, u"Ctrl+1"_s},
        {u"⌘9"_s, u"Ctrl+9"_s},
        {u"⌘1–9"_s, u"Ctrl+1–9"_s},
        {u"⌘1–3"_s, u"Ctrl+1–3"_s},
        // The action catalogue.
        {u"⇧↩"_s, u"Shift+↩"_s},
        {u"⌘-click"_s, u"Ctrl-click"_s},
        {u"⌘P"_s, u"Ctrl+P"_s},
        {u"⌘⌫"_s, u"Ctrl+Backspace"_s},
        {u"⌘Y"_s, u"Ctrl+Y"_s},
        {u"⌘S"_s, u"Ctrl+S"_s},
        // Sentences with a key inside.
        {u"⇧↩ Plain text"_s, u"Shift+↩ Plain text"_s},
        {u"⇧↩ With formatting"_s, u"Shift+↩ With formatting"_s},
        {u"⌘-click or ⇧↓ to add"_s, u"Ctrl-click or Shift+↓ to add"_s},
        {u"Copied, press ⌘V"_s, u"Copied, press Ctrl+V"_s},
        {u"Each ⌘V in Notes pastes the next one, in this order. Drag to reorder."_s,
         u"Each Ctrl+V in Notes pastes the next one, in this order. Drag to reorder."_s},
        {u"2 of 3 pasted. Each ⌘V in Notes pastes the next one."_s,
         u"2 of 3 pasted. Each Ctrl+V in Notes pastes the next one."_s},
        {u"Press ⌘P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s,
         u"Press Ctrl+P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s},
        // The library's settings row and its tooltip, and its layout keys.
        {u"⌘,"_s, u"Ctrl+,"_s},
        {u"Open Settings (⌘,)"_s, u"Open Settings (Ctrl+,)"_s},
        {u"⌘2"_s, u"Ctrl+2"_s},
    };
    const app::KeyCaption caption;
    for (const auto &[reference, linux] : cases)
        EXPECT_EQ(caption.text(reference), linux) << reference.toStdString();
}

// Whatever the catalogue offers, no reference modifier symbol reaches the screen.
TEST(KeyCaption, NoCatalogueShortcutKeepsAReferenceSymbol)
{
    const testenv::DefaultLocale c(QLocale::c());
    const app::KeyCaption caption;
    for (const VaviKind kind : kit::allCases<VaviKind>()) {
        VaviItem copy;
        copy.kind = kind;
        copy.text = kind == VaviKind::color ? u"#FF8800"_s : u"Some text"_s;
        if (kind == VaviKind::file)
            copy.filePaths = QStringList{u"/home/user/notes.txt"_s};
        if (kind == VaviKind::image)
            copy.image = VaviImageInfo{};
        for (const auto ret : {VaviPanelActions::ReturnAction::paste, VaviPanelActions::ReturnAction::copyOnly}) {
            for (const VaviPanelAction &action : VaviPanelActions::list(copy, VaviPanelActions::PinState::unpinned, {},
                                                                        u"Notes"_s, ret)) {
                if (!action.shortcut)
                    continue;
                const QString shown = caption.text(*action.shortcut);
                EXPECT_FALSE(shown.isEmpty()) << action.id().toStdString();
                for (const QChar symbol : {u'⌘', u'⌥', u'⌃', u'⇧', u'⌫'})
                    EXPECT_FALSE(shown.contains(symbol)) << shown.toStdString();
            }
        }
    }
}

} // namespace
