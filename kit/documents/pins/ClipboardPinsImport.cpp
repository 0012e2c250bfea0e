/*
 * Locates the stores of earlier programs, reads them into pins and merges the two lists. The first
 * two methods only say where the data lies; `migrate` takes what they found, gathers pins through
 * `corvelPins` and `widgetPins`, and then sorts, drops duplicates, caps and copies pictures in
 * that order. Input that cannot be read gives fewer pins, not an error.
 */
#include "kit/documents/pins/ClipboardPinsImport.h"

#include "kit/documents/pins/PinIDs.h"
#include "kit/files/PrivateFile.h"
#include "kit/foundation/UuidText.h"
#include "kit/json/Json.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The character between "ostrel-pin" and the text in the key of an imported widget pin's id.
// Every process must use the same one, forever, or imported pins change their ids.
constexpr QChar widgetKeySeparator(u'\0');

std::optional<QString> textDefault(const UserDefaults &defaults, const QString &key)
{
    // Only a value stored as a string counts; a number or a list is not converted to text.
    const QVariant value = defaults.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Corvel's pins file: at most its pins' longest texts, escaped, with room to spare. A larger one
// is not that file and is not read.
constexpr qsizetype longestCorvelPinsFile = 32 * 1024 * 1024;

// Another program's file, read as any other program's: never through a link, never waiting on a
// pipe put in its place, and never larger than `limit`.
std::optional<QByteArray> readSmallFile(const QString &path, qsizetype limit)
{
    std::expected<QByteArray, PrivateFileReadError> bytes = readPrivateFileUpTo(path, limit);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

// The pinned texts of one clipboard widget, or nothing when they do not decode.
std::optional<QStringList> pinnedTexts(const QJsonValue &widget)
{
    const QJsonObject object = widget.toObject();
    if (!widget.isObject() || object.value("kind"_L1) != "clipboard"_L1)
        return std::nullopt;
    const QJsonValue options = object.value("options"_L1);
    const QJsonValue pinned = options.toObject().value("pinned"_L1);
    if (!options.isObject() || !pinned.isString())
        return std::nullopt;
    const QJsonDocument document = kit::json::parseDocumentOrNull(pinned.toString().toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QStringList texts;
    // One element that is not a string rejects this widget's whole list, and `widgetPins` then
    // goes on with the next widget.
    for (const QJsonValue &text : document.array()) {
        if (!text.isString())
            return std::nullopt;
        texts.append(text.toString());
    }
    return texts;
}

} // namespace

std::optional<QByteArray> ClipboardPinsImport::legacyWidgetList(const UserDefaults &ownDefaults,
                                                                const SharedFolder &folder)
{
    QString domain = QString(legacyOstrelDomain);
    // With a namespace, a missing or unusable name gives nothing; falling back to the ordinary
    // domain would mix its pins into the namespaced folder.
    if (folder.namespaceName) {
        const std::optional<QString> named = textDefault(ownDefaults, u"legacyOstrelDomain"_s);
        // A domain is one file name in the configuration folder, never a path.
        if (!named || !UserDefaults::isDomainName(*named))
            return std::nullopt;
        domain = *named;
    }
    return UserDefaults(domain).data(QString(legacyWidgetsKey));
}

std::optional<QString> ClipboardPinsImport::legacyCorvelFolder(const UserDefaults &ownDefaults,
                                                              const SharedFolder &folder)
{
    // As above, a namespace without the key means no folder, and the ordinary one is not tried.
    if (folder.namespaceName)
        return textDefault(ownDefaults, u"legacyCorvelClipboard"_s);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + u"/.local/share"_s;
    return base + u"/Pellmar Corvel/Clipboard"_s;
}

// A missing, oversized or malformed file gives the same empty result as a store without pins. The
// returned `pictures` map holds the source path for each image pin in `pins`, keyed by its id, and
// `migrate` relies on that to find the bytes.
ClipboardPinsImport::CorvelPins ClipboardPinsImport::corvelPins(const QString &folder)
{
    CorvelPins result;
    const std::optional<QByteArray> bytes = readSmallFile(folder + u"/Pins.json"_s, longestCorvelPinsFile);
    if (!bytes)
        return result;
    const json::Result<QJsonObject> object = json::parseObject(*bytes);
    if (!object)
        return result;
    const json::Result<ClipboardPins> stored = ClipboardPins::fromJson(*object);
    if (!stored)
        return result;
    for (const PinRecord &pin : stored->pins) {
        if (pin.kind == enumName(PinRecord::Kind::image)) {
            // The source name needs the sibling's own extension for the type, which can differ
            // from the one `PinPictures::imageURL` gives the copy.
            const QString picture = folder + u"/Pinned Images/"_s + uuidText(pin.id) + u'.'
                + PinPictures::corvelImageExtension(pin.imageType.value_or(QString(ClipboardPins::defaultImageType)));
            // An image pin without its picture is left out. This only checks that the file is
            // there; the bytes are read in `migrate`, so a pin accepted here can still be dropped
            // there.
            if (!QFileInfo(picture).isFile())
                continue;
            result.pictures.insert(pin.id, picture);
        }
        result.pins.append(pin);
    }
    return result;
}

QList<PinRecord> ClipboardPinsImport::widgetPins(const QByteArray &widgets, Date now)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(widgets);
    if (!document.isArray())
        return {};
    QStringList texts;
    for (const QJsonValue &widget : document.array()) {
        const std::optional<QStringList> pinned = pinnedTexts(widget);
        if (!pinned)
            continue;
        for (const QString &text : *pinned) {
            // The first of several canonically equal texts wins, across all widgets. The
            // comparison is needed because ids come from the raw UTF-8 bytes: a composed and a
            // decomposed "é" would otherwise become two pins with different ids.
            const bool known = std::any_of(texts.begin(), texts.end(),
                                           [&text](const QString &kept) { return canonicallyEqual(kept, text); });
            if (!text.isEmpty() && !known)
                texts.append(text);
        }
    }
    QList<PinRecord> pins;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        // The key takes the text as stored, untrimmed, even where the link pin made from it holds
        // the trimmed address. Trimming it here would change the ids of such links.
        const QUuid id = PinIDs::stableID(u"ostrel-pin"_s + widgetKeySeparator + text);
        // The widget list carries no dates, so each text is dated one step before the previous
        // one: the first gets `now`, the third `now` minus 2. The newest-first sort in `migrate`
        // then keeps the list's order.
        const Date date = now.adding(-static_cast<double>(i));
        if (PinIDs::linkURL(text))
            pins.append(PinRecord::makeLink(text, id, std::nullopt, std::nullopt, date));
        else
            pins.append(PinRecord::makeText(text, id, std::nullopt, std::nullopt, date));
    }
    return pins;
}

