/*
 * Builds the label and value rows describing one copy, in an order that depends on its kind.
 * Images return early with their own short table, files follow with theirs, and the remaining
 * kinds share the last one. A file's folder passes through `folderOf` and then `abbreviatingHome`,
 * while dates and paste counts come from `detailDateText` and `pasteText`.
 */
#include "core/texts/VaviLibraryText.h"

#include "core/texts/VaviPanelText.h"
#include "kit/files/FileSizeText.h"

using namespace Qt::StringLiterals;

namespace vavi::VaviLibraryText {

namespace {

// The folder of a path: the path without its last component ("/a/b/c.txt" gives "/a/b").
QStringView folderOf(QStringView path)
{
    // Trailing slashes go first, so "/a/b/" gives "/a" just as "/a/b" does; stopping at one
    // character keeps the root "/" intact.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // For "/c.txt" the slash is at 0, and the root itself is kept instead of an empty folder.
    return slash == 0 ? path.first(1) : path.first(slash);
}

// The home folder becomes "~", but only as a whole leading part of the path: for the home
// "/home/al", the path "/home/alice" stays as it is.
QString abbreviatingHome(QStringView folder, QStringView home)
{
    // With the home left as "/home/al/", the rest of "/home/al/docs" would be "docs", which fails
    // the slash test below and would never be shortened.
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    // An empty home is a prefix of every path and would turn "/a" into "~/a".
    if (home.isEmpty() || home == u"/" || !folder.startsWith(home))
        return folder.toString();
    const QStringView rest = folder.sliced(home.size());
    if (!rest.isEmpty() && !rest.startsWith(u'/'))
        return folder.toString();
    // The rest is empty or starts with a slash here, giving "~" or "~/docs".
    return u'~' + rest;
}

QString sourceName(const VaviItem &item)
{
    return item.appName.value_or(u"Unknown"_s);
}

QString copiedText(const VaviItem &item, kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    const QString date = detailDateText(item.date, now, calendar, locale);
    // A copy made once shows its date alone; the count joins from two on.
    if (item.timesCopied >= 2)
        return date + VaviPanelText::factSeparator + QString::number(item.timesCopied) + u" times"_s;
    return date;
}

} // namespace

QList<InfoRow> infoRows(const VaviItem &item, SharedPin sharedPin, std::optional<VaviCodeLanguage> language,
                        std::optional<qint64> fileSize, QStringView homePath, kit::Date now, const Calendar &calendar,
                        const QLocale &locale)
{
    using Kind = InfoRow::Kind;
    // Built before the kinds part ways, since each table ends up using both this row and the
    // pinboards row.
    const InfoRow source{.key = u"Source"_s, .value = sourceName(item), .kind = Kind::source};
    const InfoRow pinboards{.key = u"Pinboards"_s, .value = {}, .kind = Kind::pinboards};

    if (item.kind == VaviKind::image) {
        const QString unknown = u"Unknown"_s;
        const QString size = item.image ? pixelSizeText(*item.image) : unknown;
        const QString file =
            item.image ? kit::fileSizeText(item.image->byteCount) + VaviPanelText::factSeparator
                             + VaviPanelText::imageTypeLabel(item.image->type)
                       : unknown;
        return {{.key = u"Size"_s, .value = size, .kind = Kind::plain},
                {.key = u"File"_s, .value = file, .kind = Kind::plain},
                source,
                pinboards};
    }

    const InfoRow copied{.key = u"Copied"_s, .value = copiedText(item, now, calendar, locale), .kind = Kind::plain};
    const InfoRow pasted{.key = pastedKey.toString(), .value = pasteText(item, now, calendar, locale),
                         .kind = Kind::plain};

    if (item.kind == VaviKind::file) {
        const QStringList paths = item.filePaths.value_or(QStringList());
        // Only the first path names the folder, even when several files were copied together; with
        // no paths the value is empty.
        const QString where = paths.isEmpty() ? QString() : abbreviatingHome(folderOf(paths.first()), homePath);
        QString size;
        // From two paths on, the row counts them and ignores `fileSize`; otherwise a missing size
        // reads as `missingFileText`.
        if (paths.size() >= 2)
            size = QString::number(paths.size()) + u" items"_s;
        else
            size = fileSize ? kit::fileSizeText(*fileSize) : missingFileText.toString();
        return {{.key = u"Where"_s, .value = where, .kind = Kind::plain},
                {.key = u"Size"_s, .value = size, .kind = Kind::plain},
                source,
                copied,
                pasted,
                pinboards};
    }

    const QString shared = sharedPin == SharedPin::yes ? u"Also in Pellmar Corvel"_s : u"No"_s;
    return {source,
            copied,
            pasted,
            {.key = u"Kind"_s, .value = kindText(item, language), .kind = Kind::plain},
            pinboards,
            {.key = sharedKey.toString(), .value = shared, .kind = Kind::plain}};
}

} // namespace vavi::VaviLibraryText
