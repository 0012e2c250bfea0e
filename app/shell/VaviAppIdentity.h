#pragma once

#include "kit/system/BundleInfo.h"
#include "kit/system/LaunchReason.h"

#include <QString>

#include <optional>

namespace app {

// Who this process is: its identifier and test tag, and the names that follow from them (the
// history folder, the keychain entry, the shared-documents namespace, the single-instance bus
// name, the login item). Worked out once in main from the compiled-in bundle record.
struct VaviAppIdentity {
    static constexpr QLatin1StringView defaultIdentifier{"app.orlanthe.vavi"};
    static constexpr QLatin1StringView keychainAccount{"history-key"};

    QString identifier = QString(defaultIdentifier);
    std::optional<QString> testTag;

    static VaviAppIdentity from(const kit::BundleInfo &bundle);
    // A tag names folders and a bus name: one to 64 letters, digits, ".", "_" or "-", and
    // neither "." nor "..". Anything else counts as no tag.
    static std::optional<QString> validTestTag(const std::optional<QString> &tag);

    // "<data>/Pellmar Clipboard" or "<data>/Pellmar Clipboard (test-<tag>)".
    QString storageFolder() const;
    QString keychainService() const { return identifier + u".history"; }
    // "test-<tag>" for a test build.
    std::optional<QString> sharedNamespace() const;
    // The session-bus name the running instance owns: the identifier, with a test tag
    // "<identifier>.test_<tag>" (a "." or "_" of the tag escaped, so two tags never share a name).
    QString busName() const;
    // The XDG autostart entry that makes the application a login item.
    static QString loginItemPath();
    // On when the entry exists, is no link, and neither hides itself nor is switched off.
    static kit::LoginItem loginItem(const QString &entryPath);

    friend bool operator==(const VaviAppIdentity &, const VaviAppIdentity &) = default;
};

} // namespace app
