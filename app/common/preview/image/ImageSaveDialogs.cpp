/*
 * Asks the user where to save an image, or reports a failure, in a QML window, and passes the
 * answer to a callback. Both questions go through ask(), which keeps the callback until the
 * window's signal reaches onAnswered(). An empty URL stands for a cancelled question throughout.
 */
#include "app/common/preview/image/ImageSaveDialogs.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QVariantMap>

namespace app {

ImageSaveDialogs::ImageSaveDialogs(QQmlEngine &engine, QObject *parent) : QObject(parent), m_engine(engine) {}

ImageSaveDialogs::~ImageSaveDialogs()
{
    if (m_window)
        m_window->deleteLater();
}

QUrl ImageSaveDialogs::startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return QUrl::fromLocalFile(pictures);
    return QUrl::fromLocalFile(QDir::homePath());
}

void ImageSaveDialogs::chooseSaveFile(const QString &name, std::function<void(std::optional<QString>)> chosen)
{
    ask(QStringLiteral("save"), name, QString(), [chosen = std::move(chosen)](const QUrl &file) {
        // The empty URL of a cancelled question is not a local file, so it ends as nothing, as
        // does a URL that points anywhere but the local disk.
        if (file.isLocalFile() && !file.toLocalFile().isEmpty())
            chosen(file.toLocalFile());
        else
            chosen(std::nullopt);
    });
}

void ImageSaveDialogs::showFailure(const QString &why, std::function<void()> dismissed)
{
    ask(QStringLiteral("failure"), QString(), why, [dismissed = std::move(dismissed)](const QUrl &) { dismissed(); });
}

void ImageSaveDialogs::ask(const QString &question, const QString &name, const QString &failure,
                           std::function<void(const QUrl &)> answered)
{
    // An open question counts as cancelled.
    if (auto previous = std::exchange(m_answered, {}))
        previous(QUrl());
    if (m_window)
        m_window->deleteLater();

    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Pellmar/Common/ImageSaveDialog.qml")));
    QObject *made = component.createWithInitialProperties(QVariantMap{
        {QStringLiteral("question"), question},
        {QStringLiteral("proposedName"), name},
        {QStringLiteral("folder"), startFolder()},
        {QStringLiteral("failure"), failure},
    });
    auto *window = qobject_cast<QQuickWindow *>(made);
    // Creation can fail, giving null, or give a root object that is no window. Deleting null is
    // harmless, so one branch serves both.
    if (!window) {
        delete made;
        // Without a dialog there is no answer to wait for: saving is cancelled.
        answered(QUrl());
        return;
    }
    m_window = window;
    // The callback is stored and the signal connected before the window is told to ask, so even an
    // immediate answer finds its receiver.
    m_answered = std::move(answered);
    // The view declares the signal; only its name links the two.
    connect(window, SIGNAL(answered(QUrl)), this, SLOT(onAnswered(QUrl)));
    QMetaObject::invokeMethod(window, "ask");
}

void ImageSaveDialogs::onAnswered(const QUrl &file)
{
    // The window is the sender of the signal being handled, so it is deleted later and not in the
    // middle of its own emission.
    if (m_window)
        m_window->deleteLater();
    // The callback is taken out before it runs. It may then open the next question, and ask() will
    // not find it still stored and call it again as cancelled.
    if (auto answered = std::exchange(m_answered, {}))
        answered(file);
}

} // namespace app
