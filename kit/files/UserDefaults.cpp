/*
 * Keeps key-value settings in an INI file through QSettings, which holds changes in memory and
 * writes them out later. Reads go straight to QSettings, while each change and each sync first
 * passes through protectFile, which makes the file private once and remembers that it did.
 */
#include "kit/files/UserDefaults.h"

#include "kit/files/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

// The domain enters the path unchanged, so a name from outside has to pass isDomainName first.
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

bool UserDefaults::isDomainName(QStringView domain)
{
    return !domain.isEmpty() && !domain.contains(u'/') && !domain.contains(u'\0') && domain != u"." && domain != u"..";
}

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
    // QSettings marks byte arrays in the INI text, so they come back as QByteArray; plain text
    // comes back as a string and gives nothing here.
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
    // Must come before the change: QSettings may write it on its own, from the event loop or when
    // destroyed, without a call to sync.
    protectFile();
    m_settings->setValue(key, value);
}

void UserDefaults::setData(const QString &key, const QByteArray &bytes)
{
    protectFile();
    m_settings->setValue(key, bytes);
}

void UserDefaults::remove(const QString &key)
{
    protectFile();
    m_settings->remove(key);
}

void UserDefaults::sync()
{
    protectFile();
    m_settings->sync();
}

void UserDefaults::protectFile()
{
    // Set only on success, so after a failure the next change or sync tries again.
    if (m_fileProtected)
        return;
    const QString path = m_settings->fileName();
    if (!kit::ensurePrivateFolder(QFileInfo(path).absolutePath()))
        return; // QSettings reports the failed write itself
    // Never truncates: a file that is there keeps its content and only loses other readers.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The mode given to open counts only for a new file; this also turns an existing 0644 file
    // into 0600.
    m_fileProtected = ::fchmod(fd, 0600) == 0;
    ::close(fd);
}

} // namespace kit
