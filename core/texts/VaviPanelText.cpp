#include "core/texts/VaviPanelText.h"

#include "core/analysis/text/TextCase.h"
#include "core/texts/UniformType.h"
#include "core/analysis/colour/VaviColorFormat.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelText {

namespace {

// Whole numbers in texts are plain digits; a value no 64-bit integer holds is clamped first,
// since converting it would be undefined.
QString wholeNumber(double value)
{
    constexpr double limit = 9.0e18;
    if (!std::isfinite(value))
        return u"0"_s;
    return QString::number(static_cast<qint64>(std::clamp(std::trunc(value), -limit, limit)));
}

// The file-name extension of a path: what follows the last point of its last component. A
// trailing "/" does not end the component, and a leading point (".bashrc") starts no
// extension.
QStringView extensionOf(QStringView path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    const QStringView name = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype point = name.lastIndexOf(u'.');
    if (point <= 0)
        return {};
    return name.sliced(point + 1);
}

bool holds(const VaviItem &item, VaviDetail detail)
{
    return item.details.contains(detail);
}

} // namespace

const QSet<QString> &browserIDs()
{
    static const QSet<QString> ids{
        u"com.apple.Safari"_s,
        u"com.apple.SafariTechnologyPreview"_s,
        u"com.google.Chrome"_s,
        u"org.mozilla.firefox"_s,
        u"company.thebrowser.Browser"_s,
        u"com.microsoft.edgemac"_s,
        u"com.brave.Browser"_s,
        u"com.operasoftware.Opera"_s,
        u"com.kagi.kagimacOS"_s,
        u"com.vivaldi.Vivaldi"_s,
        u"com.duckduckgo.macos.browser"_s,
        u"app.zen-browser.zen"_s,
        // Desktop-entry ids (and window classes) of the browsers Linux users run.
        u"firefox"_s,
        u"firefox-esr"_s,
        u"org.mozilla.firefox-esr"_s,
        u"librewolf"_s,
        u"io.gitlab.librewolf-community"_s,
        u"chromium"_s,
        u"chromium-browser"_s,
        u"org.chromium.Chromium"_s,
        u"google-chrome"_s,
        u"com.microsoft.Edge"_s,
        u"microsoft-edge"_s,
        u"brave-browser"_s,
        u"vivaldi-stable"_s,
        u"opera"_s,
        u"org.gnome.Epiphany"_s,
        u"epiphany"_s,
        u"org.qutebrowser.qutebrowser"_s,
        u"falkon"_s,
        u"org.kde.falkon"_s,
    };
    return ids;
}

const QSet<QString> &fileManagerIDs()
{
    static const QSet<QString> ids{
        u"com.apple.finder"_s,
        u"org.gnome.Nautilus"_s,
        u"nautilus"_s,
        u"org.kde.dolphin"_s,
        u"dolphin"_s,
        u"thunar"_s,
        u"org.xfce.thunar"_s,
        u"nemo"_s,
        u"caja"_s,
        u"pcmanfm"_s,
        u"pcmanfm-qt"_s,
    };
    return ids;
}

QString title(const VaviItem &item)
{
    if (item.isSensitive)
        return holds(item, VaviDetail::oneTimeCode) ? u"One-time code"_s : u"Sensitive copy"_s;
    const bool hasCustomTitle = item.customTitle && !item.customTitle->isEmpty();
    if (item.kind == VaviKind::image && !hasCustomTitle)
        return imageTypeLabel(item.image ? std::optional(item.image->type) : std::nullopt) + u" image"_s;
    if (item.kind == VaviKind::color && !hasCustomTitle) {
        const QString text = item.plainText();
        const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
        if (!trimmed.isEmpty())
            return trimmed.toString();
    }
    return item.title();
}

QString imageSizeText(const VaviImageInfo &image)
{
    return wholeNumber(image.width) + sizeSeparator + wholeNumber(image.height);
}

QString imageTypeLabel(const std::optional<QString> &typeIdentifier)
{
    if (!typeIdentifier)
        return u"An"_s;
    if (const std::optional<QString> extension = UniformType::preferredExtension(*typeIdentifier))
        return extension->toUpper();
    return typeIdentifier->sliced(typeIdentifier->lastIndexOf(u'.') + 1).toUpper();
}

