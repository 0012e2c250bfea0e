#pragma once

#include "core/records/VaviItem.h"
#include "kit/concurrency/ReplyPath.h"
#include "kit/concurrency/Worker.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace app {

// The rows of a file copy's preview: its first `shownRows` paths, each with its name, the
// folder it lives in and a one-line description (kind and size, "Folder", or that it is gone),
// and how many paths are not listed. Names and folders come from the path at once; each
// description needs a look at the file system, which runs on a thread of its own, so a path on
// a mount that hangs leaves its row without a description and the panel running. The looks are
// made once for the copy shown. Nothing is read from inside a file.
class FileFacts final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for a copy by the view that shows it")
    Q_PROPERTY(int hiddenCount READ hiddenCount CONSTANT)
    // "and 14 more", empty when every path has a row.
    Q_PROPERTY(QString moreText READ moreText CONSTANT)

public:
    static constexpr int shownRows = 6;
    // No row is wide enough to show more of a name or folder than this, and laying out all of
    // an absurdly long one would hold up the UI thread.
    static constexpr qsizetype shownUnits = 1000;

    enum Role { PathRole = Qt::UserRole, NameRole, FolderRole, DescriptionRole };

    // What a look at the file system tells of a path, the final link not followed.
    struct Attributes {
        enum class Type { directory, other };
        Type type = Type::other;
        std::optional<qint64> size;

        friend bool operator==(const Attributes &, const Attributes &) = default;
    };
    // Looks at a path; nothing when it cannot be reached. Runs off the UI thread and may block.
    using Look = std::function<std::optional<Attributes>(const QString &path)>;
    // lstat: the file's own attributes; a path holding NUL (which the system would cut short) or
    // one that cannot be reached has none.
    static std::optional<Attributes> systemLook(const QString &path);

    // `home` is the user's home folder, written "~" at the start of the folders inside it.
    FileFacts(const vavi::VaviItem &item, QString home, Look look = systemLook, QObject *parent = nullptr);
    ~FileFacts() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int hiddenCount() const { return m_hiddenCount; }
    QString moreText() const;

    // The last component, a trailing "/" ignored; "/" is its own name.
    static QString name(const QString &path);
    // The path without its last component, the home folder written "~" when the path starts
    // with it.
    static QString folder(const QString &path, const QString &home);
    // What the row says of the file: "Folder" for a folder, else its kind and size, or its kind
    // and " · not found" when it could not be looked at.
    static QString description(const QString &path, const std::optional<Attributes> &attributes);
    // A byte count as file managers write it, in decimal units: "0 bytes", "234 kB", "2.4 MB".
    static QString sizeText(qint64 bytes);
    // Text for one plain line: controls and line breaks become spaces, and an overlong text
    // keeps its start and end around "…".
    static QString oneLine(QString text);

private:
    struct Row {
        QString path;
        QString name;
        QString folder;
        QString description; // empty until the look answers
    };

    void described(int row, const std::optional<Attributes> &attributes);

    QList<Row> m_rows;
    int m_hiddenCount = 0;
    std::shared_ptr<kit::ReplyPath> m_replies = kit::ReplyPath::to(this);
    // A look stuck on a hung mount must hold up neither the panel nor this object's end: the
    // model does not wait for it at all, and its answers are dropped.
    kit::Worker m_looker{QStringLiteral("FileFacts"), kit::Worker::abandonAfter(std::chrono::milliseconds(0))};
};

} // namespace app
