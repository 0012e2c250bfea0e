#pragma once

#include "kit/widgets/dev/EngineContainer.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reading the engine's descriptions of containers into records. The engine's tool prints one
// object a line with texts for names, ports and labels; its socket API and Podman's tool give
// arrays of objects with lists for them. One reader takes every form, so both clients agree.
namespace kit::ContainerListing {

// The containers of the tool's listing, in its order: one JSON object a line, or (as Podman and
// its docker shim print) one array. Lines that are not containers are skipped.
QList<EngineContainer> containers(QStringView listing);
// One line of the listing; none when it is not a JSON object with an id.
std::optional<EngineContainer> container(QByteArrayView line);
// One container object of any form; none without an id.
std::optional<EngineContainer> container(const QJsonObject &object);
// The elements of a JSON array that are containers, in order; none when the body is no array.
std::optional<QList<EngineContainer>> containersOfArray(QByteArrayView body);

// The lines of a tool's text, split at every kind of line break, without empty ones.
QStringList lines(QStringView text);

// Without the spaces and tabs at either end (line breaks stay).
QStringView trimmedOfBlanks(QStringView text);

// TCP ports of the tool's text, "0.0.0.0:8080->80/tcp, [::]:8080->80/tcp"; a range gives at
// most eight ports, and no host and port twice.
QList<ContainerPortMapping> ports(QStringView text);
// Published TCP ports of an API ports array (PublicPort, IP, Type, or Podman's host_port,
// host_ip, protocol and range), ordered by port, then host.
QList<ContainerPortMapping> ports(const QJsonArray &array);
// The value of `key` in the tool's label text, "a=1,b=2"; none when absent or empty.
std::optional<QString> label(QStringView key, QStringView labels);

} // namespace kit::ContainerListing
