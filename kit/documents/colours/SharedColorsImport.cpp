/*
 * Gathers a first list of recent colours from the settings of two sibling applications.
 * `legacyImport` finds each one's settings through `siblingDefaults` and takes out the raw values;
 * `imported` parses them into one list per widget plus one for the comma-separated text, and
 * `interleave` merges these in turns. A source that is absent or malformed adds no colours, and
 * the outcome is empty when none are left.
 */
#include "kit/documents/colours/SharedColorsImport.h"

#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr QLatin1StringView familyPrefix{"app.orlanthe."};

// The texts that are colours, as colours, in order, repeats kept.
QStringList validColours(const QList<QStringView> &texts)
{
    QStringList colours;
    for (const QStringView text : texts) {
        if (std::optional<QString> colour = SharedColors::normalize(text))
            colours.append(std::move(*colour));
    }
    return colours;
}

QStringList commaColours(QStringView text)
{
    return validColours(text.split(u',', Qt::SkipEmptyParts));
}

std::optional<QStringList> widgetColours(const QJsonObject &widget)
{
    const QJsonValue kind = widget.value("kind"_L1);
    if (!kind.isString() || kind.toString() != "colorPicker"_L1)
        return std::nullopt;
    // `toObject` gives an empty object when the options are something else, so this lookup is
    // harmless before the type test that follows.
    const QJsonValue colours = widget.value("options"_L1).toObject().value("colors"_L1);
    if (!widget.value("options"_L1).isObject() || !colours.isString())
        return std::nullopt;
    QStringList list = commaColours(colours.toString());
    if (list.isEmpty())
        return std::nullopt;
    return list;
}

} // namespace

std::optional<SharedColors> SharedColorsImport::legacyImport(const Siblings &siblings)
{
    std::optional<QByteArray> widgets;
    if (const std::optional<UserDefaults> ostrel = siblingDefaults(u"ostrel", siblings))
        widgets = ostrel->data(QString(OstrelWidgetRecord::widgetsKey));
    std::optional<QString> corvelRecent;
    if (const std::optional<UserDefaults> corvel = siblingDefaults(u"corvel", siblings)) {
        const QVariant value = corvel->value(QString(corvelRecentKey));
        // An INI file holding the colours without quotes reads as a list of the pieces
        // between its commas: the same text.
        if (value.typeId() == QMetaType::QString)
            corvelRecent = value.toString();
        else if (value.typeId() == QMetaType::QStringList)
            corvelRecent = value.toStringList().join(u',');
    }
    return imported(widgets, corvelRecent);
}

std::optional<SharedColors> SharedColorsImport::imported(const std::optional<QByteArray> &widgets,
                                                         const std::optional<QString> &corvelRecent)
{
    QList<QStringList> lists = ostrelWidgetColors(widgets);
    // Last in the order, so in each round of `interleave` the widgets' colours come before this
    // one; an empty list takes no turn.
    lists.append(corvelColors(corvelRecent));
    const QStringList merged = interleave(lists);
    if (merged.isEmpty())
        return std::nullopt;
    return SharedColors(merged);
}

QList<QStringList> SharedColorsImport::ostrelWidgetColors(const std::optional<QByteArray> &widgets)
{
    if (!widgets)
        return {};
    const QJsonDocument document = kit::json::parseDocumentOrNull(*widgets);
    const QJsonArray array = document.array();
    // One element that is not an object rejects the whole array, not just that element.
    if (!document.isArray() || !std::all_of(array.begin(), array.end(), [](const QJsonValue &widget) { return widget.isObject(); }))
        return {};
    QList<QStringList> lists;
    for (const QJsonValue &widget : array) {
        if (std::optional<QStringList> colours = widgetColours(widget.toObject()))
            lists.append(std::move(*colours));
    }
    return lists;
}

QStringList SharedColorsImport::corvelColors(const std::optional<QString> &text)
{
    return text ? commaColours(*text) : QStringList{};
}

QStringList SharedColorsImport::interleave(const QList<QStringList> &lists)
{
    QList<QStringList> colours;
    qsizetype longest = 0;
    for (const QStringList &list : lists) {
        // Cleaned before the turns are dealt, so an invalid text does not cost its list a turn.
        colours.append(validColours(QList<QStringView>(list.begin(), list.end())));
        longest = std::max(longest, colours.back().size());
    }
    QStringList turns;
    // Takes the first colour of each list, then the second of each: A, B, C and D, E give A, D, B,
    // E, C. The cap applies only afterwards, so a long first list does not fill the places before
    // later lists get a turn.
    for (qsizetype i = 0; i < longest; ++i) {
        for (const QStringList &list : std::as_const(colours)) {
            if (i < list.size())
                turns.append(list[i]);
        }
    }
    return SharedColors::normalizedList(turns);
}

std::optional<UserDefaults> SharedColorsImport::siblingDefaults(QStringView word, const Siblings &siblings)
{
    if (!siblings.ownIdentifier || !siblings.ownIdentifier->startsWith(familyPrefix))
        return std::nullopt;
    const QStringView rest = QStringView(*siblings.ownIdentifier).mid(familyPrefix.size());
    // An identifier whose rest is "corvel.beta" splits into the word "corvel" and the suffix
    // ".beta", so the other application is looked for under the same suffix; without a dot the
    // suffix is empty.
    const qsizetype dot = rest.indexOf(u'.');
    const QStringView ownWord = dot < 0 ? rest : rest.left(dot);
    const QStringView suffix = dot < 0 ? QStringView() : rest.mid(dot);
    // The running application's own settings are opened by their file path, so no domain name is
    // built or checked for them.
    if (ownWord == word)
        return UserDefaults::atPath(siblings.ownDefaults.filePath());
    QString domain = familyPrefix + word + suffix;
    if (siblings.folder.namespaceName) {
        // With a namespace the derived domain is not used: for "corvel" the own settings must name
        // one under "legacyCorvelDomain", and without a text there nothing is imported from that
        // sibling.
        const QString key = u"legacy"_s + word.left(1).toString().toUpper() + word.mid(1) + u"Domain"_s;
        const QVariant named = siblings.ownDefaults.value(key);
        if (named.typeId() != QMetaType::QString)
            return std::nullopt;
        domain = named.toString();
    }
    if (!UserDefaults::isDomainName(domain))
        return std::nullopt;
    return UserDefaults(domain);
}

} // namespace kit
