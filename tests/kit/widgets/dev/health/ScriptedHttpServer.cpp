#include "tests/kit/widgets/dev/health/ScriptedHttpServer.h"

#include <QTcpSocket>

namespace testenv {

ScriptedHttpServer::ScriptedHttpServer(const QHostAddress &address)
{
    listen(address);
}

QByteArray ScriptedHttpServer::url(const QByteArray &path, const QByteArray &scheme) const
{
    const QByteArray host = serverAddress().protocol() == QAbstractSocket::IPv6Protocol
        ? "[" + serverAddress().toString().toLatin1() + "]"
        : serverAddress().toString().toLatin1();
    return scheme + "://" + host + ":" + QByteArray::number(serverPort()) + path;
}

QList<QByteArray> ScriptedHttpServer::paths() const
{
    QList<QByteArray> paths;
    for (const Request &request : m_requests)
        paths.append(request.path);
    return paths;
}

void ScriptedHttpServer::answer(QTcpSocket &socket, int status, const QList<QByteArray> &headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
    bool hasLength = false;
    for (const QByteArray &header : headers) {
        head += header + "\r\n";
        hasLength = hasLength || header.toLower().startsWith("content-length:");
    }
    if (!hasLength)
        head += "Content-Length: 0\r\n";
    socket.write(head + "\r\n");
}

void ScriptedHttpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    serve(socket);
}

void ScriptedHttpServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0)
        read(socket);
}

void ScriptedHttpServer::read(QTcpSocket *socket)
{
    // Requests carry no body here, so each ends with its blank line.
    QByteArray buffered = socket->property("buffered").toByteArray() + socket->readAll();
    qsizetype end = buffered.indexOf("\r\n\r\n");
    while (end >= 0) {
        const QList<QByteArray> lines = buffered.first(end).split('\n');
        buffered.remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request{requestLine.value(0), requestLine.value(1), {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].first(colon).trimmed().toLower(), lines[i].sliced(colon + 1).trimmed());
        }
        m_requests.append(request);
        // A script for the path alone answers every query of that path.
        auto script = m_scripts.constFind(request.path);
        if (const qsizetype query = request.path.indexOf('?'); script == m_scripts.constEnd() && query >= 0)
            script = m_scripts.constFind(request.path.first(query));
        if (script != m_scripts.constEnd())
            (*script)(request, *socket);
        else
            answer(*socket, 404);
        end = buffered.indexOf("\r\n\r\n");
    }
    socket->setProperty("buffered", buffered);
}

} // namespace testenv
