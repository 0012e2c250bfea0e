/*
 * Builds the texts and choice lists that the settings pages show. `choices` maps a setting's path
 * to its options, each a value to store and a title to read. The sentences come in pairs: one
 * function works on typed values, and its `Of` partner first converts what a page holds, a stored
 * shortcut map or a trigger's name. Nothing is kept between calls, so number titles follow the
 * default locale of the moment.
 */
#include "app/settings/pages/SettingsWords.h"

#include "app/common/ViewText.h"
#include "core/records/settings/VaviSettings.h"
#include "core/records/settings/VaviSettingsChoices.h"
#include "core/records/settings/VaviStackMode.h"
#include "core/texts/VaviDurationText.h"
#include "kit/foundation/EnumNames.h"
#include "platform/KeyCaption.h"

#include <QJsonObject>
#include <QLocale>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The largest images the Capture page offers to keep, in bytes.
constexpr qint64 imageLimits[] = {5000000, 10000000, 24000000, 50000000};
// How long the Privacy page offers to keep a sensitive copy, in seconds.
constexpr double sensitiveLifetimes[] = {60, 600, 3600, 86400};

// A value that is no map, or a map that doesn't read as a shortcut, gives none. The caller then
// leaves the shortcut out of its sentence.
std::optional<vavi::VaviShortcut> shortcutOf(const QVariant &stored)
{
    if (!stored.canConvert<QVariantMap>())
        return std::nullopt;
    const auto shortcut = vavi::VaviShortcut::fromJson(QJsonObject::fromVariantMap(stored.toMap()));
    if (!shortcut)
        return std::nullopt;
    return *shortcut;
}

// An unknown name counts as `doubleCommand`, so the texts then describe a double tap and not the
// panel being off.
vavi::VaviPanelTrigger triggerOf(const QString &name)
{
    return kit::enumFromName<vavi::VaviPanelTrigger>(name).value_or(vavi::VaviPanelTrigger::doubleCommand);
}

// Lists the cases in the order `allCases` gives them. The value is the case's name, the form in
// which the settings' JSON holds enumerations, so a chosen value can be written back as it is. The
// title goes through `keyCaption`, like the shortcuts named in the sentences.
template <typename Enum>
QVariantList enumChoices()
{
    QVariantList out;
    for (const Enum value : kit::allCases<Enum>())
        out.append(QVariantMap{{u"value"_s, kit::enumName(value)}, {u"title"_s, platform::keyCaption(kit::enumTitle(value))}});
    return out;
}

// The title for false comes first, in the arguments and in the list. Swapping the two would make a
// page store the opposite of what it shows.
QVariantList boolChoices(const QString &no, const QString &yes)
{
    return {QVariantMap{{u"value"_s, false}, {u"title"_s, no}}, QVariantMap{{u"value"_s, true}, {u"title"_s, yes}}};
}

} // namespace

// With a shortcut, its caption joins the sentence: "The app still opens from the application menu
// or … when this is off." Without one, the part from "or" to the caption drops out.
QString SettingsWords::taskbarDetail(const std::optional<vavi::VaviShortcut> &libraryShortcut)
{
    QString text = u"The app still opens from the application menu"_s;
    if (libraryShortcut)
        text += u" or "_s + platform::keyCaption(libraryShortcut->displayString());
    return text + u" when this is off."_s;
}

// Both texts end in "is in" without a full stop, so something has to follow them where they are
// shown. Keep that ending when rewording.
QString SettingsWords::shortcutsFootnote(vavi::VaviPanelTrigger trigger)
{
    // A double tap is heard through raw key events of the X Input extension.
    if (trigger == vavi::VaviPanelTrigger::off)
        return u"Every shortcut is in"_s;
    return u"A double tap needs the X Input extension. Every shortcut is in"_s;
}

