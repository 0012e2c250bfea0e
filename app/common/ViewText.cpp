#include "app/common/ViewText.h"

#include "platform/KeyCaption.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Each phrase of the reference platform as its texts write it, curly apostrophes included,
// and what is true here. Whole phrases rather than single words: "this Mac’s key" needs
// "this computer’s key", and "in Finder" needs "in the file manager".
const std::array<std::pair<QString, QString>, 19> &linuxWords()
{
    static const std::array<std::pair<QString, QString>, 19> table{{
        {u"It stays on this Mac, encrypted."_s, u"It stays on this computer, encrypted."_s},
        {u"Copy a file in Finder"_s, u"Copy a file in the file manager"_s},
        {u"with this Mac’s key"_s, u"with this computer’s key"_s},
        {u"Language guessed on this Mac"_s, u"Language guessed on this computer"_s},
        {u"Show in Finder"_s, u"Show in Folder"_s},
        {u"macOS asks before Pellmar Clipboard reads a copy"_s,
         u"The system asks before Pellmar Clipboard reads a copy"_s},
        {u"macOS doesn’t let Pellmar Clipboard read what you copy"_s,
         u"The system doesn’t let Pellmar Clipboard read what you copy"_s},
        {u"to Allow in Paste from Other Apps"_s, u"to Allow in the desktop’s settings"_s},
        {u"in Privacy & Security › Paste from Other Apps"_s, u"in the desktop’s settings"_s},
        {u"keeps what you copy, encrypted on this Mac."_s, u"keeps what you copy, encrypted on this computer."_s},
        {u"Nothing leaves this Mac."_s, u"Nothing leaves this computer."_s},
        {u"macOS asks before an app reads what other apps copy."_s,
         u"The system asks before an app reads what other apps copy."_s},
        {u"Open Pellmar Clipboard from the Dock or Spotlight"_s, u"Open Pellmar Clipboard from the application menu"_s},
        // X11 has no Accessibility permission. A double tap is heard through the X Input
        // extension; a shortcut is grabbed without it, so the shortcut is what always works.
        {u"Or with a shortcut, before Accessibility too"_s, u"Or with a shortcut, also without X Input"_s},
        {u"Works before Accessibility is allowed."_s, u"Works without the X Input extension too."_s},
        // The lock that is not there yet would ask for the user's password here.
        {u"Ask for Touch ID"_s, u"Ask for your password"_s},
        // The desktop keeps secrets in a keyring, and it has no Quick Look: the panel's and the
        // library's own window shows the copy.
        {u"with the key in your login keychain"_s, u"with the key in your login keyring"_s},
        {u"Quick Look"_s, u"Preview"_s},
        // Updates come with the app's package; nothing of the application goes online.
        {u"goes online only for updates: no accounts, no analytics."_s,
         u"never goes online: no accounts, no analytics, and updates come with the app."_s},
    }};
    return table;
}

} // namespace

QString viewText(const QString &text)
{
    QString out = text;
    for (const auto &[reference, here] : linuxWords())
        out.replace(reference, here);
    return platform::keyCaption(out);
}

} // namespace app
