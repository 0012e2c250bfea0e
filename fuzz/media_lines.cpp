// libFuzzer target for the media bridge's lines: any bytes the bridge writes, cut into chunks as
// a pipe may deliver them, must give lines and then a batch of state, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/media/NowPlayingLines.h"

PELLMAR_FUZZ_TARGET(media_lines)
{
    const QByteArrayView input = fuzz::bytes(data, size);
    // A small line limit, so that the reader's skipping of an overlong line is reached too.
    kit::NowPlayingLineReader reader(4096);
    QStringList lines;
    // The first byte says where the chunks are cut, as reads of a pipe end anywhere.
    const qsizetype step = input.isEmpty() ? 1 : 1 + static_cast<unsigned char>(input.front());
    for (qsizetype start = 0; start < input.size(); start += step)
        lines += reader.take(input.sliced(start, std::min(step, input.size() - start)));
    for (const QString &line : lines)
        fuzz::require(line.size() <= 4096);
    const kit::NowPlayingLines::AppNames names = [](const QString &appID) -> std::optional<QString> {
        if (appID.isEmpty())
            return std::nullopt;
        return appID.toUpper();
    };
    static_cast<void>(kit::NowPlayingLines::read(lines, names));
    return 0;
}
