/*
 * Builds pins, reads and writes them as JSON, and decides when two are alike. Reading rejects only
 * a value that is not an object: members of the wrong type count as absent, then a missing kind is
 * inferred from the other members, and last a missing id is hashed from all of these. Duplicates
 * are found with `hasSameContent`, while `==` compares every field. Both compare texts by
 * canonical equivalence, so the Unicode form of a text does not matter.
 */
#include "kit/documents/pins/PinRecord.h"

#include "kit/documents/pins/PinIDs.h"
#include "kit/foundation/TextSpaces.h"
#include "kit/foundation/UuidText.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// This list must match what `fromJson` reads and `toJson` writes. A member left out of it would
// also land in `unknown` and be written back even after its field was cleared. A listed member of
// the wrong type, such as a width of "12", is in neither place and is gone after a rewrite.
const std::array<QLatin1StringView, 10> knownMembers{
    "id"_L1, "kind"_L1, "text"_L1, "paths"_L1, "imageType"_L1,
    "width"_L1, "height"_L1, "appID"_L1, "appName"_L1, "date"_L1,
};

bool isKnownMember(const QString &key)
{
    return std::any_of(knownMembers.begin(), knownMembers.end(), [&key](QLatin1StringView known) { return key == known; });
}

std::optional<QString> stringMember(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<double> numberMember(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<QStringList> pathsMember(const QJsonObject &object)
{
    const QJsonValue value = object.value("paths"_L1);
    if (!value.isArray())
        return std::nullopt;
    QStringList paths;
    for (const QJsonValue &element : value.toArray()) {
        // A single element that is not a string makes the whole list absent, so a pin never holds
        // part of its paths.
        if (!element.isString())
            return std::nullopt;
        paths.append(element.toString());
    }
    return paths;
}

// The internet date-time form: full date, "T", time with whole seconds, and "Z" or a
// numeric offset. Fractions of a second are not accepted.
std::optional<Date> internetDate(const QString &text)
{
    static const QRegularExpression form(
        u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // With "Z" the offset groups are empty and read as 0, so they pass the range check below.
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    // The pattern checks only digits; QDate and QTime check the values, so February 30 or second
    // 60 is refused.
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!day.isValid() || !time.isValid() || number(9) > 23 || number(10) > 59)
        return std::nullopt;
    qint64 offsetSeconds = 0;
    if (!match.hasCaptured(7)) {
        // An offset of +02:30 gives 9000 seconds. It is subtracted below because local time is
        // ahead of UTC: 12:00:00+02:30 is 09:30:00Z.
        offsetSeconds = number(9) * 3600 + number(10) * 60;
        if (match.capturedView(8) == u"-")
            offsetSeconds = -offsetSeconds;
    }
    const qint64 utcSeconds = QDateTime(day, time, Qt::UTC).toSecsSinceEpoch() - offsetSeconds;
    return Date::fromUnixSeconds(static_cast<double>(utcSeconds));
}

Date dateMember(const QJsonObject &object)
{
    const QJsonValue value = object.value("date"_L1);
    // A number is taken as the Date's own value, whereas text is converted by way of Unix seconds.
    if (value.isDouble())
        return Date{value.toDouble()};
    if (value.isString()) {
        if (const std::optional<Date> date = internetDate(value.toString()))
            return *date;
    }
    // A missing or unreadable date counts as the distant past, which a newest-first sort puts
    // behind the dated pins.
    return PinRecord::distantPast;
}

bool sameOptionalText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // Two absent values are equal, but an absent text differs from an empty one.
    if (!a || !b)
        return !a && !b;
    return canonicallyEqual(*a, *b);
}

bool samePaths(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    // Order counts: the same paths in another order are a different list.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!canonicallyEqual(a[i], b[i]))
            return false;
    }
    return true;
}

bool sameOptionalPaths(const std::optional<QStringList> &a, const std::optional<QStringList> &b)
{
    if (!a || !b)
        return !a && !b;
    return samePaths(*a, *b);
}

} // namespace

