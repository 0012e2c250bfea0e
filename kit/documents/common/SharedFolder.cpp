/*
 * Works out where shared documents live and under which key their changes are announced. An
 * optional namespace enters both the folder path and the key, so programs must agree on base and
 * namespace to meet on the same documents.
 */
#include "kit/documents/common/SharedFolder.h"

#include "kit/files/PrivateFile.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kit {

SharedFolder SharedFolder::standard(std::optional<QString> namespaceName)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt answers with an empty string when it cannot determine the location; without this fallback
    // the path would start at the file system root.
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + u"/.local/share"_s;
    return SharedFolder{.base = base, .namespaceName = std::move(namespaceName)};
}

QString SharedFolder::path() const
{
    QString folder = base + u"/Pellmar/Shared"_s;
    if (namespaceName)
        folder += u'/' + *namespaceName;
    return folder;
}

std::expected<void, FileError> SharedFolder::ensureExists() const
{
    return ensurePrivateFolder(path());
}

// With the namespace "test" the document "countdowns" has the key "test/countdowns"; without one
// it is plain "countdowns".
QString SharedFolder::documentKey(const QString &name) const
{
    if (namespaceName)
        return *namespaceName + u'/' + name;
    return name;
}

} // namespace kit
