// A stand-in for another application that takes drops in the X11 tests: maps one Qt window
// that accepts every drag offered to it (through XDND) and prints what a drop brings.
// Prints "ready 0x<window>" once the window is shown, then for each drop "drop", one line
// "data <MIME type> <bytes in hex>" for each type offered, in the order offered, and "end".
// Qt reads an offer of text/x-moz-url as one of text/uri-list, so that type never shows.
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRasterWindow>

#include <cstdio>

namespace {

class DropWindow final : public QRasterWindow {
protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            std::printf("drop\n");
            const QMimeData *data = drop->mimeData();
            for (const QString &format : data->formats())
                std::printf("data %s %s\n", qPrintable(format), data->data(format).toHex().constData());
            std::printf("end\n");
            drop->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
        const bool handled = QRasterWindow::event(event);
        if (event->type() == QEvent::Expose && isExposed() && !m_ready) {
            m_ready = true;
            std::printf("ready 0x%llx\n", static_cast<unsigned long long>(winId()));
        }
        return handled;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    }

private:
    bool m_ready = false;
};

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication application(argc, argv);
    DropWindow window;
    window.setTitle(QStringLiteral("Drop target"));
    window.setGeometry(700, 100, 300, 300);
    window.show();
    return QGuiApplication::exec();
}
