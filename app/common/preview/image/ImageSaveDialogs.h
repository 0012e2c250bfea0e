#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QQmlEngine;


namespace app {

// The questions of saving an image copy, asked without a nested event loop: where to save it,
// and that it failed. One question at a time; a new one replaces an open one, which then
// counts as cancelled. Main thread only.
class ImageSaveDialogs final : public QObject {
    Q_OBJECT
public:
    // The engine must know the module Pellmar.Common and outlive this object.
    explicit ImageSaveDialogs(QQmlEngine &engine, QObject *parent = nullptr);
    ~ImageSaveDialogs() override;

    // `chosen` runs once: with the local path, or nothing when the user cancelled.
    void chooseSaveFile(const QString &name, std::function<void(std::optional<QString>)> chosen);
    // `dismissed` runs once the user closed the message.
    void showFailure(const QString &why, std::function<void()> dismissed);

    // The folder offered first: the user's pictures, else the home folder.
    static QUrl startFolder();
    // The window of the open question; null when none is open. For the tests.
    QQuickWindow *window() const { return m_window; }

private Q_SLOTS:
    void onAnswered(const QUrl &file);

private:
    void ask(const QString &question, const QString &name, const QString &failure,
             std::function<void(const QUrl &)> answered);

    QQmlEngine &m_engine;
    QPointer<QQuickWindow> m_window;
    std::function<void(const QUrl &)> m_answered;
};

} // namespace app
