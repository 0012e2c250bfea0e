#include "app/shell/VaviAppIdentity.h"

#include "core/records/store/VaviStore.h"
#include "platform/desktop/AutostartLoginItem.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace app {

VaviAppIdentity VaviAppIdentity::from(const kit::BundleInfo &bundle)
{
    VaviAppIdentity identity;
    if (bundle.identifier && !bundle.identifier->isEmpty())
        identity.identifier = *bundle.identifier;
    identity.testTag = validTestTag(bundle.testTag);
    return identity;
}

std::optional<QString> VaviAppIdentity::validTestTag(const std::optional<QString> &tag)
{
    static const QRegularExpression allowed(u"\\A[A-Za-z0-9._-]{1,64}\\z"_s);
    if (!tag || !allowed.match(*tag).hasMatch() || *tag == u"."_s || *tag == u".."_s)
        return std::nullopt;
    return tag;
}

QString VaviAppIdentity::storageFolder() const
{
    return vavi::VaviStore::defaultFolder(testTag);
}

std::optional<QString> VaviAppIdentity::sharedNamespace() const
{
    if (!testTag)
        return std::nullopt;
    return u"test-"_s + *testTag;
}

QString VaviAppIdentity::busName() const
{
    if (!testTag)
        return identifier;
    // A bus name's elements hold letters, digits, "_" and "-" and never begin with a digit;
    // "_" starts every escape, so the mapping stays one to one.
    QString element;
    for (const QChar c : *testTag) {
        if (c == u'_')
            element += u"_5F"_s;
        else if (c == u'.')
            element += u"_2E"_s;
        else
            element += c;
    }
    return identifier + u".test_"_s + element;
}

QString VaviAppIdentity::loginItemPath()
{
    return platform::AutostartLoginItem::standardPath();
}

kit::LoginItem VaviAppIdentity::loginItem(const QString &entryPath)
{
    // The settings' switch and the launch reason read the entry alike.
    return platform::AutostartLoginItem::readsOn(entryPath) ? kit::LoginItem::enabled : kit::LoginItem::disabled;
}

} // namespace app
