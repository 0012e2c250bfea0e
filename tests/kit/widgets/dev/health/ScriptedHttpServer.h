#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace testenv {

// A small HTTP/1.1 server on the loopback that answers each request by the script of its path.
// A script gets the request and the socket, and writes what it likes (or nothing). It keeps
// every request it saw, so a test can say how many came and what they carried.
class ScriptedHttpServer : public QTcpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
    };
    using Script = std::function<void(const Request &, QTcpSocket &)>;

    explicit ScriptedHttpServer(const QHostAddress &address = QHostAddress::LocalHost);

    // A script for a path without a query answers that path with any query, unless one is set
    // for the path with that very query.
    void on(const QByteArray &path, Script script) { m_scripts.insert(path, std::move(script)); }
    // The address of `path` on this server, "http://127.0.0.1:<port><path>".
    QByteArray url(const QByteArray &path, const QByteArray &scheme = "http") const;

    const QList<Request> &requests() const { return m_requests; }
    QList<QByteArray> paths() const;

    // Writes a whole answer with no body: the status line, the given header lines, and
    // Content-Length 0 unless a header gives one.
    static void answer(QTcpSocket &socket, int status, const QList<QByteArray> &headers = {});

protected:
    // Takes a connection; an HTTPS server overrides this to start TLS first.
    virtual void serve(QTcpSocket *socket);
    void incomingConnection(qintptr descriptor) override;

private:
    void read(QTcpSocket *socket);

    QHash<QByteArray, Script> m_scripts;
    QList<Request> m_requests;
};

} // namespace testenv
