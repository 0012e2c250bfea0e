/*
 * Turns the text or JSON that container tools and APIs give into EngineContainer records. The
 * listing is read either as one array or line by line, and both ways meet in the reader of a
 * single JSON object, which takes names, ports and labels as text or as structured values.
 * Unusable entries are skipped one at a time, so one bad container does not cost the others. The
 * functions keep no state between calls and report missing data as an empty value or none.
 */
#include "kit/widgets/dev/ContainerListing.h"

#include "kit/json/Json.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace kit::ContainerListing {

namespace {

// A range of published ports shows at most this many of them.
constexpr int mostPortsOfARange = 8;
// Outside input nests no deeper than this, and is no longer: a listing of thousands of
// containers is a few megabytes.
constexpr int deepestListing = 32;
// 64 shifted by 20 bits is 67,108,864 bytes. The limit holds for each parse: one line in the line
// form, the whole listing in the array form.
constexpr qsizetype largestListing = qsizetype{64} << 20;

// A member's text; empty for a member of another type or none.
QString textOf(const QJsonValue &value)
{
    return value.toString();
}

// A member's whole number; none for a fraction, another type or none.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The smallest qint64 serves as the mark for "not a whole number", which toInteger returns for
    // a value such as 8080.5. That number itself would also read as none, far outside any port or
    // count.
    const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
    if (integer == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return integer;
}

// Takes the brackets off an IPv6 host, so "[::]" becomes "::". The result is a view into the
// caller's text.
QStringView trimmedOfBrackets(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u'[' || text.front() == u']'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u'[' || text.back() == u']'))
        text.chop(1);
    return text;
}

// Keeps the first occurrence and its place, so addresses that come to the same host and port give
// one entry.
void addOnce(QList<ContainerPortMapping> &list, ContainerPortMapping mapping)
{
    if (!list.contains(mapping))
        list.append(std::move(mapping));
}

void addRange(QList<ContainerPortMapping> &list, const QString &host, qint64 first, qint64 last)
{
    if (first <= 0 || first > 65535)
        return;
    // 8000 to 8020 ends at 8007, which makes eight ports; 65530 to 65540 ends at 65535. A last
    // port below the first counts as the first alone. The check above bounds the first port, so
    // adding to it cannot overflow and each port fits an int.
    const qint64 end = std::min({std::max(last, first), first + mostPortsOfARange - 1, qint64{65535}});
    for (qint64 port = first; port <= end; ++port)
        addOnce(list, ContainerPortMapping{host, static_cast<int>(port)});
}

// Only the first name counts, without one leading slash: "/web,/db/web" gives "web". Any other
// type or an empty list gives an empty name, which the caller replaces by the id.
QString nameOf(const QJsonValue &names)
{
    QString name;
    if (names.isString()) {
        name = textOf(names).split(u',', Qt::SkipEmptyParts).value(0);
    } else if (names.isArray() && !names.toArray().isEmpty()) {
        name = textOf(names.toArray().first());
    }
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    return name;
}