// A trigger without a modifier gets the "Off" sentence, whatever `typingAllowed` says. For the
// others the modifier's symbol comes from a shortcut with key 0, whose display text loses its last
// character. This counts on key 0 adding exactly one character after the modifier.
QString SettingsWords::triggerDetail(vavi::VaviPanelTrigger trigger, bool typingAllowed)
{
    const std::optional<vavi::VaviShortcut::Modifiers> modifier = vavi::modifier(trigger);
    if (!modifier)
        return u"Off: the shortcut below opens the panel."_s;
    // The key's name is built on its own: a caption read whole would join it to the comma.
    const QString symbol = vavi::VaviShortcut{0, *modifier}.displayString().chopped(1);
    QString text = u"Two quick taps of "_s + platform::keyCaption(symbol) + u", with nothing else pressed."_s;
    // Pasting types its keys through XTest; without it there is nothing the user can allow.
    if (!typingAllowed)
        text += u" It needs the X server’s XTest extension, which isn’t there."_s;
    return text;
}

// Compares the path as a whole, and a path not listed gives an empty list. The value types matter:
// enumerations give names, switches give booleans, and counts and sizes give whole numbers, since
// a page matches and stores these values, not the titles.
QVariantList SettingsWords::choices(const QString &path) const
{
    if (path == u"panel.trigger"_s)
        return enumChoices<vavi::VaviPanelTrigger>();
    if (path == u"panel.position"_s)
        return enumChoices<vavi::VaviPanelPosition>();
    if (path == u"panel.stackMode"_s)
        return enumChoices<vavi::VaviStackMode>();
    // The switch is true for copying only, so "Pastes" stands for false.
    if (path == u"panel.returnCopiesOnly"_s)
        return boolChoices(u"Pastes"_s, u"Only copies"_s);
    if (path == u"remembersFilter"_s)
        return boolChoices(u"A fresh search"_s, u"The last search and filter"_s);
    if (path == u"retention"_s)
        return enumChoices<vavi::VaviRetention>();
    if (path == u"maxItems"_s) {
        // The locale groups the digits: 1,000 in English, 1.000 in German.
        QVariantList out;
        for (const qint64 count : vavi::VaviSettings::maxItemsChoices)
            out.append(QVariantMap{{u"value"_s, count}, {u"title"_s, QString(QLocale().toString(count) + u" copies"_s)}});
        return out;
    }
    if (path == u"window.keepsImages"_s)
        return enumChoices<vavi::VaviImageKeeping>();
    // No decimals are asked for, so 5000000 reads "5 MB" in English. A limit such as 2500000 would
    // be rounded in its title while its value stayed exact.
    if (path == u"imageLimit"_s) {
        // Decimal megabytes, as file sizes are counted, in the user's locale.
        QVariantList out;
        for (const qint64 bytes : imageLimits)
            out.append(QVariantMap{{u"value"_s, bytes},
                                   {u"title"_s, QLocale().formattedDataSize(bytes, 0, QLocale::DataSizeSIFormat)}});
        return out;
    }
    // The values are fractional numbers of seconds, and `durationText` puts them into words: 600
    // is ten minutes, 86400 a day.
    if (path == u"sensitiveLifetime"_s) {
        QVariantList out;
        for (const double seconds : sensitiveLifetimes)
            out.append(QVariantMap{{u"value"_s, seconds}, {u"title"_s, vavi::durationText(seconds)}});
        return out;
    }
    // Zero sets no lower bound, so it gets words of its own instead of "0 characters". The other
    // lengths are written as plain digits, without the locale's grouping.
    if (path == u"shortestCopyLength"_s) {
        QVariantList out;
        for (const qint64 length : vavi::VaviSettings::minimumLengthChoices)
            out.append(QVariantMap{{u"value"_s, length},
                                   {u"title"_s, length == 0 ? u"Keep every length"_s
                                                            : QString::number(length) + u" characters"_s}});
        return out;
    }
    return {};
}

QString SettingsWords::shown(const QString &text) const
{
    return viewText(text);
}

QString SettingsWords::taskbarDetailOf(const QVariant &libraryShortcut) const
{
    return taskbarDetail(shortcutOf(libraryShortcut));
}

QString SettingsWords::shortcutsFootnoteOf(const QString &trigger) const
{
    return shortcutsFootnote(triggerOf(trigger));
}

// The name is converted first, so an unknown one gives the double-tap sentence of `doubleCommand`,
// with the XTest remark added when typing isn't allowed.
QString SettingsWords::triggerDetailOf(const QString &trigger, bool typingAllowed) const
{
    return triggerDetail(triggerOf(trigger), typingAllowed);
}

} // namespace app
