#include "app/common/preview/kinds/FileFacts.h"

#include "core/texts/VaviPanelText.h"

#include <QFile>
#include <QLocale>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// A path with its trailing slashes gone, the root kept.
QStringView trimmed(QStringView path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// Characters that would break the line or change how the text around them reads: controls,
// line and paragraph separators, and the bidirectional overrides and isolates, which can make
// "txt.exe" read as another name.
bool breaksLine(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::optional<FileFacts::Attributes> FileFacts::systemLook(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::nullopt;
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Attributes{.type = S_ISDIR(status.st_mode) ? Attributes::Type::directory : Attributes::Type::other,
                      .size = qint64(status.st_size)};
}

FileFacts::FileFacts(const vavi::VaviItem &item, QString home, Look look, QObject *parent)
    : QAbstractListModel(parent)
{
    const QStringList paths = item.filePaths.value_or(QStringList());
    const qsizetype shown = std::min<qsizetype>(paths.size(), shownRows);
    m_hiddenCount = int(paths.size() - shown);
    QStringList looked;
    for (qsizetype i = 0; i < shown; ++i) {
        const QString &path = paths[i];
        m_rows.append({path, oneLine(name(path)), oneLine(folder(path, home)), QString()});
        looked.append(path);
    }
    if (looked.isEmpty())
        return;
    // The looker may leave the task behind, so the task holds all it uses; the model is reached
    // only by the answers, which run on its thread while it lives. The task only looks; the
    // description, which asks Qt's type database, is made on the UI thread, so a look still
    // running as the process ends never touches what the process is tearing down.
    m_looker.post([facts = this, replies = m_replies, look = std::move(look), looked] {
        for (qsizetype row = 0; row < looked.size(); ++row) {
            std::optional<Attributes> attributes = look(looked[row]);
            replies->post([facts, row, attributes] { facts->described(int(row), attributes); });
        }
    });
}

FileFacts::~FileFacts() = default;

int FileFacts::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FileFacts::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case PathRole: return row.path;
    case NameRole: return row.name;
    case FolderRole: return row.folder;
    case DescriptionRole: return row.description;
    default: return {};
    }
}

QHash<int, QByteArray> FileFacts::roleNames() const
{
    return {{PathRole, "path"}, {NameRole, "name"}, {FolderRole, "folder"}, {DescriptionRole, "description"}};
}

QString FileFacts::moreText() const
{
    if (m_hiddenCount <= 0)
        return {};
    return u"and "_s + QString::number(m_hiddenCount) + u" more"_s;
}

void FileFacts::described(int row, const std::optional<Attributes> &attributes)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QString text = oneLine(description(m_rows[row].path, attributes));
    if (m_rows[row].description == text)
        return;
    m_rows[row].description = text;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {DescriptionRole});
}

QString FileFacts::name(const QString &path)
{
    const QStringView bare = trimmed(path);
    if (bare == u"/")
        return u"/"_s;
    return bare.sliced(bare.lastIndexOf(u'/') + 1).toString();
}

QString FileFacts::folder(const QString &path, const QString &home)
{
    const QStringView bare = trimmed(path);
    const qsizetype slash = bare.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const QStringView parent = slash == 0 ? QStringView(u"/") : bare.first(slash);
    // Home only as a whole leading folder: "/home/alice" is not inside "/home/al".
    const QStringView homeFolder = trimmed(home);
    if (homeFolder.isEmpty() || homeFolder == u"/" || !parent.startsWith(homeFolder))
        return parent.toString();
    if (parent.size() == homeFolder.size())
        return u"~"_s;
    if (parent[homeFolder.size()] == u'/')
        return u"~"_s + parent.sliced(homeFolder.size());
    return parent.toString();
}

QString FileFacts::description(const QString &path, const std::optional<Attributes> &attributes)
{
    if (attributes && attributes->type == Attributes::Type::directory)
        return u"Folder"_s;
    vavi::VaviItem one;
    one.kind = vavi::VaviKind::file;
    one.filePaths = QStringList{path};
    const QString label = vavi::VaviPanelText::fileText(one);
    if (!attributes)
        return label + u" · not found"_s;
    return label + u" · "_s + sizeText(attributes->size.value_or(0));
}

QString FileFacts::sizeText(qint64 bytes)
{
    bytes = std::max<qint64>(0, bytes);
    // Whole kilobytes, megabytes to a tenth, larger sizes to a hundredth.
    const int precision = bytes < 1'000'000 ? 0 : bytes < 1'000'000'000 ? 1 : 2;
    return QLocale().formattedDataSize(bytes, precision, QLocale::DataSizeSIFormat);
}

QString FileFacts::oneLine(QString text)
{
    if (text.size() > shownUnits) {
        qsizetype head = shownUnits / 2;
        qsizetype tail = text.size() - shownUnits / 2;
        // Never between the halves of a surrogate pair.
        if (text[head - 1].isHighSurrogate())
            --head;
        if (text[tail].isLowSurrogate())
            ++tail;
        text = text.first(head) + u"…"_s + text.sliced(tail);
    }
    for (QChar &c : text) {
        if (breaksLine(c.unicode()))
            c = u' ';
    }
    return text;
}

} // namespace app
