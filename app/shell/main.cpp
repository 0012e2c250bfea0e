/*
 * Names the application, loads the main QML window and runs the event loop.
 */
#include "app/shell/RefusingNetworkAccessFactory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pellmar Clipboard"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("orlanthe.app"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.orlanthe.vavi"));

    // Declared before the engine, which does not own it, so it is destroyed after the engine.
    RefusingNetworkAccessFactory networkFactory;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&networkFactory);
    // Connected before `load`, and queued because an exit requested before `exec` would have no
    // effect.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Pellmar/Shell/Main.qml")));
    return QGuiApplication::exec();
}
