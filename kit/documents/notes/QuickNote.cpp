/*
 * Makes, compares, splits and converts one note. Reading is lenient: only the id decides whether a
 * stored object becomes a note, and the two dates fill in for each other. Writing knows a single
 * date form, so notes read in the iso8601 form come out like the rest. SharedNotes leans on two
 * results from here: a blank text stands for a removal, and equal dates mark a note not edited
 * since it was made.
 */
#include "kit/documents/notes/QuickNote.h"

#include "kit/foundation/TextSpaces.h"
#include "kit/foundation/UuidText.h"
#include "kit/json/Json.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A value of the wrong kind gives nothing instead of an error, so fromJson can treat it like a
// missing date.
std::optional<Date> readDate(const QJsonValue &value, QuickNote::DateForm form)
{
    if (form == QuickNote::DateForm::iso8601)
        return value.isString() ? Date::fromIso8601(value.toString()) : std::nullopt;
    const json::Result<Date> date = json::Codec<Date>::read(value);
    return date ? std::optional<Date>(*date) : std::nullopt;
}

} // namespace

QuickNote QuickNote::make(const QUuid &id, QString text, Date created, std::optional<Date> modified, bool pinned)
{
    return QuickNote{.id = id, .text = std::move(text), .created = created, .modified = modified.value_or(created), .pinned = pinned};
}

bool QuickNote::isBlank(QStringView text)
{
    return trimmedWhiteSpaceAndNewlines(text).isEmpty();
}

bool QuickNote::sameText(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    return a.toString().normalized(QString::NormalizationForm_C) == b.toString().normalized(QString::NormalizationForm_C);
}

std::pair<QString, QString> QuickNote::titleAndBody() const
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text[i].unicode())) {
            lines.append(QStringView(text).sliced(start, i - start));
            start = i + 1;
        }
    }
    // What follows the last break, possibly nothing, is a line too, so a text without breaks still
    // gives one.
    lines.append(QStringView(text).sliced(start));
    // For the lines "", " Milk ", "" and "Eggs" the title is "Milk"; the body is joined as a line
    // feed and "Eggs", then trimmed to "Eggs".
    for (qsizetype t = 0; t < lines.size(); ++t) {
        const QStringView title = trimmedWhiteSpace(lines[t]);
        if (title.isEmpty())
            continue;
        QString body;
        for (qsizetype b = t + 1; b < lines.size(); ++b) {
            if (b > t + 1)
                body += u'\n';
            body += lines[b];
        }
        return {title.toString(), trimmedWhiteSpaceAndNewlines(body).toString()};
    }
    return {};
}

std::optional<QuickNote> QuickNote::fromJson(const QJsonValue &element, DateForm dates)
{
    // toObject gives an empty object for anything else, so the lookup can come before the isObject
    // check below.
    const QJsonObject object = element.toObject();
    const QJsonValue id = object.value("id"_L1);
    const std::optional<QUuid> uuid = id.isString() ? uuidFromText(id.toString()) : std::nullopt;
    if (!element.isObject() || !uuid)
        return std::nullopt;
    const std::optional<Date> created = readDate(object.value("created"_L1), dates);
    const std::optional<Date> modified = readDate(object.value("modified"_L1), dates);
    const QJsonValue text = object.value("text"_L1);
    const QJsonValue pinned = object.value("pinned"_L1);
    return QuickNote{
        .id = *uuid,
        .text = text.isString() ? text.toString() : QString(),
        .created = created.value_or(modified.value_or(distantPast)),
        .modified = modified.value_or(created.value_or(distantPast)),
        .pinned = pinned.isBool() && pinned.toBool(),
    };
}

QJsonObject QuickNote::toJson() const
{
    return QJsonObject{
        {"id"_L1, uuidText(id)},
        {"text"_L1, text},
        {"created"_L1, created.toJson()},
        {"modified"_L1, modified.toJson()},
        {"pinned"_L1, pinned},
    };
}

} // namespace kit