// An empty project counts as none in both forms; label applies the same rule to the text form.
std::optional<QString> projectOf(const QJsonValue &labels)
{
    static constexpr auto key = "com.docker.compose.project"_L1;
    if (labels.isString())
        return label(QString(key), textOf(labels));
    if (labels.isObject()) {
        const QString value = textOf(labels.toObject().value(key));
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

} // namespace

QStringView trimmedOfBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// A "\r\n" pair splits twice, and the empty piece between is dropped with the other empty lines.
QStringList lines(QStringView text)
{
    static const QRegularExpression lineBreaks(u"[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]"_s);
    return text.toString().split(lineBreaks, Qt::SkipEmptyParts);
}

QList<EngineContainer> containers(QStringView listing)
{
    const QStringView trimmed = listing.trimmed();
    // An array is parsed as a whole, so a broken one yields no containers, whereas in the line
    // form a broken line loses only itself.
    if (trimmed.startsWith(u'['))
        return containersOfArray(trimmed.toUtf8()).value_or(QList<EngineContainer>{});
    QList<EngineContainer> found;
    for (const QString &line : lines(listing)) {
        if (std::optional<EngineContainer> one = container(line.toUtf8()))
            found.append(std::move(*one));
    }
    return found;
}

std::optional<EngineContainer> container(QByteArrayView line)
{
    const json::Result<QJsonObject> object = json::parseObject(line, {.maxBytes = largestListing, .maxDepth = deepestListing});
    if (!object)
        return std::nullopt;
    return container(*object);
}

std::optional<EngineContainer> container(const QJsonObject &object)
{
    QString id = textOf(object.value("ID"_L1));
    // The two spellings come from the different forms of the listing; "ID" wins when both are
    // filled.
    if (id.isEmpty())
        id = textOf(object.value("Id"_L1));
    if (id.isEmpty())
        return std::nullopt;

    EngineContainer made;
    // A full 64-digit id and its 12-digit short form give the same record id, so a container keeps
    // its identity whichever form described it.
    made.id = id.left(12);
    made.name = nameOf(object.value("Names"_L1));
    if (made.name.isEmpty())
        made.name = made.id;
    made.image = textOf(object.value("Image"_L1));
    made.status = textOf(object.value("Status"_L1));
    // The state's name is compared in lower case. When it is absent or unknown the state is read
    // from the status text, so status must be set before this.
    made.state = enumFromName<EngineContainer::State>(textOf(object.value("State"_L1)).toLower())
                     .value_or(EngineContainer::stateFromStatus(made.status));
    // This local hides the functions of the same name, hence the qualified calls below. A value of
    // another type leaves the list empty.
    const QJsonValue ports = object.value("Ports"_L1);
    if (ports.isString())
        made.ports = ContainerListing::ports(textOf(ports));
    else if (ports.isArray())
        made.ports = ContainerListing::ports(ports.toArray());
    made.project = projectOf(object.value("Labels"_L1));
    return made;
}

// None means the body was not a readable array; an empty list means it was one without containers.
std::optional<QList<EngineContainer>> containersOfArray(QByteArrayView body)
{
    const json::Result<QJsonDocument> document = json::parseDocument(body, {.maxBytes = largestListing, .maxDepth = deepestListing});
    if (!document || !document->isArray())
        return std::nullopt;
    QList<EngineContainer> found;
    for (const QJsonValue &element : document->array()) {
        if (!element.isObject())
            continue;
        if (std::optional<EngineContainer> one = container(element.toObject()))
            found.append(std::move(*one));
    }
    return found;
}

QList<ContainerPortMapping> ports(QStringView text)
{
    QList<ContainerPortMapping> list;
    for (const QStringView rawPiece : text.tokenize(u',', Qt::SkipEmptyParts)) {
        const QStringView piece = trimmedOfBlanks(rawPiece);
        const qsizetype arrow = piece.indexOf(u"->");
        // A piece without an arrow, such as "80/tcp", is exposed by the container but not
        // published on the host.
        if (arrow < 0 || piece.endsWith(u"/udp") || piece.endsWith(u"/sctp"))
            continue;
        const QStringView hostPart = piece.left(arrow);
        const qsizetype colon = hostPart.lastIndexOf(u':');
        if (colon < 0)
            continue;
        const QString host = ContainerPortMapping::hostFor(trimmedOfBrackets(hostPart.left(colon)));
        QList<qint64> numbers;
        for (const QStringView number : hostPart.sliced(colon + 1).tokenize(u'-', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 value = number.toLongLong(&ok);
            if (ok)
                numbers.append(value);
        }
        // "8000-8002" gives the numbers 8000 and 8002; a single port is both first and last. Parts
        // that are not numbers were left out above.
        if (!numbers.isEmpty())
            addRange(list, host, numbers.first(), numbers.last());
    }
    return list;
}

QList<ContainerPortMapping> ports(const QJsonArray &array)
{
    QList<ContainerPortMapping> list;
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        // The engine's API names published ports one way, Podman's own listing another.
        const bool podman = entry.contains("host_port"_L1);
        const std::optional<qint64> port = integerOf(entry.value(podman ? "host_port"_L1 : "PublicPort"_L1));
        const QString type = textOf(entry.value(podman ? "protocol"_L1 : "Type"_L1)).toLower();
        // An entry without a host port is not published, and one without a type is skipped like
        // any protocol other than TCP.
        if (!port || *port <= 0 || type != u"tcp")
            continue;
        const QString host =
            ContainerPortMapping::hostFor(trimmedOfBrackets(textOf(entry.value(podman ? "host_ip"_L1 : "IP"_L1))));
        // Podman describes consecutive ports by a count: 8080 with a range of 3 runs to 8080 + 3 -
        // 1 = 8082. A missing, zero or negative count means one port, as does the other form.
        const qint64 count = podman ? integerOf(entry.value("range"_L1)).value_or(1) : 1;
        addRange(list, host, *port, *port + std::max<qint64>(count, 1) - 1);
    }
    // Makes the result independent of the order of the entries in the array.
    std::stable_sort(list.begin(), list.end(), [](const ContainerPortMapping &a, const ContainerPortMapping &b) {
        return a.port != b.port ? a.port < b.port : a.host < b.host;
    });
    return list;
}

std::optional<QString> label(QStringView key, QStringView labels)
{
    const QString needle = key.toString() + u'=';
    qsizetype from = 0;
    while (from <= labels.size()) {
        const qsizetype at = labels.indexOf(needle, from);
        if (at < 0)
            return std::nullopt;
        // The match must begin a label. For key "b" in "ab=1,b=2" the hit at 1 follows an "a" and
        // is passed over; the one at 5 follows a comma and gives "2".
        if (at == 0 || labels[at - 1] == u',') {
            const QStringView rest = labels.sliced(at + needle.size());
            // The value runs to the next comma. For the last label indexOf gives -1, and left(-1)
            // returns the whole rest.
            const QStringView value = rest.left(rest.indexOf(u','));
            if (value.isEmpty())
                return std::nullopt;
            return value.toString();
        }
        from = at + needle.size();
    }
    return std::nullopt;
}

} // namespace kit::ContainerListing
