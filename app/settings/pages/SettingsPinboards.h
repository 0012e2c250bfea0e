#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vavi {
class VaviEngine;
class VaviLibraryViewModel;
} // namespace vavi

namespace app {

// The Pinboards page's list: the engine's boards in the order the library's sidebar and the
// panel follow, each with its tile, name and copy count, and the page's choice and row drag.
// The chosen board is the one last clicked or added while it exists, else the first; there is
// none only without boards. A row drag moves the dragged board to each row it enters (see
// BoardReorder); the list follows the engine's order with row moves, so a dragged row's view
// lives on through its own moves. Follows the engine's boards and pins and the library's counts
// wherever they change. Main thread only.
class SettingsPinboards : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // The library's view model: its counts, and the deletes go through it.
    Q_PROPERTY(QObject *library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The chosen board as { id, name, color, symbol }; empty with none.
    Q_PROPERTY(QVariantMap selectedBoard READ selectedBoard NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedID READ selectedID NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    // The id of the board whose row is being dragged; empty with none.
    Q_PROPERTY(QString dragging READ dragging NOTIFY draggingChanged)
    // "3 pins, shared with …".
    Q_PROPERTY(QString pinLine READ pinLine NOTIFY pinLineChanged)

public:
    enum Role {
        BoardIDRole = Qt::UserRole,
        NameRole,
        BoardColourRole,
        SymbolRole,
        CountTextRole,
        // The chosen board: highlighted.
        ChosenRole,
        // A line over the row: not the first row, and neither it nor the row above is chosen.
        SeparatedRole,
        // The dragged row, drawn faint.
        DimmedRole,
    };

    // The colour and symbol of a board added after `existing` others.
    struct Look {
        QString color;
        QString symbol;
        friend bool operator==(const Look &, const Look &) = default;
    };
    static Look newBoardLook(qsizetype existing);
    static QString pinLine(qsizetype pins, const QLocale &locale);

    explicit SettingsPinboards(QObject *parent = nullptr);
    ~SettingsPinboards() override;

    QObject *engine() const;
    void setEngine(QObject *engine);
    QObject *library() const;
    void setLibrary(QObject *library);
    int count() const { return static_cast<int>(m_rows.size()); }
    QVariantMap selectedBoard() const;
    QString selectedID() const;
    QString selectedName() const;
    QString dragging() const;
    QString pinLine() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A click on a row; an id that is no board is kept and reads as the first board.
    Q_INVOKABLE void select(const QString &boardID);
    // Appends "New Pinboard" in the next colour and symbol and chooses it; its id, empty without
    // an engine.
    Q_INVOKABLE QString add();
    // The confirmation's button: deletes the board the confirmation named when it opened, by
    // id, and nothing when that board is gone meanwhile; then the first board is chosen.
    Q_INVOKABLE void deleteBoard(const QString &boardID);
    // A row drag began, entered a row, was dropped on a row, or ended anywhere.
    Q_INVOKABLE void startDrag(const QString &boardID);
    Q_INVOKABLE void enterRow(const QString &boardID);
    Q_INVOKABLE bool dropOnRow(const QString &boardID);
    Q_INVOKABLE void endDrag();

Q_SIGNALS:
    void engineChanged();
    void libraryChanged();
    void countChanged();
    void selectionChanged();
    void draggingChanged();
    void pinLineChanged();

private:
    struct Row {
        QUuid id;
        QString name;
        QString color;
        QString symbol;
        QString countText;
        friend bool operator==(const Row &, const Row &) = default;
    };

    void refresh();
    // Takes `rows` in, as one move when that is what changed, else as a reset.
    void replaceRows(QList<Row> rows);
    void setDragging(std::optional<QUuid> dragging);
    std::optional<qsizetype> chosenIndex() const;

    QPointer<vavi::VaviEngine> m_engine;
    QPointer<vavi::VaviLibraryViewModel> m_library;
    QList<Row> m_rows;
    std::optional<QUuid> m_selected;
    std::optional<QUuid> m_dragging;
    qsizetype m_pins = 0;
    // What the last refresh showed as chosen, to tell the views only of a change.
    QUuid m_shownChoice;
    QString m_shownChoiceName;
};

} // namespace app