bool canonicallyEqual(const QString &a, const QString &b)
{
    // The plain comparison comes first and spares equal strings the normalization. Form C makes
    // "e" with a combining accent equal to "é"; upper and lower case stay distinct.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// This text is hashed into the ids of pins stored without one, so any change of its form, even in
// the last digit, gives those pins new ids.
QString dateKeyText(double seconds)
{
    // Zero is handled apart because -0.0 == 0 holds, and only the sign bit tells the two apart.
    if (seconds == 0)
        return std::signbit(seconds) ? u"-0.0"_s : u"0.0"_s;
    if (!std::isfinite(seconds))
        return std::isnan(seconds) ? u"nan"_s : (seconds < 0 ? u"-inf"_s : u"inf"_s);
    // Plain decimals between 0.0001 and 2^53; beyond them the exponent form ("1e-05").
    const double magnitude = std::fabs(seconds);
    const bool plain = magnitude >= 1e-4 && magnitude < 9007199254740992.0;
    std::array<char, 64> buffer{};
    // Without a precision, `to_chars` writes the shortest digits that read back as the same
    // double, whatever the locale.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds,
                                            plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (error != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // A whole number comes out without a point, so 3 becomes "3.0" here; 0.5 already has one.
    if (plain && !text.contains(u'.'))
        text += u".0"_s;
    return text;
}

PinRecord PinRecord::makeText(const QString &text, QUuid id, std::optional<QString> appID,
                              std::optional<QString> appName, Date date)
{
    return PinRecord{.id = id, .kind = enumName(Kind::text), .text = text, .appID = std::move(appID),
                     .appName = std::move(appName), .date = date};
}

PinRecord PinRecord::makeLink(QStringView address, QUuid id, std::optional<QString> appID,
                              std::optional<QString> appName, Date date)
{
    // The address is trimmed just as `PinIDs::linkURL` trims it before judging, so a text accepted
    // there is stored without the space around it.
    return PinRecord{.id = id, .kind = enumName(Kind::link), .text = trimmedWhiteSpaceAndNewlines(address).toString(),
                     .appID = std::move(appID), .appName = std::move(appName), .date = date};
}

PinRecord PinRecord::makeFiles(const QList<QUrl> &files, QUuid id, std::optional<QString> appID,
                               std::optional<QString> appName, Date date)
{
    QStringList paths;
    // A URL that is not a local file gives an empty path and still takes its place in the list.
    for (const QUrl &file : files)
        paths.append(file.toLocalFile());
    return PinRecord{.id = id, .kind = enumName(Kind::files), .paths = paths, .appID = std::move(appID),
                     .appName = std::move(appName), .date = date};
}

PinRecord PinRecord::makeImage(const QString &type, double width, double height, QUuid id,
                               std::optional<QString> appID, std::optional<QString> appName, Date date)
{
    return PinRecord{.id = id, .kind = enumName(Kind::image), .imageType = type, .width = width, .height = height,
                     .appID = std::move(appID), .appName = std::move(appName), .date = date};
}

// This and the next three overloads take the id and the date from `clock` and leave the rest to
// the factories above, so a test clock can fix both.
PinRecord PinRecord::makeText(const QString &text, Clock &clock, std::optional<QString> appID,
                              std::optional<QString> appName)
{
    return makeText(text, clock.newID(), std::move(appID), std::move(appName), clock.now());
}

PinRecord PinRecord::makeLink(QStringView address, Clock &clock, std::optional<QString> appID,
                              std::optional<QString> appName)
{
    return makeLink(address, clock.newID(), std::move(appID), std::move(appName), clock.now());
}

PinRecord PinRecord::makeFiles(const QList<QUrl> &files, Clock &clock, std::optional<QString> appID,
                               std::optional<QString> appName)
{
    return makeFiles(files, clock.newID(), std::move(appID), std::move(appName), clock.now());
}

PinRecord PinRecord::makeImage(const QString &type, double width, double height, Clock &clock,
                               std::optional<QString> appID, std::optional<QString> appName)
{
    return makeImage(type, width, height, clock.newID(), std::move(appID), std::move(appName), clock.now());
}

std::optional<PinRecord::Kind> PinRecord::knownKind() const
{
    // Nothing is returned for a kind this program does not know. The name itself stays in `kind`,
    // so such a pin is written back unchanged.
    return enumFromName<Kind>(kind);
}

bool PinRecord::hasSameContent(const PinRecord &other) const
{
    if (kind != other.kind)
        return false;
    // An unknown kind is treated like an image and compared by id, since there is no telling which
    // of its members make up the content.
    switch (knownKind().value_or(Kind::image)) {
    case Kind::text:
    case Kind::link:
        // Unlike in `==`, two missing texts do not match here; otherwise damaged pins without text
        // would replace each other on insertion.
        return text && other.text && canonicallyEqual(*text, *other.text);
    case Kind::files:
        return paths && other.paths && samePaths(*paths, *other.paths);
    case Kind::image:
        break;
    }
    // The record holds only a picture's type and size, not its bytes, so two image pins are the
    // same only when their ids are.
    return id == other.id;
}

std::optional<PinRecord> PinRecord::fromJson(const QJsonValue &element)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject object = element.toObject();
    PinRecord pin;
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (!isKnownMember(member.key()))
            pin.unknown.insert(member.key(), member.value());
    }
    pin.text = stringMember(object, "text"_L1);
    pin.paths = pathsMember(object);
    pin.imageType = stringMember(object, "imageType"_L1);
    pin.width = numberMember(object, "width"_L1);
    pin.height = numberMember(object, "height"_L1);
    pin.appID = stringMember(object, "appID"_L1);
    pin.appName = stringMember(object, "appName"_L1);
    pin.date = dateMember(object);

    // A kind given as a string is kept, known or not. Otherwise the first member present decides,
    // in this order: image type, paths, text. An object with both "imageType" and "text" is
    // therefore an image, and one with none of them gets an empty kind.
    if (const std::optional<QString> kind = stringMember(object, "kind"_L1))
        pin.kind = *kind;
    else if (pin.imageType)
        pin.kind = enumName(Kind::image);
    else if (pin.paths)
        pin.kind = enumName(Kind::files);
    else if (!pin.text)
        pin.kind = QString();
    else if (PinIDs::linkURL(*pin.text))
        pin.kind = enumName(Kind::link);
    else
        pin.kind = enumName(Kind::text);

    const std::optional<QString> idText = stringMember(object, "id"_L1);
    const std::optional<QUuid> id = idText ? uuidFromText(*idText) : std::nullopt;
    // This must come last, because the key is built from the kind, text, paths, image type and
    // date set above. Reading the same element again gives the same id, and `toJson` then stores
    // it.
    pin.id = id ? *id : PinIDs::stableID(pin.derivedIDKey());
    return pin;
}

