#pragma once

#include "core/models/library/VaviLibrarySection.h"
#include "kit/foundation/EnumNames.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

class LibraryUIState;

// The library sidebar as its view reads it: one flat list of section headers and rows (the
// library, the kinds, the pinboards and "New Pinboard", the source applications and their
// toggle), each with what it draws, and the row operations: choosing a row, making a board,
// and renaming, editing and deleting one. The list keeps the rows' identities across updates,
// so a count that changes while a board is renamed in place does not remake its name field.
// Main thread only; the view model and the UI state outlive it.
class LibrarySidebarModel final : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(LibrarySidebarModel)
    QML_UNCREATABLE("made by the library window")

public:
    // Source applications listed before the toggle row offers the rest.
    static constexpr qsizetype shownApps = 6;

    enum class Kind { header, section, board, newBoard, app, toggle };

    enum Role {
        kindRole = Qt::UserRole, // Kind by case name
        keyRole,
        titleRole,
        symbolRole, // the glyph's symbol; the board's for a board row
        trailingRole, // the count in the locale's grouping, or empty
        selectedRole,
        mutedRole,
        firstRole, // the list's first header
        boardIDRole,
        boardColourRole,
        appIDRole,
        renamingRole,
    };

    LibrarySidebarModel(vavi::VaviLibraryViewModel &model, LibraryUIState &ui, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


    // A click on row `row`: shows its section, makes a board ("New Pinboard", named in place
    // at once) or flips the applications' toggle.
    Q_INVOKABLE void choose(int row);
    // The board row's own operations, by the board's id as text.
    Q_INVOKABLE void rename(const QString &boardID);
    // Ends renaming `boardID` with `name` (trimmed; blank keeps the name), only while it is the
    // board being renamed, so Return and the focus loss that follows rename once.
    Q_INVOKABLE void commitRename(const QString &boardID, const QString &name);
    Q_INVOKABLE void cancelRename(const QString &boardID);
    Q_INVOKABLE void edit(const QString &boardID);
    Q_INVOKABLE void remove(const QString &boardID);
    // A copy dropped on the board's row: moved there from the board shown, else added.
    Q_INVOKABLE void dropCopy(const QString &copyID, const QString &boardID);

private:
    struct Row {
        Kind kind = Kind::section;
        QString key;
        QString title;
        QString symbol;
        std::optional<qint64> count;
        bool muted = false;
        bool first = false;
        std::optional<vavi::VaviLibrarySection> section;
        QUuid board;
        QString colour;
    };

    void rebuild();
    QList<Row> rows() const;
    static std::optional<QUuid> idOf(const QString &id);

    vavi::VaviLibraryViewModel &m_model;
    LibraryUIState &m_ui;
    QList<Row> m_rows;
    bool m_allApps = false;
};

} // namespace app

template <>
struct kit::EnumNames<app::LibrarySidebarModel::Kind> {
    static constexpr std::array<std::string_view, 6> names{"header", "section", "board", "newBoard", "app", "toggle"};
};
