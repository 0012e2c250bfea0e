#include "kit/widgets/sky/words/WordNetDictionary.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <utility>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

struct WordNetKind {
    QLatin1StringView suffix;
    QLatin1StringView name;
};

constexpr WordNetKind wordNetKinds[] = {{"noun"_L1, "noun"_L1}, {"verb"_L1, "verb"_L1}, {"adj"_L1, "adjective"_L1},
                          {"adv"_L1, "adverb"_L1}};

// WordNet's own lines are at most a few kilobytes; a longer one means the file is not WordNet.
constexpr qint64 maxLine = 1 << 20;

// The line starting at `at`, without its line feed; none when it is longer than any WordNet line.
std::optional<QByteArray> lineAt(QFile &file, qint64 at)
{
    if (!file.seek(at))
        return std::nullopt;
    QByteArray line = file.readLine(maxLine + 1);
    if (line.endsWith('\n'))
        line.chop(1);
    else if (line.size() > maxLine)
        return std::nullopt;
    return line;
}

// Where the first line at or after `at` starts; the file's size when none does.
qint64 lineStartFrom(QFile &file, qint64 at)
{
    if (at == 0)
        return 0;
    if (!file.seek(at - 1))
        return file.size();
    // Reading in bounded pieces keeps a file with no line feeds from being read in one go.
    while (!file.atEnd()) {
        const QByteArray piece = file.readLine(maxLine + 1);
        if (piece.isEmpty() || piece.endsWith('\n'))
            break;
    }
    return file.pos();
}

// The line of a sorted index file whose first field is `key`: a binary search over line starts.
std::optional<QByteArray> findLine(QFile &file, QByteArrayView key)
{
    qint64 low = 0;
    qint64 high = file.size();
    // Every step either raises `low` past a whole line or lowers `high`, so the search ends.
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        const qint64 start = lineStartFrom(file, middle);
        if (start >= high) {
            high = middle;
            continue;
        }
        const std::optional<QByteArray> line = lineAt(file, start);
        if (!line)
            return std::nullopt;
        const qsizetype space = line->indexOf(' ');
        const QByteArrayView field = space < 0 ? QByteArrayView(*line) : QByteArrayView(*line).first(space);
        const int order = field.compare(key);
        if (order == 0)
            return line;
        if (order < 0)
            low = start + line->size() + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

// The offset of the first synset of an index line:
// "lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...".
std::optional<qint64> firstSynset(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 4)
        return std::nullopt;
    bool ok = false;
    const qsizetype pointers = fields[3].toLongLong(&ok);
    if (!ok || pointers < 0 || pointers > fields.size())
        return std::nullopt;
    const qsizetype at = 4 + pointers + 2;
    if (at >= fields.size())
        return std::nullopt;
    const qint64 offset = fields[at].toLongLong(&ok);
    if (!ok || offset < 0)
        return std::nullopt;
    return offset;
}

} // namespace

WordNetDictionary::WordNetDictionary(QString folder)
    : m_folder(std::move(folder))
{
}

std::optional<WordNetDictionary::Sense> WordNetDictionary::firstSense(QStringView word) const
{
    // WordNet keeps its lemmas in lower case with underscores between words.
    const QByteArray key = word.trimmed().toString().toLower().replace(u' ', u'_').toUtf8();
    if (key.isEmpty() || key.contains('\n'))
        return std::nullopt;
    for (const WordNetKind &kind : wordNetKinds) {
        QFile index(m_folder + u"/index."_s + kind.suffix);
        if (!index.open(QIODevice::ReadOnly))
            continue;
        const std::optional<QByteArray> line = findLine(index, key);
        if (!line)
            continue;
        const std::optional<qint64> offset = firstSynset(*line);
        QFile data(m_folder + u"/data."_s + kind.suffix);
        if (!offset || !data.open(QIODevice::ReadOnly))
            return std::nullopt;
        const std::optional<QByteArray> synset = lineAt(data, *offset);
        // A synset line begins with its own offset; anything else means the files disagree.
        const QByteArray prefix = QByteArray::number(*offset).rightJustified(8, '0') + ' ';
        if (!synset || !synset->startsWith(prefix))
            return std::nullopt;
        const qsizetype bar = synset->indexOf(" | ");
        if (bar < 0)
            return std::nullopt;
        return Sense{QString(kind.name), QString::fromUtf8(synset->mid(bar + 3)).trimmed()};
    }
    return std::nullopt;
}

} // namespace kit
