/*
 * Decides which settings pages a search finds. The typed text is trimmed, lower-cased and
 * composed, then compared with the page's title and, failing that, with its keywords, where the
 * first hit settles it. The keyword table is built on first use and shared by later calls.
 */
#include "core/texts/VaviSettingsPage.h"

#include "kit/foundation/TextSpaces.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// The keywords of each page, in page order.
const std::array<QStringList, 8> &pageKeywords()
{
    // A list belongs to a page by position alone, so a page added to or moved in the enum needs
    // the same change here. Keywords must be written in lower case and composed form, since they
    // are compared as they stand.
    static const std::array<QStringList, 8> lists{{
        {u"login"_s, u"start"_s, u"dock"_s, u"shortcut"_s, u"panel"_s, u"main window"_s, u"appearance"_s,
         u"light"_s, u"dark"_s, u"theme"_s, u"sound"_s, u"haptic"_s, u"tick"_s, u"welcome"_s},
        {u"size"_s, u"compact"_s, u"regular"_s, u"large"_s, u"position"_s, u"centre"_s, u"center"_s,
         u"pointer"_s, u"preview"_s, u"icons"_s, u"return"_s, u"paste"_s, u"plain text"_s, u"close"_s,
         u"search"_s, u"filter"_s, u"stack"_s, u"double tap"_s, u"trigger"_s},
        {u"kinds"_s, u"text"_s, u"links"_s, u"images"_s, u"screenshots"_s, u"files"_s, u"folders"_s,
         u"colours"_s, u"colors"_s, u"code"_s, u"email"_s, u"phone"_s, u"numbers"_s, u"codes"_s,
         u"image size"_s, u"compressed"_s, u"originals"_s, u"ocr"_s, u"tracking"_s, u"utm"_s,
         u"ignore"_s, u"spaces"_s, u"short"_s},
        {u"excluded"_s, u"apps"_s, u"password"_s, u"private"_s, u"sensitive"_s, u"card"_s, u"keys"_s,
         u"tokens"_s, u"codes"_s, u"forget"_s, u"blur"_s, u"screen sharing"_s, u"recording"_s,
         u"touch id"_s, u"lock"_s, u"pause"_s, u"clear"_s, u"delete"_s, u"encrypted"_s},
        {u"keep"_s, u"retention"_s, u"days"_s, u"month"_s, u"forever"_s, u"max"_s, u"copies"_s,
         u"storage"_s, u"disk"_s, u"export"_s, u"import"_s, u"clear"_s, u"pins"_s},
        {u"boards"_s, u"colour"_s, u"color"_s, u"symbol"_s, u"rename"_s, u"reorder"_s, u"delete"_s,
         u"pins"_s, u"corvel"_s},
        {u"keys"_s, u"keyboard"_s, u"hotkey"_s, u"double tap"_s, u"command"_s, u"panel"_s,
         u"main window"_s, u"pause"_s, u"quick paste"_s, u"stack"_s, u"plain text"_s, u"actions"_s,
         u"quick look"_s, u"pin"_s, u"forget"_s},
        {u"version"_s, u"updates"_s, u"acknowledgements"_s, u"support"_s, u"website"_s},
    }};
    return lists;
}

} // namespace

const QStringList &keywords(VaviSettingsPage page)
{
    // The remainder keeps the index within the eight lists: a value of 8, outside the enum, would
    // read the first list.
    return pageKeywords()[static_cast<std::size_t>(page) % pageKeywords().size()];
}

bool matches(VaviSettingsPage page, QStringView search)
{
    // Line breaks are kept: a search that ends in one only finds keywords it contains.
    // Composed form, so that a decomposed "é" typed into the field equals the composed one.
    const QString q = kit::trimmedWhiteSpace(search).toString().toLower().normalized(QString::NormalizationForm_C);
    if (q.isEmpty())
        return true;
    if (title(page).toLower().contains(q))
        return true;
    for (const QString &keyword : keywords(page)) {
        // The test runs both ways: "key" is found inside "keyboard", and "passwords" contains
        // "password". An empty keyword would therefore match every search.
        if (keyword.contains(q) || q.contains(keyword))
            return true;
    }
    return false;
}

} // namespace vavi
