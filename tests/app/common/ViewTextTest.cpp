/*
 * Rows of interface text pin down what app::viewText makes of wording written for macOS when it is
 * shown on Linux. Each row pairs a text as written with the text expected, the one parameterised
 * test makes the call and compares, and the instantiation at the end feeds it the rows. Rows share
 * no state, so they may run in any order, and covering another text takes a new row and no new
 * test code.
 */
#include "app/common/ViewText.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Texts of core and of the panel as they write them, and as a Linux user reads them.
struct ViewTextCase {
    // Ends up in the test's name through testenv::caseName, so no two rows may share it:
    // GoogleTest refuses duplicate names.
    const char *name;
    QString reference;
    // GCC and Clang predefine linux as a macro for 1 on Linux when GNU extensions are on, and this
    // member would then not compile; the file relies on strict standard mode or on the macro being
    // undefined.
    QString linux;
};

class ViewTextOf : public testing::TestWithParam<ViewTextCase> {};

TEST_P(ViewTextOf, ReadsAsOnLinux)
{
    // The whole string is compared, so a change outside the intended phrase fails just as a missed
    // one does, down to the typographic apostrophes.
    EXPECT_EQ(app::viewText(GetParam().reference), GetParam().linux);
}

// A word-for-word swap could not satisfy these rows: Finder becomes "the file manager" in
// NoFilesMessage but "Folder" in RevealAction, and Mac becomes "computer" in GuessedLanguage but
// stays in PinboardNameStays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewTextOf,
    testing::Values(
        ViewTextCase{"FirstRunMessage",
                     u"Copy anything, text, links, images, colours or code, and it shows up here. It stays on this Mac, encrypted."_s,
                     u"Copy anything, text, links, images, colours or code, and it shows up here. It stays on this computer, encrypted."_s},
        ViewTextCase{"NoFilesMessage", u"Copy a file in Finder and it shows up here."_s,
                     u"Copy a file in the file manager and it shows up here."_s},
        ViewTextCase{"UnreadableHistory",
                     u"The saved history couldn’t be opened with this Mac’s key, so Pellmar Clipboard started a new one. The old file was kept."_s,
                     u"The saved history couldn’t be opened with this computer’s key, so Pellmar Clipboard started a new one. The old file was kept."_s},
        ViewTextCase{"GuessedLanguage", u"Language guessed on this Mac"_s, u"Language guessed on this computer"_s},
        ViewTextCase{"RevealAction", u"Show in Finder"_s, u"Show in Folder"_s},
        ViewTextCase{"PendingTitle", u"macOS asks before Pellmar Clipboard reads a copy"_s,
                     u"The system asks before Pellmar Clipboard reads a copy"_s},
        ViewTextCase{"PendingMessage",
                     u"Add what’s copied now, or set Pellmar Clipboard to Allow in Paste from Other Apps."_s,
                     u"Add what’s copied now, or set Pellmar Clipboard to Allow in the desktop’s settings."_s},
        ViewTextCase{"DeniedTitle", u"macOS doesn’t let Pellmar Clipboard read what you copy"_s,
                     u"The system doesn’t let Pellmar Clipboard read what you copy"_s},
        ViewTextCase{"DeniedMessage", u"Allow it in Privacy & Security › Paste from Other Apps."_s,
                     u"Allow it in the desktop’s settings."_s},
        // The settings pages' fixed texts that name a permission, a sensor or a habit of the
        // other platform.
        ViewTextCase{"ShortcutsRecorderRow", u"Or with a shortcut, before Accessibility too"_s,
                     u"Or with a shortcut, also without X Input"_s},
        ViewTextCase{"PanelFallbackDetail", u"Works before Accessibility is allowed. × turns it off."_s,
                     u"Works without the X Input extension too. × turns it off."_s},
        ViewTextCase{"LockRow", u"Ask for Touch ID to open Pellmar Clipboard"_s,
                     u"Ask for your password to open Pellmar Clipboard"_s},
        ViewTextCase{"LockSwitch", u"Ask for Touch ID"_s, u"Ask for your password"_s},
        ViewTextCase{"PrivacyNote",
                     u"Encrypted, with the key in your login keychain. Pellmar Clipboard goes online only for updates: no accounts, no analytics."_s,
                     u"Encrypted, with the key in your login keyring. Pellmar Clipboard never goes online: no accounts, no analytics, and updates come with the app."_s},
        ViewTextCase{"PreviewAction", u"Quick Look"_s, u"Preview"_s},
        // Key captions pass through the same edge, also beside a phrase of the table.
        ViewTextCase{"StackNotice", u"Copied 1 of 3, press ⌘V. Open the panel again for the next."_s,
                     u"Copied 1 of 3, press Ctrl+V. Open the panel again for the next."_s},
        ViewTextCase{"StackModeTitle", u"One per ⌘V"_s, u"One per Ctrl+V"_s},
        // Only whole phrases change: a pinboard the user named keeps its name.
        ViewTextCase{"PinboardNameStays", u"Add to Mac tips"_s, u"Add to Mac tips"_s},
        ViewTextCase{"PlainTextStays", u"3 copies"_s, u"3 copies"_s}),
    testenv::caseName);

} // namespace
