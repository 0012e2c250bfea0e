#pragma once

#include "core/records/VaviItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QWindow;

namespace vavi {
class VaviEngine;
}

namespace app {

class PreviewWindow;

// Previews a copy in the preview window. The window shows files, so a copy becomes one: its
// text, rich text or picture is written as a scratch file (see PreviewScratch), and a file
// copy shows its own first file. At most one scratch folder per instance exists at a time;
// closing the preview deletes it. Copies that must not end up on disk (sensitive ones) and
// colours have no preview. Every file-system failure simply shows nothing. Main thread only.
class VaviPanelQuickLook final : public QObject {
    Q_OBJECT

public:
    // Whether a preview is put on the screen, or only written (tests of the files).
    enum class Presentation { window, none };

    // A title's first characters name the file, and the name stays well under the file
    // system's 255-byte limit, with room for the extension.
    static constexpr qsizetype titleLength = 60;
    static constexpr qsizetype baseNameBytes = 200;

    // What a copy is previewed from.
    struct Plan {
        enum class Source {
            written, // `bytes` written as `name`
            image,   // the engine's picture bytes written as `name`
            ownFile, // the file at `path` itself
        };
        Source source = Source::written;
        QString name;
        QByteArray bytes;
        QString path;

        friend bool operator==(const Plan &, const Plan &) = default;
    };

    // `root` is the scratch root folder; none writes nothing, so only file copies preview.
    explicit VaviPanelQuickLook(std::optional<QString> root, Presentation presentation = Presentation::window,
                                QObject *parent = nullptr);
    ~VaviPanelQuickLook() override;

    // Deletes the root folder with everything in it, following no link; errors are ignored.
    // The shell calls it at launch and at quit.
    static void removeFolder(const QString &root);

    // The scratch file's name without its extension: the first characters of the title with
    // "/", ":" and control characters made "-", "Copy" for a blank title, cut on a character
    // boundary to at most `baseNameBytes` bytes of UTF-8.
    static QString baseName(const QString &title);
    // None for a colour, a sensitive copy, or a file copy without a local file.
    static std::optional<Plan> plan(const vavi::VaviItem &item);

    // Previews `item` above `above` (may be null), the picture of an image copy read through
    // `engine`. A copy without a preview leaves the preview as it was; a picture that arrives
    // after another show or a close is dropped.
    void show(const vavi::VaviItem &item, vavi::VaviEngine &engine, QWindow *above);
    // Takes the preview off the screen and forgets it.
    void close();
    // Forgets the preview's file and deletes its scratch folder.
    void clear();

    // The preview is on the screen (or, without a window, would be).
    bool isVisible() const;
    // The file previewed; at most one.
    const QList<QUrl> &urls() const { return m_urls; }
    // The current scratch folder, none when the preview shows a file of its own or nothing.
    const std::optional<QString> &folder() const { return m_folder; }
    const std::optional<QString> &root() const { return m_root; }
    // Null until the first preview is put up.
    PreviewWindow *window() const { return m_window.get(); }

Q_SIGNALS:
    // The person asked the preview to show its file in the file manager.
    void revealRequested(const QUrl &file);

private:
    // Writes a scratch file after deleting the previous folder; none on failure.
    std::optional<QUrl> write(const QString &name, const QByteArray &bytes);
    void present(const QUrl &url, QWindow *above);
    void dropFolder();

    std::optional<QString> m_root;
    Presentation m_presentation;
    QList<QUrl> m_urls;
    std::optional<QString> m_folder;
    bool m_presented = false;
    // Bumped by every show and close, so a picture read for an older show is dropped.
    quint64 m_generation = 0;
    std::unique_ptr<PreviewWindow> m_window;
};

} // namespace app
