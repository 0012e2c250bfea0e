#include "kit/widgets/dev/ContainerListing.h"

#include "kit/json/JsonTree.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit::ContainerListing {

namespace {

// A range of published ports shows at most this many of them.
constexpr int mostPortsOfARange = 8;
// Outside input nests no deeper than this.
constexpr int deepestListing = 32;

QString textOf(const json::Node *node)
{
    if (!node || node->type != json::Node::Type::string)
        return {};
    return QString::fromUtf8(node->text);
}

std::optional<qint64> integerOf(const json::Node *node)
{
    if (!node || node->type != json::Node::Type::integer)
        return std::nullopt;
    return node->integer;
}

QStringView trimmedOfBrackets(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u'[' || text.front() == u']'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u'[' || text.back() == u']'))
        text.chop(1);
    return text;
}

void addOnce(QList<ContainerPortMapping> &list, ContainerPortMapping mapping)
{
    if (!list.contains(mapping))
        list.append(std::move(mapping));
}

void addRange(QList<ContainerPortMapping> &list, const QString &host, qint64 first, qint64 last)
{
    if (first <= 0 || first > 65535)
        return;
    const qint64 end = std::min({std::max(last, first), first + mostPortsOfARange - 1, qint64{65535}});
    for (qint64 port = first; port <= end; ++port)
        addOnce(list, ContainerPortMapping{host, static_cast<int>(port)});
}

QString nameOf(const json::Node *names)
{
    QString name;
    if (names && names->type == json::Node::Type::string) {
        name = textOf(names).split(u',', Qt::SkipEmptyParts).value(0);
    } else if (names && names->type == json::Node::Type::array && !names->elements.empty()) {
        name = textOf(&names->elements.front());
    }
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    return name;
}

std::optional<QString> projectOf(const json::Node *labels)
{
    static constexpr auto key = "com.docker.compose.project"_L1;
    if (labels && labels->type == json::Node::Type::string)
        return label(QString(key), textOf(labels));
    if (labels && labels->type == json::Node::Type::object) {
        const QString value = textOf(labels->member(key));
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

QStringList lines(QStringView text)
{
    static const QRegularExpression lineBreaks(u"[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]"_s);
    return text.toString().split(lineBreaks, Qt::SkipEmptyParts);
}

QList<EngineContainer> containers(QStringView listing)
{
    const QStringView trimmed = listing.trimmed();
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
    const json::Result<json::Node> tree = json::parseTree(line, deepestListing);
    if (!tree || tree->type != json::Node::Type::object)
        return std::nullopt;
    return container(*tree);
}

std::optional<EngineContainer> container(const json::Node &object)
{
    if (object.type != json::Node::Type::object)
        return std::nullopt;
    QString id = textOf(object.member("ID"_L1));
    if (id.isEmpty())
        id = textOf(object.member("Id"_L1));
    if (id.isEmpty())
        return std::nullopt;

    EngineContainer made;
    made.id = id.left(12);
    made.name = nameOf(object.member("Names"_L1));
    if (made.name.isEmpty())
        made.name = made.id;
    made.image = textOf(object.member("Image"_L1));
    made.status = textOf(object.member("Status"_L1));
    made.state = enumFromName<EngineContainer::State>(textOf(object.member("State"_L1)).toLower())
                     .value_or(EngineContainer::stateFromStatus(made.status));
    if (const json::Node *ports = object.member("Ports"_L1)) {
        if (ports->type == json::Node::Type::string)
            made.ports = ContainerListing::ports(textOf(ports));
        else if (ports->type == json::Node::Type::array)
            made.ports = ContainerListing::ports(*ports);
    }
    made.project = projectOf(object.member("Labels"_L1));
    return made;
}

std::optional<QList<EngineContainer>> containersOfArray(QByteArrayView body)
{
    const json::Result<json::Node> tree = json::parseTree(body, deepestListing);
    if (!tree || tree->type != json::Node::Type::array)
        return std::nullopt;
    QList<EngineContainer> found;
    for (const json::Node &element : tree->elements) {
        if (std::optional<EngineContainer> one = container(element))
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
        if (!numbers.isEmpty())
            addRange(list, host, numbers.first(), numbers.last());
    }
    return list;
}

QList<ContainerPortMapping> ports(const json::Node &array)
{
    QList<ContainerPortMapping> list;
    for (const json::Node &entry : array.elements) {
        if (entry.type != json::Node::Type::object)
            continue;
        // The engine's API names published ports one way, Podman's own listing another.
        const bool podman = entry.member("host_port"_L1) != nullptr;
        const std::optional<qint64> port = integerOf(entry.member(podman ? "host_port"_L1 : "PublicPort"_L1));
        const QString type = textOf(entry.member(podman ? "protocol"_L1 : "Type"_L1)).toLower();
        if (!port || *port <= 0 || type != u"tcp")
            continue;
        const QString host =
            ContainerPortMapping::hostFor(trimmedOfBrackets(textOf(entry.member(podman ? "host_ip"_L1 : "IP"_L1))));
        const qint64 count = podman ? integerOf(entry.member("range"_L1)).value_or(1) : 1;
        addRange(list, host, *port, *port + std::max<qint64>(count, 1) - 1);
    }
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
        if (at == 0 || labels[at - 1] == u',') {
            const QStringView rest = labels.sliced(at + needle.size());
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
