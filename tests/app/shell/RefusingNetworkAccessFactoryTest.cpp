#include "app/shell/RefusingNetworkAccessFactory.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// A view that asks for a picture and a document from the address it is given, the way a
// copied link or an HTML copy could make a view do.
QByteArray probeView(const QString &base)
{
    const QString qml = uR"(
import QtQuick
Item {
    property bool requestDone: false
    property int requestStatus: -1
    readonly property int pictureStatus: picture.status
    Image { id: picture; source: "%1/picture.png" }
    Component.onCompleted: {
        const request = new XMLHttpRequest()
        request.onreadystatechange = function() {
            if (request.readyState === XMLHttpRequest.DONE) {
                requestStatus = request.status
                requestDone = true
            }
        }
        request.open("GET", "%1/document")
        request.send()
    }
}
)"_s.arg(base);
    return qml.toUtf8();
}

enum class Factory { refusing, qtDefault };

struct Case {
    const char *name;
    Factory factory;
    bool reachesServer;
};

void PrintTo(const Case &row, std::ostream *out)
{
    *out << row.name;
}

class RefusingNetworkAccessFactoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(RefusingNetworkAccessFactoryTest, ViewsFetchNothing)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });

    app::RefusingNetworkAccessFactory factory;
    QQmlEngine engine;
    if (GetParam().factory == Factory::refusing)
        engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent component(&engine);
    component.setData(probeView(u"http://127.0.0.1:"_s + QString::number(server.serverPort())),
                      QUrl(u"qrc:/Probe.qml"_s));
    const std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();

    // Both loads end: the request with no HTTP status, the picture with an error.
    constexpr int imageError = 3;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return view->property("requestDone").toBool() && view->property("pictureStatus").toInt() == imageError;
    }, 10000));
    // Give a late connection attempt the chance to arrive.
    QTest::qWait(100);
    EXPECT_EQ(connections > 0, GetParam().reachesServer);
    if (!GetParam().reachesServer) {
        EXPECT_EQ(view->property("requestStatus").toInt(), 0);
    }
}

// The second row shows the test can fail: without the factory the same view goes online.
INSTANTIATE_TEST_SUITE_P(Cases, RefusingNetworkAccessFactoryTest,
                         ::testing::Values(Case{"refusing", Factory::refusing, false},
                                           Case{"qtDefault", Factory::qtDefault, true}), testenv::caseName);

} // namespace