std::optional<ClipboardPins> ClipboardPinsImport::migrate(const std::optional<QByteArray> &widgets,
                                                          const std::optional<QString> &corvelFolder,
                                                          const PinPictures &pictures, Date now)
{
    // Corvel pins go in first, and the stable sort below keeps them ahead of widget pins with an
    // equal date.
    const CorvelPins corvel = corvelFolder ? corvelPins(*corvelFolder) : CorvelPins{};
    QList<PinRecord> candidates = corvel.pins;
    if (widgets)
        candidates.append(widgetPins(*widgets, now));
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PinRecord &a, const PinRecord &b) { return a.date > b.date; });

    QList<PinRecord> kept;
    for (const PinRecord &candidate : std::as_const(candidates)) {
        // Candidates arrive newest first, so the copy already in `kept` is the newest and stays. A
        // match by id or by content is enough to make a duplicate.
        const auto same = std::find_if(kept.begin(), kept.end(), [&candidate](const PinRecord &pin) {
            return pin.id == candidate.id || pin.hasSameContent(candidate);
        });
        if (same != kept.end()) {
            // A duplicate still tells which application a kept pin came from.
            if (!same->appName && !same->appID) {
                // Both fields are filled together, and only when the kept pin has neither, so the
                // id and the name come from one record.
                same->appID = candidate.appID;
                same->appName = candidate.appName;
            }
            continue;
        }
        // The loop goes on past the cap instead of ending, since a later duplicate can still
        // supply the application of a pin already kept.
        if (kept.size() >= ClipboardPins::maxPins)
            continue;
        // Pictures are copied only after the duplicate and cap checks, so none is written for a
        // pin rejected there. If reading or writing fails, the pin is dropped without using up a
        // place, and an older candidate can take it.
        if (candidate.kind == enumName(PinRecord::Kind::image)) {
            const auto picture = corvel.pictures.constFind(candidate.id);
            if (picture == corvel.pictures.cend())
                continue;
            // Pictures larger than any pin may hold are not copied.
            const std::optional<QByteArray> bytes = readSmallFile(*picture, ClipboardPins::maxImageBytes);
            const std::optional<QString> target = pictures.imageURL(candidate);
            if (!bytes || !target || !PinPictures::writeImage(*bytes, *target).has_value())
                continue;
        }
        kept.append(candidate);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return ClipboardPins{.version = ClipboardPins::currentVersion, .pins = kept};
}

} // namespace kit
