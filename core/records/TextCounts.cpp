#include "core/records/TextCounts.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QTextBoundaryFinder>

namespace vavi {

namespace {

// Counts the words the platform's word breaking finds: pieces that start a word, which
// leaves out spaces and punctuation between them.
qint64 wordCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data(), text.size());
    qint64 words = 0;
    while (finder.position() < text.size()) {
        if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            ++words;
        if (finder.toNextBoundary() == -1)
            break;
    }
    return words;
}

} // namespace

TextCounts TextCounts::of(QStringView text)
{
    if (text.isEmpty())
        return {};
    return TextCounts{
        .characters = kit::graphemeCount(text),
        .words = wordCount(text),
        .lines = kit::splitLines(text, kit::EmptyPieces::keep).size(),
    };
}

} // namespace vavi
