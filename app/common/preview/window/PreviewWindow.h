#pragma once

#include "kit/concurrency/Worker.h"
#include "app/common/preview/window/PreviewFile.h"

#include <QPointer>
#include <QRasterWindow>
#include <QRectF>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <optional>

namespace app {

// The window the panel previews a file in, above the panel: a picture fitted to the window, a
// text file as plain text, an RTF file as tamed rich text, anything else as its icon, name,
// kind and size with a "Show in Folder" button. It never takes the keyboard from the panel,
// runs no file and reads files only as PreviewFile allows, off the UI thread. Main thread only.
class PreviewWindow final : public QRasterWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{640, 480};
    static constexpr double padding = 16;

    PreviewWindow();
    ~PreviewWindow() override;

    // Shows `path` above `above` (may be null): the window comes up at once with the file's
    // name and fills in when the file has been read.
    void showFile(const QString &path, QWindow *above);

    // What is shown now; none until the file has been read.
    const std::optional<PreviewFile> &shown() const { return m_file; }
    // Where "Show in Folder" sits on a card; empty for other content.
    QRectF revealButton() const;

Q_SIGNALS:
    void revealRequested(const QUrl &file);
    // The file's content is up.
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void take(quint64 generation, PreviewFile file, std::shared_ptr<QTextDocument> document);
    void paintCard(QPainter &painter);

    kit::Worker m_reader{QStringLiteral("Pellmar preview reader"), kit::Worker::drop, QThread::NormalPriority};
    quint64 m_generation = 0;
    QString m_path;
    std::optional<PreviewFile> m_file;
    std::shared_ptr<QTextDocument> m_document;
    double m_scroll = 0;
};

} // namespace app