QJsonObject PinRecord::toJson() const
{
    // The unknown members go in first, so a known member replaces one of the same name. Absent
    // fields are left out, not written as null.
    QJsonObject object = unknown;
    object.insert("id"_L1, uuidText(id));
    object.insert("kind"_L1, kind);
    if (text)
        object.insert("text"_L1, *text);
    if (paths)
        object.insert("paths"_L1, QJsonArray::fromStringList(*paths));
    if (imageType)
        object.insert("imageType"_L1, *imageType);
    if (width)
        object.insert("width"_L1, *width);
    if (height)
        object.insert("height"_L1, *height);
    if (appID)
        object.insert("appID"_L1, *appID);
    if (appName)
        object.insert("appName"_L1, *appName);
    object.insert("date"_L1, date.toJson());
    return object;
}

QString PinRecord::derivedIDKey() const
{
    const QChar separator(u'\0');
    // The order, the separators and the empty places are all part of the id. A text pin "hi" dated
    // 3 gives "text", "hi", two empty parts and "3.0", joined by null characters, which keep
    // neighbouring parts from running together. Size, application and unknown members do not
    // count.
    return kind + separator + text.value_or(QString()) + separator + paths.value_or(QStringList()).join(u'\n')
        + separator + imageType.value_or(QString()) + separator + dateKeyText(date.secondsSinceReference);
}

bool operator==(const PinRecord &a, const PinRecord &b)
{
    // Sizes, dates and unknown members must match exactly; only the texts and paths are compared
    // canonically.
    return a.id == b.id && canonicallyEqual(a.kind, b.kind) && sameOptionalText(a.text, b.text)
        && sameOptionalPaths(a.paths, b.paths) && sameOptionalText(a.imageType, b.imageType) && a.width == b.width
        && a.height == b.height && sameOptionalText(a.appID, b.appID) && sameOptionalText(a.appName, b.appName)
        && a.date == b.date && a.unknown == b.unknown;
}

} // namespace kit
