#pragma once

#include "app/library/detail/DraftSaver.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariantMap>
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
// elsewhere (another copy's, a revert) is cut anew. A paste too long for the box it goes into
// (`paste`) does not reach that box: it is put into the saver's text here, and the text is cut
// anew, so that no box ever lays out more than a few pieces' worth of it at once. Main thread
// only; the saver must outlive it or be unset first.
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

    // The clipboard's text pasted over units `from` to `to` of box `row`, or of the one box of a
    // text shown whole when `row` is -1 (see `insert`).
    Q_INVOKABLE int paste(int row, int from, int to);
    // `pasted` put over units `from` to `to` of box `row` (-1: the one box of a text shown
    // whole), when the box should not lay it out itself: when it is longer than a piece, when
    // it would make the piece more than twice as long as a piece, or when it would make a text
    // shown whole too long for one box. Then the saver's text takes it and is cut anew, and the
    // answer is the unit of the whole text just after the paste; else nothing changes and the
    // answer is -1, for the box to take the paste itself.
    int insert(int row, int from, int to, const QString &pasted);
    // The unit of the whole text where the box of piece `row` begins.
    Q_INVOKABLE int startOf(int row) const;
    // The piece that holds unit `position` of the whole text, and where in its box: {row,
    // offset}; the last piece's end for a position past the text.
    Q_INVOKABLE QVariantMap placeOf(int position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void saverChanged();
    void piecewiseChanged();
    // The saver's text was cut anew (or is now shown whole); the boxes made for the pieces
    // before are gone.
    void recut();
    // `insert` took a paste; `end` is the unit of the whole text just after it.
    void inserted(int end);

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
