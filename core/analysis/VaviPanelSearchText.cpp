#include "core/analysis/VaviPanelText.h"

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelText {

namespace {

struct CountNouns {
    QString article;
    QString singular;
    QString plural;
};

const CountNouns &phraseNouns(VaviKind kind)
{
    // In kind declaration order; rich text reads as text.
    static const std::array<CountNouns, 7> nouns{{
        {u"a"_s, u"text copy"_s, u"text copies"_s},
        {u"a"_s, u"text copy"_s, u"text copies"_s},
        {u"a"_s, u"link"_s, u"links"_s},
        {u"an"_s, u"image"_s, u"images"_s},
        {u"a"_s, u"file"_s, u"files"_s},
        {u"a"_s, u"colour"_s, u"colours"_s},
        {u"a"_s, u"snippet of code"_s, u"snippets of code"_s},
    }};
    return nouns[static_cast<std::size_t>(kind) % nouns.size()];
}

} // namespace

QString countPhrase(qint64 count, VaviKind kind)
{
    static const std::array<QString, 8> numberWords{u"two"_s, u"three"_s, u"four"_s, u"five"_s,
                                                    u"six"_s, u"seven"_s, u"eight"_s, u"nine"_s};
    const CountNouns &nouns = phraseNouns(kind);
    if (count == 1)
        return nouns.article + u' ' + nouns.singular;
    if (count >= 2 && count <= 9)
        return numberWords[static_cast<std::size_t>(count - 2)] + u' ' + nouns.plural;
    return QString::number(count) + u' ' + nouns.plural;
}

std::optional<QString> matchesInAll(const QHash<VaviKind, qint64> &counts)
{
    QStringList phrases;
    // Only whether the kept counts add up to exactly one matters, so no sum is formed that
    // could overflow.
    qint64 kept = 0;
    qint64 lastCount = 0;
    for (const VaviKind kind : kit::allCases<VaviKind>()) {
        if (kind == VaviKind::richText)
            continue;
        qint64 count = counts.value(kind, 0);
        if (kind == VaviKind::text) {
            const qint64 rich = counts.value(VaviKind::richText, 0);
            count = std::max<qint64>(count, 0);
            count = rich > 0 && count > std::numeric_limits<qint64>::max() - rich ? std::numeric_limits<qint64>::max()
                                                                                   : count + std::max<qint64>(rich, 0);
        }
        if (count <= 0)
            continue;
        phrases.append(countPhrase(count, kind));
        ++kept;
        lastCount = count;
    }
    if (phrases.isEmpty())
        return std::nullopt;

    QString sentence = phrases.size() == 1
                           ? phrases.first()
                           : phrases.first(phrases.size() - 1).join(u", "_s) + u" and "_s + phrases.last();
    sentence[0] = sentence[0].toUpper();
    const bool single = kept == 1 && lastCount == 1;
    return sentence + (single ? u" matches in All."_s : u" match in All."_s);
}

} // namespace vavi::VaviPanelText
