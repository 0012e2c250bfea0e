#include "kit/widgets/repositories/RepositoryStatusParser.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace kit::RepositoryStatusParser {

namespace {

using ChangeKind = RepositoryChangeKind;
using Staging = RepositoryChange::Staging;

// The records of the output one by one, without reading all of them at once: a status of a
// huge working tree is read in a single pass.
class Records {
public:
    explicit Records(QByteArrayView bytes) : m_bytes(bytes) {}

    // The next non-empty record, or none at the end.
    std::optional<QByteArrayView> next()
    {
        while (m_at < m_bytes.size()) {
            qsizetype end = m_bytes.indexOf('\0', m_at);
            if (end < 0)
                end = m_bytes.size();
            const QByteArrayView record = m_bytes.sliced(m_at, end - m_at);
            m_at = end + 1;
            if (!record.isEmpty())
                return record;
        }
        return std::nullopt;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// The record split at single spaces at most `splits` times, empty fields kept; the last field
// is the rest of the record.
QList<QStringView> fields(QStringView record, qsizetype splits)
{
    QList<QStringView> out;
    qsizetype start = 0;
    while (out.size() < splits) {
        const qsizetype space = record.indexOf(u' ', start);
        if (space < 0)
            break;
        out.append(record.sliced(start, space - start));
        start = space + 1;
    }
    out.append(record.sliced(start));
    return out;
}

RepositoryChange change(QStringView letters, QStringView path)
{
    const QChar x = letters.isEmpty() ? u'.' : letters[0];
    const QChar y = letters.size() < 2 ? u'.' : letters[1];
    const auto has = [x, y](char16_t letter) { return x == letter || y == letter; };
    ChangeKind kind = ChangeKind::modified;
    if (has(u'R'))
        kind = ChangeKind::renamed;
    else if (has(u'A') || has(u'C'))
        kind = ChangeKind::added;
    else if (has(u'D'))
        kind = ChangeKind::deleted;
    Staging staging = Staging::none;
    if (x != u'.')
        staging = y == u'.' ? Staging::fully : Staging::partly;
    return RepositoryChange{.path = path.toString(), .kind = kind, .staging = staging};
}

// A leading sign dropped, the rest as a decimal number; 0 when it is none.
qint64 count(QStringView piece)
{
    bool ok = false;
    const qint64 value = piece.sliced(std::min<qsizetype>(1, piece.size())).toLongLong(&ok);
    return ok ? value : 0;
}

void header(QStringView line, RepositoryStatus &status)
{
    // "#", a key and a value, empty pieces between them not counted; the value keeps its
    // inner spaces.
    QList<QStringView> pieces;
    qsizetype at = 0;
    while (pieces.size() < 2) {
        while (at < line.size() && line[at] == u' ')
            ++at;
        if (at == line.size())
            return;
        const qsizetype space = line.indexOf(u' ', at);
        if (space < 0)
            return;
        pieces.append(line.sliced(at, space - at));
        at = space + 1;
    }
    while (at < line.size() && line[at] == u' ')
        ++at;
    if (at == line.size())
        return;
    const QStringView key = pieces[1];
    const QStringView value = line.sliced(at);
    if (key == u"branch.oid") {
        status.head = value == u"(initial)" ? std::nullopt : std::optional(value.toString());
    } else if (key == u"branch.head") {
        status.branch = value == u"(detached)" ? std::nullopt : std::optional(value.toString());
    } else if (key == u"branch.upstream") {
        status.upstream = value.toString();
    } else if (key == u"branch.ab") {
        const QList<QStringView> counts = value.split(u' ', Qt::SkipEmptyParts);
        if (counts.size() != 2)
            return;
        status.ahead = count(counts[0]);
        status.behind = count(counts[1]);
        status.compared = true;
    }
}

} // namespace

RepositoryStatus parse(QByteArrayView output)
{
    RepositoryStatus status;
    QList<RepositoryChange> conflicts;
    QList<RepositoryChange> others;
    Records records(output);
    while (const std::optional<QByteArrayView> bytes = records.next()) {
        const QString record = QString::fromUtf8(*bytes);
        if (record.startsWith(u"# ")) {
            header(record, status);
            continue;
        }
        std::optional<RepositoryChange> found;
        switch (record[0].unicode()) {
        case u'1': {
            const QList<QStringView> parts = fields(record, 8);
            if (parts.size() == 9)
                found = change(parts[1], parts[8]);
            break;
        }
        case u'2': {
            const QList<QStringView> parts = fields(record, 9);
            // The original path is the next record, whatever it holds, read even when this one
            // is not usable so it is never taken for a change of its own.
            const std::optional<QByteArrayView> original = records.next();
            if (parts.size() == 10) {
                found = change(parts[1], parts[9]);
                if (original)
                    found->original = QString::fromUtf8(*original);
            }
            break;
        }
        case u'u': {
            const QList<QStringView> parts = fields(record, 10);
            if (parts.size() == 11)
                found = RepositoryChange{.path = parts[10].toString(), .kind = ChangeKind::conflicted};
            break;
        }
        case u'?':
            found = RepositoryChange{.path = record.sliced(std::min<qsizetype>(2, record.size())), .kind = ChangeKind::untracked};
            break;
        default:
            break;
        }
        if (!found || found->path.isEmpty())
            continue;
        ++status.changeCount;
        if (found->kind == ChangeKind::conflicted) {
            ++status.conflictCount;
            // Only the first conflicts can be shown; the others are counted.
            if (conflicts.size() < changeLimit)
                conflicts.append(std::move(*found));
            continue;
        }
        if (found->kind == ChangeKind::untracked)
            ++status.untrackedCount;
        if (others.size() < changeLimit)
            others.append(std::move(*found));
    }
    status.changes = conflicts + others;
    if (status.changes.size() > changeLimit)
        status.changes.resize(changeLimit);
    return status;
}

} // namespace kit::RepositoryStatusParser
