/*
 * Builds the About page's list of shipped libraries from one fixed table and reads their licence
 * texts from a folder on request. The table's names are both what the user sees and the stems of
 * the text files, so renaming a library means renaming its file too. No text is cached: each read
 * of the entries opens every file again, and a new folder only announces that the entries should
 * be reread.
 */
#include "app/settings/pages/SettingsAcknowledgements.h"

#include <QFile>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

const QList<SettingsAcknowledgements::Library> &SettingsAcknowledgements::shipped()
{
    static const QList<Library> libraries{
        {u"Qt"_s, u"LGPL 3"_s, u"draws every window and runs the application"_s},
        {u"QtKeychain"_s, u"BSD 3-Clause licence"_s, u"keeps the history’s key in the desktop’s keyring"_s},
        {u"OpenSSL"_s, u"Apache licence 2.0"_s, u"seals the history"_s},
        {u"ICU"_s, u"Unicode licence"_s, u"counts characters and writes dates"_s},
        {u"simdjson"_s, u"Apache licence 2.0"_s, u"reads large JSON files"_s},
        {u"SQLite"_s, u"public domain"_s, u"reads other programs’ databases"_s},
        {u"libical"_s, u"MPL 2.0 or LGPL 2.1"_s, u"reads calendars"_s},
    };
    return libraries;
}

void SettingsAcknowledgements::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    Q_EMIT entriesChanged();
}

QVariantList SettingsAcknowledgements::entries() const
{
    QVariantList out;
    for (const Library &library : shipped()) {
        // Reads, for example, "SQLite (public domain), which reads other programs’ databases." so
        // each use must begin with a verb and carry no full stop.
        out.append(QVariantMap{
            {u"name"_s, library.name},
            {u"sentence"_s, QString(library.name + u" ("_s + library.licence + u"), which "_s + library.use + u'.')},
            {u"hasText"_s, !licenceText(library.name).isEmpty()},
        });
    }
    return out;
}

QString SettingsAcknowledgements::licenceText(const QString &name) const
{
    // Only the names of the table: a name from a view never picks another file.
    const bool known = std::ranges::any_of(shipped(), [&](const Library &library) { return library.name == name; });
    if (!known)
        return {};
    QFile file(m_folder + u'/' + name + u".txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The limit counts bytes, so a cut may split a character, which then decodes to a replacement
    // mark. A text of nothing but blanks trims to empty and counts as missing.
    return QString::fromUtf8(file.read(maxTextBytes)).trimmed();
}

} // namespace app
