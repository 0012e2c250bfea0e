#include "kit/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kit {

UserDefaults::UserDefaults(const QString &domain)
    : UserDefaults(FilePath{QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + domain
                            + QStringLiteral(".conf")})
{
}

UserDefaults::UserDefaults(FilePath file) : m_settings(std::make_unique<QSettings>(file.path, QSettings::IniFormat))
{
}

UserDefaults UserDefaults::atPath(const QString &filePath)
{
    return UserDefaults(FilePath{filePath});
}

UserDefaults::UserDefaults(UserDefaults &&) noexcept = default;
UserDefaults &UserDefaults::operator=(UserDefaults &&) noexcept = default;
UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_settings->value(key);
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void UserDefaults::setData(const QString &key, const QByteArray &bytes)
{
    m_settings->setValue(key, bytes);
}

void UserDefaults::remove(const QString &key)
{
    m_settings->remove(key);
}

void UserDefaults::sync()
{
    // The configuration folder is private to the user.
    const QString folder = QFileInfo(m_settings->fileName()).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_settings->sync();
}

} // namespace kit