namespace {

// Whether a long text is told from a short detail by its bytes alone, before any conversion:
// its ends trimmed of ASCII white space, a line feed or a fourth word inside is the answer.
// None when an end is not ASCII (Unicode spaces are trimmed there too) or the bytes do not
// decide. The library asks this of the selected copy and of every new row on each change of
// the history, and converting a copy of a megabyte takes longer than a frame.
std::optional<bool> longTextIsShortDetail(QByteArrayView utf8)
{
    constexpr qsizetype decidedFrom = 4096;
    if (utf8.size() < decidedFrom)
        return std::nullopt;
    const auto space = [](char c) { return (c >= 0x09 && c <= 0x0D) || c == ' '; };
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    while (begin < end && space(utf8[begin]))
        ++begin;
    while (end > begin && space(utf8[end - 1]))
        --end;
    if (begin == end || static_cast<unsigned char>(utf8[begin]) >= 0x80
        || static_cast<unsigned char>(utf8[end - 1]) >= 0x80)
        return std::nullopt;
    // A line feed is one byte in UTF-8 and no part of another character, as is a space.
    const QByteArrayView trimmed = utf8.sliced(begin, end - begin);
    if (trimmed.contains('\n'))
        return false;
    qsizetype words = 0;
    bool inWord = false;
    for (const char c : trimmed) {
        const bool isSpace = c == ' ';
        if (!isSpace && !inWord && ++words >= 4)
            return false;
        inWord = !isSpace;
    }
    return std::nullopt;
}

} // namespace

bool isShortDetail(const VaviItem &item)
{
    if (!item.text)
        return false;
    if (const std::optional<bool> decided = longTextIsShortDetail(item.text->utf8()))
        return *decided;
    const QString text = item.text->toString();
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    if (trimmed.contains(u'\n'))
        return false;
    // The words are counted only up to the fourth, and the clusters only up to the 61st: a
    // long text is told from a short detail by its first few words, never walked whole (the
    // library captions every row with this, on every new copy).
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar c : trimmed) {
        const bool space = c == u' ';
        if (!space && !inWord && ++words >= 4)
            return false;
        inWord = !space;
    }
    constexpr qsizetype longest = 60;
    const QStringView head = kit::graphemePrefix(trimmed, longest + 1);
    return head.size() == trimmed.size() && kit::graphemeCount(head) <= longest;
}

QString fileText(const VaviItem &item)
{
    const QStringList paths = item.filePaths.value_or(QStringList());
    if (paths.size() >= 2)
        return QString::number(paths.size()) + u" files"_s;
    if (paths.isEmpty())
        return u"File"_s;
    const QString &path = paths.first();
    const QStringView extension = extensionOf(path);
    if (extension.isEmpty())
        return path.endsWith(u'/') ? u"Folder"_s : u"File"_s;
    if (const std::optional<QString> description = UniformType::description(extension))
        return upperFirst(*description);
    return extension.toString().toUpper() + u" file"_s;
}

QStringList detailParts(const VaviItem &item, std::optional<VaviCodeLanguage> language)
{
    QStringList parts;
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::richText:
        // The details are asked first: whether the text is short reads all of it, for every
        // row shown, each time the rows' ages are refreshed.
        if (const bool email = holds(item, VaviDetail::email), phone = holds(item, VaviDetail::phone);
            (email || phone) && !item.isSensitive && isShortDetail(item)) {
            if (email)
                parts.append(u"Email address"_s);
            if (phone)
                parts.append(u"Phone number"_s);
        }
        break;
    case VaviKind::link:
        if (const std::optional<QString> host = item.host())
            parts.append(*host);
        break;
    case VaviKind::image:
        if (item.image && item.image->width > 0)
            parts.append(imageSizeText(*item.image));
        break;
    case VaviKind::file:
        parts.append(fileText(item));
        break;
    case VaviKind::color:
        if (const std::optional<VaviColorFormat> format = detectColorFormat(item.plainText()))
            parts.append(vavi::title(*format));
        break;
    case VaviKind::code:
        if (language)
            parts.append(vavi::title(*language));
        break;
    }

    if (item.appName) {
        bool named = true;
        if (item.kind == VaviKind::link)
            named = item.appID && !browserIDs().contains(*item.appID);
        else if (item.kind == VaviKind::file)
            named = !item.appID || !fileManagerIDs().contains(*item.appID);
        if (named)
            parts.append(*item.appName);
    }
    return parts;
}

} // namespace vavi::VaviPanelText
