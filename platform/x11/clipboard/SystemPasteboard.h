#pragma once

#include "core/capture/VaviPasteboard.h"
#include "platform/x11/clipboard/ClipboardWatch.h"
#include "platform/x11/clipboard/ClipboardSnapshotReader.h"

#include <QPointer>

#include <memory>

class QClipboard;

namespace platform {

// The pasteboard over the X11 clipboard. Writes go through Qt's clipboard; reads are made by a
// `ClipboardWatch` on its own thread as soon as another program takes the clipboard, and the
// change count moves once the read is in, so `changeCount`, `types` and `snapshot` answer from
// memory and never wait on another program. The count moves once per new owner content and
// once per own write; X11 asks no one's consent, so access is always allowed.
class SystemPasteboard final : public vavi::VaviPasteboard {
    Q_OBJECT

public:
    struct Options {
        // An empty display name means $DISPLAY.
        QByteArray displayName;
        ClipboardWatch::Timing timing;
        qsizetype maxImageBytes = ClipboardSnapshotReader::defaultMaxImageBytes;
    };

    // Works on `clipboard`, the application's; it must outlive this object.
    explicit SystemPasteboard(QClipboard *clipboard, QObject *parent = nullptr);
    SystemPasteboard(QClipboard *clipboard, Options options, QObject *parent = nullptr);
    ~SystemPasteboard() override;

    QClipboard *clipboard() const { return m_clipboard; }
    // True once the watch has read what was on the clipboard at start and hears of new owners;
    // false without an X display.
    bool isWatching() const { return m_watching; }

    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    vavi::VaviPasteboardAccess access() const override { return vavi::VaviPasteboardAccess::allowed; }
    std::optional<vavi::PasteboardSnapshot> snapshot() override;
    qint64 write(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID) override;

    // Sets the primary selection to this program's copy on the clipboard, every format of it,
    // for the terminals that paste only the selection. False when the clipboard holds another
    // program's copy (whose content would have to be read from it first) or there is no
    // selection. Answers from memory: nothing waits on another program.
    bool copyClipboardToSelection();

private:
    void take(ClipboardWatch::Reading reading);
    void learnOwnWindow();
    void announce();

    QClipboard *m_clipboard;
    qint64 m_changeCount = 0;
    std::optional<vavi::PasteboardSnapshot> m_content;
    quint32 m_ownWindow = 0;
    bool m_watching = false;
    std::unique_ptr<ClipboardWatch> m_watch;
};

} // namespace platform
