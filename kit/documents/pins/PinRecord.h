#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace kit {

// One shared pin. Decoding is tolerant: a pin written by another program reads whatever its
// flaws, and every member this program does not know comes back unchanged at the next write.
struct PinRecord {
    enum class Kind { text, link, files, image };

    QUuid id;
    // A Kind's name; any other text read from a file is kept and written back as it was.
    QString kind;
    std::optional<QString> text;
    std::optional<QStringList> paths;
    std::optional<QString> imageType;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<QString> appID;
    std::optional<QString> appName;
    Date date;
    // Members of the pin's object other than the ten above, values exactly as read.
    QJsonObject unknown;

    // The date of a pin whose own date is missing or unreadable.
    static constexpr Date distantPast = kit::distantPast;

    // A new pin: its id and date come from the clock.
    static PinRecord makeText(const QString &text, Clock &clock, std::optional<QString> appID = std::nullopt,
                              std::optional<QString> appName = std::nullopt);
    // `address` is the text `PinIDs::linkURL` accepted; the pin keeps it as given, trimmed, never
    // re-serialised (which would change a host's case, decode escapes or punycode a name).
    static PinRecord makeLink(QStringView address, Clock &clock, std::optional<QString> appID = std::nullopt,
                              std::optional<QString> appName = std::nullopt);
    static PinRecord makeFiles(const QList<QUrl> &files, Clock &clock, std::optional<QString> appID = std::nullopt,
                               std::optional<QString> appName = std::nullopt);
    static PinRecord makeImage(const QString &type, double width, double height, Clock &clock,
                               std::optional<QString> appID = std::nullopt,
                               std::optional<QString> appName = std::nullopt);

    // A pin with a given id and date (an imported one, say).
    static PinRecord makeText(const QString &text, QUuid id, std::optional<QString> appID,
                              std::optional<QString> appName, Date date);
    static PinRecord makeLink(QStringView address, QUuid id, std::optional<QString> appID,
                              std::optional<QString> appName, Date date);
    static PinRecord makeFiles(const QList<QUrl> &files, QUuid id, std::optional<QString> appID,
                               std::optional<QString> appName, Date date);
    static PinRecord makeImage(const QString &type, double width, double height, QUuid id,
                               std::optional<QString> appID, std::optional<QString> appName, Date date);

    std::optional<Kind> knownKind() const;

    // The content half of the duplicate rule: texts for text and link pins, paths in order
    // for files pins, and for pictures and unknown kinds nothing but the id.
    bool hasSameContent(const PinRecord &other) const;

    // Fails only when the element is not an object.
    static std::optional<PinRecord> fromJson(const QJsonValue &element);
    QJsonObject toJson() const;

    // The id of a pin written without a valid one, derived from its content and date so that
    // every read in every process gives the same.
    QString derivedIDKey() const;

    // Texts compare by canonical equivalence; all other fields exactly.
    friend bool operator==(const PinRecord &, const PinRecord &);
};

template <>
struct EnumNames<PinRecord::Kind> {
    static constexpr std::array<std::string_view, 4> names{"text", "link", "files", "image"};
};

// Unicode canonical equivalence: the same characters, composed or decomposed.
bool canonicallyEqual(const QString &a, const QString &b);

// A date as the shortest decimal text that reads back as the same double, with ".0" after a
// whole number: -63114076800.0, 726000000.0, 0.5.
QString dateKeyText(double seconds);

} // namespace kit
