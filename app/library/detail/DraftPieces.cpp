/*
 * Turns the saver's long text into the rows of a list model and joins edited rows back into it.
 * Text comes in through `follow`, connected to the saver's `textChanged`, and goes out through
 * `DraftSaver::edit`. That call raises `textChanged` before it returns, so `follow` runs inside
 * it: after an `edit` of a text still long it finds the pieces matching and keeps the rows, after
 * an `insert` that alters the text it cuts anew. Positions in the whole text count the line
 * breaks, offsets in a box leave out its piece's last one.
 */
#include "app/library/detail/DraftPieces.h"

#include "app/library/detail/DraftSaver.h"
#include "kit/foundation/Graphemes.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

DraftPieces::DraftPieces(QObject *parent) : QAbstractListModel(parent) {}

QList<QString> DraftPieces::cut(QStringView text)
{
    QList<QString> pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = std::min(start + pieceLength, text.size());
        if (end < text.size()) {
            const QStringView window = text.sliced(start, end - start);
            // The last line break in the window wins, however early it comes: one at unit 10 makes
            // a piece of 11. A space counts only from unit 1,000 on, so a line of 2,500 units with
            // its last space in reach at 1,990 gives pieces of 1,991 and 509.
            if (const qsizetype lineEnd = window.lastIndexOf(u'\n'); lineEnd >= 0) {
                end = start + lineEnd + 1;
            } else if (const qsizetype space = window.lastIndexOf(u' '); space >= pieceLength / 2) {
                end = start + space + 1;
            } else {
                // A line without a space to cut after is cut where a character begins.
                const qsizetype begins = kit::graphemeAround(text, end).first;
                // A character reaching back to `start` would give an empty piece and a loop that
                // stands still, so the cut at full length is kept then.
                if (begins > start)
                    end = begins;
            }
        }
        pieces.append(text.sliced(start, end - start).toString());
        start = end;
    }
    return pieces;
}

void DraftPieces::setSaver(DraftSaver *saver)
{
    if (saver == m_saver)
        return;
    disconnect(m_followed);
    m_saver = saver;
    if (saver)
        m_followed = connect(saver, &DraftSaver::textChanged, this, &DraftPieces::follow);
    Q_EMIT saverChanged();
    follow();
}

void DraftPieces::follow()
{
    const QString text = m_saver ? m_saver->text() : QString();
    const bool piecewise = text.size() > wholeLength;
    if (piecewise && m_piecewise && text == joined())
        return;
    beginResetModel();
    // Exactly 20,000 units still count as whole and leave the model without rows.
    m_pieces = piecewise ? cut(text) : QList<QString>();
    endResetModel();
    // The flag turns after the rows are replaced, so whoever hears `piecewiseChanged` finds the
    // pieces in place.
    if (piecewise != m_piecewise) {
        m_piecewise = piecewise;
        Q_EMIT piecewiseChanged();
    }
    Q_EMIT recut();
}

QString DraftPieces::joined() const
{
    return m_pieces.join(QString());
}

void DraftPieces::edit(int row, const QString &shown)
{
    if (row < 0 || row >= m_pieces.size())
        return;
    QString &piece = m_pieces[row];
    // The box of "abc\n" shows "abc"; when it reads "abcd" the piece becomes "abcd\n". Without the
    // break put back, this line would run into the next piece.
    QString now = piece.endsWith(u'\n') ? shown + u'\n' : shown;
    if (now == piece)
        return;
    // The box already shows this text: its row is not announced, so its cursor stays put.
    piece = std::move(now);
    // `follow` may empty `m_pieces` during this call, when the text has shrunk to `wholeLength`,
    // so `piece` must not be used after it.
    if (m_saver)
        m_saver->edit(joined());
}

int DraftPieces::paste(int row, int from, int to)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? insert(row, from, to, clipboard->text()) : -1;
}

int DraftPieces::insert(int row, int from, int to, const QString &pasted)
{
    // The one box holds nothing of a text in pieces: its units are not the text's.
    if (!m_saver || row < -1 || row >= m_pieces.size() || (row < 0 && m_piecewise) || from < 0 || to < from)
        return -1;
    const QString &whole = m_saver->text();
    // The box's units, as it shows them: a piece without its line break.
    const qsizetype boxLength = row < 0 ? whole.size() : m_pieces.at(row).size() - (m_pieces.at(row).endsWith(u'\n') ? 1 : 0);
    if (to > boxLength)
        return -1;
    const qsizetype grown = boxLength - (to - from) + pasted.size();
    // A box of 1,500 units with 100 of them selected takes 1,900 pasted units itself (3,300 in the
    // end), but not 2,001.
    const bool tooLong = row < 0 ? grown > wholeLength : pasted.size() > pieceLength || grown > 2 * pieceLength;
    if (!tooLong)
        return -1;
    // Read before the saver is edited, because the edit cuts the pieces anew and `row` then means
    // another stretch.
    const qsizetype start = row < 0 ? 0 : startOf(row);
    QString text = whole;
    text.replace(start + from, to - from, pasted);
    m_saver->edit(text);
    const int end = static_cast<int>(start + from + pasted.size());
    Q_EMIT inserted(end);
    return end;
}

int DraftPieces::startOf(int row) const
{
    qsizetype start = 0;
    for (int i = 0; i < row && i < m_pieces.size(); ++i)
        start += m_pieces.at(i).size();
    return static_cast<int>(start);
}

QVariantMap DraftPieces::placeOf(int position) const
{
    qsizetype start = 0;
    for (int row = 0; row < m_pieces.size(); ++row) {
        const qsizetype length = m_pieces.at(row).size();
        // A position on the border belongs to the later piece. With "ab\n" and "cd", position 2 is
        // row 0 at offset 2, 3 is row 1 at offset 0, and 9 is row 1 at offset 2.
        if (position < start + length || row == m_pieces.size() - 1) {
            const bool broken = m_pieces.at(row).endsWith(u'\n');
            const qsizetype offset = std::clamp<qsizetype>(position - start, 0, length - (broken ? 1 : 0));
            return {{u"row"_s, row}, {u"offset"_s, static_cast<int>(offset)}};
        }
        start += length;
    }
    return {{u"row"_s, -1}, {u"offset"_s, 0}};
}

int DraftPieces::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_pieces.size());
}

QVariant DraftPieces::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != textRole)
        return {};
    const QString &piece = m_pieces.at(index.row());
    return piece.endsWith(u'\n') ? piece.chopped(1) : piece;
}

QHash<int, QByteArray> DraftPieces::roleNames() const
{
    return {{textRole, "pieceText"_ba}};
}

} // namespace app
