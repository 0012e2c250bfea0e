#pragma once

#include "app/library/detail/DraftSaver.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

namespace app {

// A long text of the detail editor in pieces, each a short stretch that a text box of its own
// lays out. A text view lays out its whole document on the UI thread at once, a long line
// worst of all (one of 300,000 characters held the window for seconds), so a text longer than
// `wholeLength` is shown and edited piece by piece in a list that makes only the boxes in view.
//
// Pieces follow the lines: whole lines are gathered up to `pieceLength` UTF-16 units, and a
// longer line is cut after a space where it has one, never inside a character. A piece keeps its
// line break, so the pieces joined are the text; a box shows its piece without that break. An
// edit of one box is joined into the saver's text at once; a text that reaches the saver from
// elsewhere (another copy's, a revert) is cut anew. Main thread only; the saver must outlive it
// or be unset first.
class DraftPieces : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::DraftSaver *saver READ saver WRITE setSaver NOTIFY saverChanged)
    // Whether the saver's text is long enough to be shown in pieces.
    Q_PROPERTY(bool piecewise READ isPiecewise NOTIFY piecewiseChanged)
    // The longest text the views lay out in one box.
    Q_PROPERTY(int wholeLength READ longestWhole CONSTANT)

public:
    // Measured in Release: laying out 1,000 units of text in a box costs the UI thread about a
    // millisecond, a line of tabs several times that; a piece is a few screens of a box at most.
    static constexpr qsizetype pieceLength = 2'000;
    static constexpr qsizetype wholeLength = 20'000;

    enum Role { textRole = Qt::UserRole + 1 };

    explicit DraftPieces(QObject *parent = nullptr);

    // The pieces of `text`, in order; joined they are `text`.
    static QList<QString> cut(QStringView text);

    DraftSaver *saver() const { return m_saver; }
    void setSaver(DraftSaver *saver);
    bool isPiecewise() const { return m_piecewise; }
    int longestWhole() const { return static_cast<int>(wholeLength); }
    const QList<QString> &pieces() const { return m_pieces; }

    // The box of piece `row` now reads `shown`; the piece keeps its line break.
    Q_INVOKABLE void edit(int row, const QString &shown);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void saverChanged();
    void piecewiseChanged();

private:
    // The saver's text changed: cut anew unless it is what the pieces already make.
    void follow();
    QString joined() const;

    QPointer<DraftSaver> m_saver;
    QMetaObject::Connection m_followed;
    QList<QString> m_pieces;
    bool m_piecewise = false;
};

} // namespace app
