// libFuzzer target for the lyrics readers: an LRC text (from a file or the service) and the
// lyrics service's JSON answer, then the choice of the best record, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/media/lyrics/LRCLIB.h"
#include "kit/widgets/media/lyrics/LyricsParser.h"
#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <cmath>

namespace Lyrics = kit::PellmarLyrics;

PELLMAR_FUZZ_TARGET(lyrics)
{
    const QByteArray input = fuzz::bytes(data, size).toByteArray();
    const QString text = QString::fromUtf8(input);
    const QList<Lyrics::Line> lines = Lyrics::Parser::parse(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        fuzz::require(std::isfinite(lines[i].time));
        fuzz::require(i == 0 || lines[i - 1].time <= lines[i].time);
    }
    static_cast<void>(Lyrics::Parser::time(text));
    const QList<Lyrics::LRCLIB::Record> records = Lyrics::LRCLIB::records(input);
    const Lyrics::Track track{.title = QStringLiteral("Song"), .artist = QStringLiteral("Band"), .duration = 200};
    static_cast<void>(Lyrics::LRCLIB::best(records, track));
    return 0;
}
