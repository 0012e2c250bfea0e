#include "app/shell/RefusingNetworkAccessFactory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pellmar Clipboard"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("orlanthe.app"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.orlanthe.vavi"));

    app::RefusingNetworkAccessFactory networkFactory;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&networkFactory);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Pellmar/Shell/Main.qml")));
    return QGuiApplication::exec();
}
