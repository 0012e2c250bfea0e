#pragma once

#include "app/library/list/LibraryItemMenu.h"
#include "app/library/list/LibraryListTexts.h"
#include "app/library/state/LibraryActions.h"
#include "app/common/drag/CopyDrag.h"
#include "app/common/pictures/ViewPictures.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/models/library/VaviLibraryGroup.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/UuidHash.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

class LibraryFileSizes;
class LibraryLanguages;

// The library's list column as its view reads it: a header row before each titled day group
// and one row per copy, with everything a row draws worked out here (title and its font case,
// date and facts, picture, selection, pin, the hairline under it), the empty list's face, the
// sort menu's entries and the layout. It turns the pointer's doings into the view model's calls
// and builds each copy's context menu. Main thread only; everything in `Services` outlives it.
class LibraryListModel final : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(LibraryListModel)
    QML_UNCREATABLE("made by the library window")
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY emptyFaceChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY emptyFaceChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY emptyFaceChanged)
    // "list" or "grid".
    Q_PROPERTY(QString layout READ layoutName NOTIFY layoutChanged)
    // The row pictures; may be null, and rows then draw no picture.
    Q_PROPERTY(app::ViewPictures *pictures READ pictures CONSTANT)

public:
    enum Role {
        keyRole = Qt::UserRole, // unique per row: the copy's id, "group." and the title for a header
        headerRole,
        titleRole,     // the header's or the copy's title
        titleCaseRole, // "sensitive", "colour", "code" or "plain": how the title line is drawn
        copyIDRole,
        dateRole,
        detailRole,
        pictureRole,
        selectedRole,
        pinnedRole,
        separatorRole,
    };

    struct Services {
        vavi::VaviLibraryViewModel &model;
        LibraryActions &actions;
        LibraryLanguages &languages;
        LibraryFileSizes &fileSizes;
        // The moment the rows' dates are measured from, read once per rebuild of the rows.
        std::function<kit::Date()> now;
        // The default browser's name, asked once when the first link's menu opens.
        std::function<QString()> browserName;
        std::function<bool()> canShare;
        ViewPictures *pictures = nullptr;
    };

    explicit LibraryListModel(Services services, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isEmpty() const;
    QString emptySymbol() const { return m_empty.symbol; }
    QString emptyTitle() const { return m_empty.title; }
    QString emptyMessage() const { return m_empty.message; }
    QString layoutName() const;
    ViewPictures *pictures() const { return m_services.pictures; }
    CopyDrag &drag() { return m_drag; }
    // What the rows are built from, for views that draw the same copies another way (the cards).
    const Services &services() const { return m_services; }
    // The moment the rows' dates were measured from at the last rebuild.
    kit::Date now() const { return m_now; }

    // The copy of row `row`; none for a header or a row out of range.
    std::optional<vavi::VaviItem> itemAt(int row) const;
    // The row of a copy, or -1.
    Q_INVOKABLE int rowOf(const QUuid &id) const;
    // The row of the selected copy, or -1.
    Q_INVOKABLE int selectedRow() const;

    // A click selects the row's copy; the second click of a double click pastes it, the plain
    // form left to the settings.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void paste(int row);
    // A press on a row, which may become a drag; a drag of it once moved; the press ended.
    Q_INVOKABLE void pressed(int row);
    Q_INVOKABLE void dragged(int row, QQuickItem *source);
    Q_INVOKABLE void released();

    // The context menu of row `row`, built now from the copy and the library as they are: a list
    // of {title, separator, destructive, entries, path}; `choose(path)` runs one of its entries
    // on the copy as it stood. Empty for a header.
    Q_INVOKABLE QVariantList menu(int row);
    Q_INVOKABLE void choose(const QString &path);
    // The entries the last `menu` was built from, for tests.
    const QList<LibraryMenuEntry> &menuEntries() const { return m_menu.entries; }

    // The sort menu's titles, built when it opens, and choosing its `index`th order.
    Q_INVOKABLE QStringList sortTitles() const;
    Q_INVOKABLE void chooseSort(int index);
    // The layout switch: "list" or "grid"; the current one writes nothing.
    Q_INVOKABLE void chooseLayout(const QString &name);

Q_SIGNALS:
    void emptyChanged();
    void emptyFaceChanged();
    void layoutChanged();
    // A new selection asks the view to bring row `row` into view; none for the first values, a
    // cleared selection or the same copy again.
    void showRequested(int row);

private:
    struct Row {
        qsizetype group = 0;
        qsizetype index = -1; // -1 for the group's header
        QString key;
    };
    struct Menu {
        std::optional<vavi::VaviItem> item;
        QList<LibraryMenuEntry> entries;
    };
    // What a copy's row reads, in the form the row shows it.
    struct RowTexts {
        QString title;
        QString date;
        QString detail;
    };
    // What a copy's caption is made of that depends on the copy alone, with what it was
    // worked out from: it is worked out again only when one of those changed.
    struct CopyFacts {
        struct Source {
            QString fingerprint;
            std::optional<QString> customTitle;
            QList<vavi::VaviDetail> details;
            bool sensitive = false;
            std::optional<QString> linkTitle;
            std::optional<QString> colorHex;
            std::optional<vavi::VaviCodeLanguage> language;
            std::optional<qint64> fileSize;
            QLocale locale;

            friend bool operator==(const Source &, const Source &) = default;
        };
        Source source;
        QString title;
        QStringList facts;
    };

    void rebuild();
    // Brings the rows to `rows` (of `groups`) by removing and inserting rows, so the rows of
    // copies that stayed keep their delegates; false, having changed nothing, when the copies
    // that stayed changed their order, and a reset is the one way.
    bool moveTo(const QList<vavi::VaviLibraryGroup> &groups, QList<Row> rows);
    void indexRows();
    void followSelection();
    void updateEmptyFace();
    void announce(int row, const QList<int> &roles);
    bool separatorUnder(const Row &row) const;
    const vavi::VaviItem &itemOf(const Row &row) const { return m_groups.at(row.group).items.at(row.index); }
    QString browserName();
    // The texts of the copy's row `row`, worked out on first asking and kept until the rows are
    // made again: a scrolling list asks them of every row it brings into view, and working out
    // a row's facts reads the copy's whole text.
    const RowTexts &textsOf(qsizetype row) const;
    const CopyFacts &factsOf(const vavi::VaviItem &item) const;
    void forgetTexts();
    // Drops the facts of copies no row shows any more.
    void forgetUnlistedFacts();

    Services m_services;
    CopyDrag m_drag;
    QList<vavi::VaviLibraryGroup> m_groups;
    QList<Row> m_rows;
    kit::UuidMap<int> m_rowOf;
    // One entry per row, empty until asked; always as long as the rows.
    mutable QList<std::optional<RowTexts>> m_texts;
    // The facts of the listed copies by id, kept across changes of the history: working them
    // out reads the copy's whole text, and a new copy changes no other copy's.
    mutable kit::UuidMap<CopyFacts> m_facts;
    std::optional<QUuid> m_selected;
    kit::Date m_now;
    LibraryListTexts::EmptyFace m_empty;
    bool m_isEmpty = true;
    Menu m_menu;
    std::optional<QString> m_browserName;
};

} // namespace app
