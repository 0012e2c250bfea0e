#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace kit {

// The user defaults of one domain: an INI file "<domain>.conf" in the user's configuration
// folder ($XDG_CONFIG_HOME), private to the user (0600, in a 0700 folder it makes). Byte values are stored as data and read back as data, so a
// reader can tell bytes from text.
class UserDefaults {
public:
    explicit UserDefaults(const QString &domain);
    // Defaults kept in a file of the caller's choosing.
    static UserDefaults atPath(const QString &filePath);

    UserDefaults(UserDefaults &&) noexcept;
    UserDefaults &operator=(UserDefaults &&) noexcept;
    ~UserDefaults();

    QString filePath() const;

    // Whether `domain` names one file in the configuration folder: never a path, never "." or
    // "..", so a name read from a file cannot make defaults read or write elsewhere.
    static bool isDomainName(QStringView domain);

    // An invalid QVariant when the key is absent.
    QVariant value(const QString &key) const;
    // The value when it is stored as data; nothing when it is absent or of another type.
    std::optional<QByteArray> data(const QString &key) const;
    bool contains(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void setData(const QString &key, const QByteArray &bytes);
    void remove(const QString &key);

    // Writes pending changes to disk.
    void sync();

private:
    struct FilePath {
        QString path;
    };
    explicit UserDefaults(FilePath file);
    // Makes sure the file exists with permissions 0600 before anything is written to it: QSettings
    // would create it 0644, and keeps the permissions of a file that is already there.
    void protectFile();

    std::unique_ptr<QSettings> m_settings;
    bool m_fileProtected = false;
};

} // namespace kit
