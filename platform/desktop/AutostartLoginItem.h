#pragma once

#include "platform/LoginItem.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The login item as the XDG autostart entry of the application, by default
// ~/.config/autostart/app.orlanthe.vavi.desktop: it is on while that entry exists and neither
// hides itself (Hidden=true) nor is switched off by the desktop (X-GNOME-Autostart-enabled=false).
// Turning it on writes our entry; turning it off removes it. The entry's path is never followed
// when it is a link, and a folder in its place is left alone.
class AutostartLoginItem final : public LoginItem {
public:
    // `program` is what the entry starts: the running executable, or the AppImage it came from.
    AutostartLoginItem(QString entryPath, QString program);

    // Our entry in the user's autostart folder.
    static QString standardPath();
    // Whether the entry at `entryPath` starts the application at login.
    static bool readsOn(const QString &entryPath);
    // The entry that starts `program`; nothing for a path no desktop entry can carry (a line break).
    static std::optional<QByteArray> entry(const QString &program);

    bool isOn() const override { return readsOn(m_entryPath); }
    void set(bool on) override;

private:
    QString m_entryPath;
    QString m_program;
};

} // namespace platform
